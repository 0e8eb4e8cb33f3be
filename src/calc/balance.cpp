// The balance model: seven steps over arrowSetup, each worked in extended
// precision and stored as a float; later steps read the stored floats.
#include "calc/balance.h"

#include "calc/extended.h"
#include "state/state.h"

using extended::Extended;
using extended::toExtended;

void computeBalance() {
    const ArrowSetup& a = arrowSetup;
    BalanceResults& r = balanceResults;
    auto wide = [](float value) { return toExtended(value); };

    r.totalLength = toFloat(wide(a.lengthWithoutPoint) + wide(a.pointLength));
    r.focDistance = toFloat(wide(r.totalLength) * wide(a.focPercent) / wide(PERCENT_SCALE));
    r.halfLength = toFloat(wide(r.totalLength) / wide(HALVING_DIVISOR));
    r.centreToBalance = toFloat(wide(a.balanceWithoutPoint) - (wide(r.halfLength) - wide(a.pointLength)));
    r.pointLeverArm =
        toFloat(wide(a.balanceWithoutPoint) - (wide(r.focDistance) + wide(r.centreToBalance)) + wide(a.pointBalance));
    // A zero lever arm gives inf or nan here; it is stored and shown as it is.
    r.idealPointWeight =
        toFloat((wide(r.focDistance) + wide(r.centreToBalance)) * wide(a.weightWithoutPoint) / wide(r.pointLeverArm));
    r.focBalancePosition = toFloat(wide(r.pointLeverArm) - wide(a.pointBalance));
}
