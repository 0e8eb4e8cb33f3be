/*
 * Balances the point's moment against the rest of the arrow's: point 100, balances 14 without and
 * 9 with, point-only 1 give 10 * 100 / 5 = 200.
 */
#include "calc/weight.h"

#include "calc/extended.h"

using extended::Extended;
using extended::toExtended;

float weightWithoutPoint(float pointWeight, float balanceWithoutPoint, float balanceWithPoint, float pointOnlyBalance) {
    const Extended withArm = toExtended(balanceWithPoint) + pointOnlyBalance;
    const Extended withoutArm = toExtended(balanceWithoutPoint) + pointOnlyBalance;
    return toFloat(withArm * pointWeight / (withoutArm - withArm));
}
