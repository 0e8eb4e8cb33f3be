#include "calc/weight.h"

float weightWithoutPoint(float pointWeight, float balanceWithoutPoint, float balanceWithPoint, float pointOnlyBalance) {
    const long double withArm = static_cast<long double>(balanceWithPoint) + pointOnlyBalance;
    const long double withoutArm = static_cast<long double>(balanceWithoutPoint) + pointOnlyBalance;
    return static_cast<float>(withArm * pointWeight / (withoutArm - withArm));
}
