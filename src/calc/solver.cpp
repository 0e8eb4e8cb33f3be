// The component balance solver: a bounded search for the balance position of
// an arrow without point built from shaft, insert, fletching, glue and nock.
#include "calc/solver.h"

#include <cmath>

#include "state/state.h"

int makeSolverIterations = 0;

namespace {

constexpr int MAX_ITERATIONS = 150;
constexpr long double MOMENT_LIMIT = 20000.0L;
constexpr float STOP_DIFFERENCE = 11.0f;
// Beyond this many slices a side is summed in closed form, so that absurd
// shaft lengths cannot keep the loop busy.
constexpr long double LOOP_SLICE_LIMIT = 32767.0L;

using Wide = long double;

// Sum of k * sliceWeight over the whole slices 1..slices, in extended
// precision. Up to LOOP_SLICE_LIMIT slices it adds term by term, so the
// rounding is the loop's; beyond, sliceWeight * n(n+1)/2. A NaN or a side
// shorter than one slice adds nothing; an infinite count gives an infinite
// (or NaN for a weightless shaft) sum, which the caller copes with.
void addSlices(Wide& moment, float slices, float sliceWeight) {
    if (!(slices >= 1.0f)) return;
    if (slices <= LOOP_SLICE_LIMIT) {
        for (int k = 1; k <= slices; ++k) moment += static_cast<Wide>(k) * sliceWeight;
        return;
    }
    Wide n = std::floor(static_cast<Wide>(slices));
    moment += static_cast<Wide>(sliceWeight) * (n * (n + 1.0L) / 2.0L);
}

// How far one iteration moves the candidate for a given moment difference.
Wide stepFor(float difference) {
    if (difference > 5000.0f) return 1.0L;
    if (difference > 2500.0f) return 0.125L;
    if (difference > 1250.0f) return 0.0625L;
    if (difference > 200.0f) return 0.0312;
    if (difference > 50.0f) return 0.02;
    if (difference > STOP_DIFFERENCE) return 0.0005;
    return 0.0L;
}

}  // namespace

void solveMakeBalance() {
    const MakeSetup& m = makeSetup;
    MakeResults& r = makeResults;

    r.shaftBalance = static_cast<float>(static_cast<Wide>(m.shaftLength) / HALVING_DIVISOR);
    const float sliceWeight = static_cast<float>(static_cast<Wide>(m.shaftWeightPerInch) / PERCENT_SCALE);
    r.makeTotalWeight = static_cast<float>(static_cast<Wide>(m.shaftWeightPerInch) * m.shaftLength + m.insertWeight +
                                           m.fletchingWeight + m.nockWeight + m.glueWeight);
    r.makeOverallLength = static_cast<float>((static_cast<Wide>(m.nockLength) - m.nockPlacement + m.shaftLength) +
                                             (static_cast<Wide>(m.insertLength) - m.insertPlacement));
    r.insertProtrusion = static_cast<float>(static_cast<Wide>(m.insertLength) - m.insertPlacement);
    const float fletchingPosition = static_cast<float>(static_cast<Wide>(m.fletchingBalance) + m.fletchingPlacement);
    float nockPosition = static_cast<float>(static_cast<Wide>(m.nockBalance) - m.nockPlacement);
    nockPosition = -nockPosition;

    makeSolverIterations = 0;
    for (int iteration = 1; iteration <= MAX_ITERATIONS; ++iteration) {
        makeSolverIterations = iteration;
        const float rearLength = static_cast<float>(static_cast<Wide>(m.shaftLength) - r.shaftBalance);
        const float rearSlices = static_cast<float>(static_cast<Wide>(rearLength) * PERCENT_SCALE);
        const float frontSlices = static_cast<float>(static_cast<Wide>(r.shaftBalance) * PERCENT_SCALE);

        Wide rearMoment = 0.0L;
        Wide frontMoment = 0.0L;
        rearMoment += ((static_cast<Wide>(rearLength) - fletchingPosition) * PERCENT_SCALE) * m.fletchingWeight;
        frontMoment += ((static_cast<Wide>(r.shaftBalance) - m.insertBalance) * PERCENT_SCALE) * m.insertWeight;
        rearMoment += ((static_cast<Wide>(rearLength) - fletchingPosition) * PERCENT_SCALE) * m.glueWeight;
        rearMoment += ((static_cast<Wide>(rearLength) - nockPosition) * PERCENT_SCALE) * m.nockWeight;

        addSlices(rearMoment, rearSlices, sliceWeight);
        addSlices(frontMoment, frontSlices, sliceWeight);

        // Halving an infinite sum changes nothing, so stop there.
        while ((frontMoment > MOMENT_LIMIT || rearMoment > MOMENT_LIMIT) && std::isfinite(frontMoment) &&
               std::isfinite(rearMoment)) {
            frontMoment /= HALVING_DIVISOR;
            rearMoment /= HALVING_DIVISOR;
        }

        float momentDifference = 0.0f;
        if (rearMoment < frontMoment) {
            momentDifference = static_cast<float>(frontMoment - rearMoment);
            r.shaftBalance = static_cast<float>(static_cast<Wide>(r.shaftBalance) - stepFor(momentDifference));
        } else if (rearMoment > frontMoment) {
            momentDifference = static_cast<float>(rearMoment - frontMoment);
            r.shaftBalance = static_cast<float>(static_cast<Wide>(r.shaftBalance) + stepFor(momentDifference));
        }

        if (momentDifference <= STOP_DIFFERENCE) break;
    }
}

float entireArrowBalance() {
    return static_cast<float>(static_cast<Wide>(makeResults.shaftBalance) + makeResults.insertProtrusion);
}
