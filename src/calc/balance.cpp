// The balance model: seven steps over arrowSetup, each worked in extended
// precision and stored as a float; later steps read the stored floats.
#include "calc/balance.h"

#include "state/state.h"

void computeBalance() {
    using Wide = long double;
    const ArrowSetup& a = arrowSetup;
    BalanceResults& r = balanceResults;

    r.totalLength = static_cast<float>(Wide(a.lengthWithoutPoint) + Wide(a.pointLength));
    r.focDistance = static_cast<float>(Wide(r.totalLength) * Wide(a.focPercent) / Wide(PERCENT_SCALE));
    r.halfLength = static_cast<float>(Wide(r.totalLength) / Wide(HALVING_DIVISOR));
    r.centreToBalance = static_cast<float>(Wide(a.balanceWithoutPoint) - (Wide(r.halfLength) - Wide(a.pointLength)));
    r.pointLeverArm = static_cast<float>(Wide(a.balanceWithoutPoint) - (Wide(r.focDistance) + Wide(r.centreToBalance)) +
                                         Wide(a.pointBalance));
    // A zero lever arm gives inf or nan here; it is stored and shown as it is.
    r.idealPointWeight = static_cast<float>((Wide(r.focDistance) + Wide(r.centreToBalance)) *
                                            Wide(a.weightWithoutPoint) / Wide(r.pointLeverArm));
    r.focBalancePosition = static_cast<float>(Wide(r.pointLeverArm) - Wide(a.pointBalance));
}
