// A case worked by the x87 reference (x87_reference.h) in the arithmetic
// Wide: long double for the desktop's figures, __float128 for the page's
// old ones.
#pragma once

#include "calc_cases.h"
#include "x87_reference.h"

template <typename Wide>
CalcCase runReference(CalcKind kind, const float* inputs) {
    CalcCase c = caseOf(kind, inputs);
    switch (kind) {
        case CalcKind::BALANCE: {
            ArrowSetup a;
            for (int i = 0; i < ARROW_FIELD_COUNT; ++i) a.*ARROW_MEMBERS[i] = inputs[i];
            BalanceResults r;
            reference::computeBalance<Wide>(a, r);
            putBalanceResults(c, r);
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
            putMakeResults(c, r, reference::shownMakeBalance<Wide>(r));
            break;
        }
    }
    return c;
}
