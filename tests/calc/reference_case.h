// A case worked by the x87 reference (x87_reference.h) in the arithmetic
// Wide: long double for the desktop's figures, __float128 for the page's
// old ones.
#pragma once

#include "calc_cases.h"
#include "x87_reference.h"

template <typename Wide>
CalcCase runReference(CalcKind kind, const float* inputs) {
    CalcCase c;
    c.kind = kind;
    for (int i = 0; i < inputCount(kind); ++i) c.inputs[i] = inputs[i];
    switch (kind) {
        case CalcKind::BALANCE: {
            ArrowSetup a;
            for (int i = 0; i < ARROW_FIELD_COUNT; ++i) a.*ARROW_MEMBERS[i] = inputs[i];
            BalanceResults r;
            reference::computeBalance<Wide>(a, r);
            const float results[7] = {r.totalLength,   r.focDistance,      r.halfLength,        r.centreToBalance,
                                      r.pointLeverArm, r.idealPointWeight, r.focBalancePosition};
            for (int i = 0; i < 7; ++i) c.results[i] = results[i];
            break;
        }
        case CalcKind::WEIGHT:
            c.results[0] = reference::weightWithoutPoint<Wide>(inputs[0], inputs[1], inputs[2], inputs[3]);
            break;
        case CalcKind::MAKE: {
            MakeSetup m;
            for (int k = 1; k <= MAKE_FIELD_COUNT; ++k) makeField(m, k) = inputs[k - 1];
            MakeResults r;
            c.iterations = reference::solveMakeBalance<Wide>(m, r);
            const float results[5] = {r.shaftBalance, r.makeTotalWeight, r.makeOverallLength, r.insertProtrusion,
                                      reference::shownMakeBalance<Wide>(r)};
            for (int i = 0; i < 5; ++i) c.results[i] = results[i];
            break;
        }
    }
    return c;
}
