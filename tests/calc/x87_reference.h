// The calculations as they were first written, over a wide type: with x87
// long double they are the desktop program's figures; the generator of the
// held table also runs them in IEEE binary128 (the page's long double once)
// to pick the inputs on which the two arithmetics part.
#pragma once

#include <cmath>

#include "state/state.h"

namespace reference {

// Needs no library call, so it works for any Wide. A NaN fails x == x; for an infinity x - x is
// NaN, which is not equal to itself.
template <typename Wide>
bool isFiniteWide(Wide x) {
    return x == x && x - x == x - x;
}

// Each result is narrowed to float and read back by the next formula, so dropping a cast would
// change later digits. With focPercent 8, length 27.45, balance 14.5625, weight 394, point length
// 0.875 and point balance 0.125, the total is 28.325, the FOC distance 2.266, the centre to
// balance 1.275, the lever arm 11.1465 and the ideal point weight about 125.17.
template <typename Wide>
void computeBalance(const ArrowSetup& a, BalanceResults& r) {
    r.totalLength = static_cast<float>(Wide(a.lengthWithoutPoint) + Wide(a.pointLength));
    r.focDistance = static_cast<float>(Wide(r.totalLength) * Wide(a.focPercent) / Wide(100.0f));
    r.halfLength = static_cast<float>(Wide(r.totalLength) / Wide(2.0f));
    r.centreToBalance = static_cast<float>(Wide(a.balanceWithoutPoint) - (Wide(r.halfLength) - Wide(a.pointLength)));
    r.pointLeverArm = static_cast<float>(Wide(a.balanceWithoutPoint) - (Wide(r.focDistance) + Wide(r.centreToBalance)) +
                                         Wide(a.pointBalance));
    r.idealPointWeight = static_cast<float>((Wide(r.focDistance) + Wide(r.centreToBalance)) *
                                            Wide(a.weightWithoutPoint) / Wide(r.pointLeverArm));
    r.focBalancePosition = static_cast<float>(Wide(r.pointLeverArm) - Wide(a.pointBalance));
}

template <typename Wide>
float weightWithoutPoint(float pointWeight, float balanceWithoutPoint, float balanceWithPoint, float pointOnlyBalance) {
    // The cast comes before the addition, so the sum is worked in Wide; adding the floats first
    // could round it to float.
    const Wide withArm = static_cast<Wide>(balanceWithPoint) + pointOnlyBalance;
    const Wide withoutArm = static_cast<Wide>(balanceWithoutPoint) + pointOnlyBalance;
    return static_cast<float>(withArm * pointWeight / (withoutArm - withArm));
}

// Adds sliceWeight times 1 + 2 + ... up to the whole part of slices, so 3.7 slices add 1, 2 and 3
// weights.
template <typename Wide>
void addSlices(Wide& moment, float slices, float sliceWeight) {
    // Written as a negation so that a NaN leaves here as well as a count below one.
    if (!(slices >= 1.0f)) return;
    if (slices <= 32767.0f) {
        for (int k = 1; k <= slices; ++k) moment += static_cast<Wide>(k) * sliceWeight;
        return;
    }
    // The floor of a float is a float.
    Wide n = static_cast<Wide>(std::floor(slices));
    // The closed form bounds the work for huge or infinite counts: 32768 slices give 32768 * 32769
    // / 2 = 536887296 weights. It rounds differently from the loop, so moving the limit would
    // change results.
    moment += static_cast<Wide>(sliceWeight) * (n * (n + Wide(1)) / Wide(2));
}

// The limits are strict: a difference of exactly 5000 steps by 0.125, not 1. The fractions are
// double constants widened to Wide, so long double literals would give slightly different steps
// for 0.0312, 0.02 and 0.0005.
template <typename Wide>
Wide stepFor(float difference) {
    if (difference > 5000.0f) return Wide(1);
    if (difference > 2500.0f) return Wide(0.125);
    if (difference > 1250.0f) return Wide(0.0625);
    if (difference > 200.0f) return Wide(0.0312);
    if (difference > 50.0f) return Wide(0.02);
    if (difference > 11.0f) return Wide(0.0005);
    return Wide(0);
}

// Returns the iterations run.
template <typename Wide>
int solveMakeBalance(const MakeSetup& m, MakeResults& r) {
    const float scale = 100.0f;
    const float halving = 2.0f;
    // The search starts from the middle of the shaft.
    r.shaftBalance = static_cast<float>(static_cast<Wide>(m.shaftLength) / halving);
    const float sliceWeight = static_cast<float>(static_cast<Wide>(m.shaftWeightPerInch) / scale);
    r.makeTotalWeight = static_cast<float>(static_cast<Wide>(m.shaftWeightPerInch) * m.shaftLength + m.insertWeight +
                                           m.fletchingWeight + m.nockWeight + m.glueWeight);
    r.makeOverallLength = static_cast<float>((static_cast<Wide>(m.nockLength) - m.nockPlacement + m.shaftLength) +
                                             (static_cast<Wide>(m.insertLength) - m.insertPlacement));
    r.insertProtrusion = static_cast<float>(static_cast<Wide>(m.insertLength) - m.insertPlacement);
    const float fletchingPosition = static_cast<float>(static_cast<Wide>(m.fletchingBalance) + m.fletchingPlacement);
    float nockPosition = static_cast<float>(static_cast<Wide>(m.nockBalance) - m.nockPlacement);
    // The sign is turned so that rearLength - nockPosition below adds the nock's offset to the
    // rear arm.
    nockPosition = -nockPosition;

    int iterations = 0;
    // The cap ends searches that swing to and fro without settling; the result is then wherever
    // the last step left it.
    for (int iteration = 1; iteration <= 150; ++iteration) {
        iterations = iteration;
        const float rearLength = static_cast<float>(static_cast<Wide>(m.shaftLength) - r.shaftBalance);
        const float rearSlices = static_cast<float>(static_cast<Wide>(rearLength) * scale);
        const float frontSlices = static_cast<float>(static_cast<Wide>(r.shaftBalance) * scale);

        Wide rearMoment = 0;
        Wide frontMoment = 0;
        rearMoment += ((static_cast<Wide>(rearLength) - fletchingPosition) * scale) * m.fletchingWeight;
        frontMoment += ((static_cast<Wide>(r.shaftBalance) - m.insertBalance) * scale) * m.insertWeight;
        rearMoment += ((static_cast<Wide>(rearLength) - fletchingPosition) * scale) * m.glueWeight;
        rearMoment += ((static_cast<Wide>(rearLength) - nockPosition) * scale) * m.nockWeight;

        addSlices(rearMoment, rearSlices, sliceWeight);
        addSlices(frontMoment, frontSlices, sliceWeight);

        // Halving both sides keeps their order but shrinks the difference that picks the step:
        // 50000 and 30000 become 12500 and 7500, so the step is 0.125. Infinity halved stays
        // infinite, and without the finite checks the loop would not end.
        while ((frontMoment > Wide(20000) || rearMoment > Wide(20000)) && isFiniteWide(frontMoment) &&
               isFiniteWide(rearMoment)) {
            frontMoment /= halving;
            rearMoment /= halving;
        }

        // Stays zero when the moments are equal or one is a NaN, as neither branch is taken, and
        // the search then stops.
        float momentDifference = 0.0f;
        if (rearMoment < frontMoment) {
            momentDifference = static_cast<float>(frontMoment - rearMoment);
            // The front is heavier, so the balance point moves back by the step, which shortens
            // the front arm and lengthens the rear.
            r.shaftBalance = static_cast<float>(static_cast<Wide>(r.shaftBalance) - stepFor<Wide>(momentDifference));
        } else if (rearMoment > frontMoment) {
            momentDifference = static_cast<float>(rearMoment - frontMoment);
            r.shaftBalance = static_cast<float>(static_cast<Wide>(r.shaftBalance) + stepFor<Wide>(momentDifference));
        }
        // The same limit at which stepFor returns zero; further rounds would only repeat this one.
        if (momentDifference <= 11.0f) break;
    }
    return iterations;
}

// The balance position Make shows and places: shaft balance plus the
// insert's protrusion, worked wide and stored as a float.
template <typename Wide>
float shownMakeBalance(const MakeResults& r) {
    // Wide only for the one addition: both terms are already floats, rounded when solveMakeBalance
    // stored them.
    return static_cast<float>(static_cast<Wide>(r.shaftBalance) + r.insertProtrusion);
}

}  // namespace reference
