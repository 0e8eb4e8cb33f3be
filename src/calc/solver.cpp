// The component balance solver: a bounded search for the balance position of
// an arrow without point built from shaft, insert, fletching, glue and nock.
#include "calc/solver.h"

#include "calc/extended.h"
#include "calc/slice_sums.h"
#include "state/state.h"

using extended::Extended;
using extended::toExtended;

int makeSolverIterations = 0;

namespace {

constexpr int MAX_ITERATIONS = 150;
// The shaft is summed in slices of a hundredth of an inch; arms are counted
// in slices too.
constexpr float SLICES_PER_INCH = 100.0f;
constexpr Extended MOMENT_LIMIT = toExtended(20000.0f);
constexpr float STOP_DIFFERENCE = 11.0f;
// Beyond this many slices a side is summed in closed form, so that absurd
// shaft lengths cannot keep the loop busy.
constexpr float LOOP_SLICE_LIMIT = 32767.0f;

// Sum of k * sliceWeight over the whole slices 1..slices, in extended
// precision. Up to LOOP_SLICE_LIMIT slices it adds term by term, so the
// rounding is the loop's; beyond, sliceWeight * n(n+1)/2. A NaN or a side
// shorter than one slice adds nothing; an infinite count gives an infinite
// (or NaN for a weightless shaft) sum, which the caller copes with.
void addSlices(Extended& moment, float slices, float sliceWeight) {
    if (!(slices >= 1.0f)) return;
    const Extended weight = toExtended(sliceWeight);
    if (slices <= LOOP_SLICE_LIMIT) {
        // Slices 1..slices, whole ones only.
        moment = addMultiples(moment, weight, static_cast<int>(slices));
        return;
    }
    const Extended n = floor(toExtended(slices));
    moment += weight * (n * (n + toExtended(1)) / toExtended(2));
}

// How far one iteration moves the candidate for a given moment difference;
// 0.0312, 0.02 and 0.0005 are the nearest doubles, widened.
Extended stepFor(float difference) {
    if (difference > 5000.0f) return toExtended(1);
    if (difference > 2500.0f) return toExtended(0.125);
    if (difference > 1250.0f) return toExtended(0.0625);
    if (difference > 200.0f) return toExtended(0.0312);
    if (difference > 50.0f) return toExtended(0.02);
    if (difference > STOP_DIFFERENCE) return toExtended(0.0005);
    return toExtended(0);
}

}  // namespace

void solveMakeBalance() {
    const MakeSetup& m = makeSetup;
    MakeResults& r = makeResults;
    auto wide = [](float value) { return toExtended(value); };

    r.shaftBalance = toFloat(wide(m.shaftLength) / HALVING_DIVISOR);
    const float sliceWeight = toFloat(wide(m.shaftWeightPerInch) / SLICES_PER_INCH);
    r.makeTotalWeight = toFloat(wide(m.shaftWeightPerInch) * m.shaftLength + m.insertWeight + m.fletchingWeight +
                                m.nockWeight + m.glueWeight);
    r.makeOverallLength =
        toFloat((wide(m.nockLength) - m.nockPlacement + m.shaftLength) + (wide(m.insertLength) - m.insertPlacement));
    r.insertProtrusion = toFloat(wide(m.insertLength) - m.insertPlacement);
    const float fletchingPosition = toFloat(wide(m.fletchingBalance) + m.fletchingPlacement);
    float nockPosition = toFloat(wide(m.nockBalance) - m.nockPlacement);
    nockPosition = -nockPosition;

    makeSolverIterations = 0;
    for (int iteration = 1; iteration <= MAX_ITERATIONS; ++iteration) {
        makeSolverIterations = iteration;
        const float rearLength = toFloat(wide(m.shaftLength) - r.shaftBalance);
        const float rearSlices = toFloat(wide(rearLength) * SLICES_PER_INCH);
        const float frontSlices = toFloat(wide(r.shaftBalance) * SLICES_PER_INCH);

        Extended rearMoment = toExtended(0);
        Extended frontMoment = toExtended(0);
        rearMoment += ((wide(rearLength) - fletchingPosition) * SLICES_PER_INCH) * m.fletchingWeight;
        frontMoment += ((wide(r.shaftBalance) - m.insertBalance) * SLICES_PER_INCH) * m.insertWeight;
        rearMoment += ((wide(rearLength) - fletchingPosition) * SLICES_PER_INCH) * m.glueWeight;
        rearMoment += ((wide(rearLength) - nockPosition) * SLICES_PER_INCH) * m.nockWeight;

        addSlices(rearMoment, rearSlices, sliceWeight);
        addSlices(frontMoment, frontSlices, sliceWeight);

        // Halving an infinite sum changes nothing, so stop there.
        while ((frontMoment > MOMENT_LIMIT || rearMoment > MOMENT_LIMIT) && isFinite(frontMoment) &&
               isFinite(rearMoment)) {
            frontMoment /= HALVING_DIVISOR;
            rearMoment /= HALVING_DIVISOR;
        }

        float momentDifference = 0.0f;
        if (rearMoment < frontMoment) {
            momentDifference = toFloat(frontMoment - rearMoment);
            r.shaftBalance = toFloat(wide(r.shaftBalance) - stepFor(momentDifference));
        } else if (rearMoment > frontMoment) {
            momentDifference = toFloat(rearMoment - frontMoment);
            r.shaftBalance = toFloat(wide(r.shaftBalance) + stepFor(momentDifference));
        }

        if (momentDifference <= STOP_DIFFERENCE) break;
    }
}

float entireArrowBalance() {
    return toFloat(toExtended(makeResults.shaftBalance) + makeResults.insertProtrusion);
}
