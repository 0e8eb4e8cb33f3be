/*
 * Works out figures for arrows other than the one in use. The solvers read and write program-wide
 * records, so setupFigures saves those, loads its own inputs, copies the results out and restores.
 * Nothing else may use the records meanwhile. figuresBeside takes its inputs as arguments and
 * returns its figures, correcting only the speed.
 */
#include "calc/setup_figures.h"

#include "calc/balance.h"
#include "calc/solver.h"
#include "state/state.h"

namespace {

bool anyComponent(const MakeSetup& make) {
    for (float MakeSetup::*member : MAKE_MEMBERS)
        if (make.*member != 0.0f) return true;
    return false;
}

}  // namespace

SetupFigures setupFigures(const ArrowSetup& arrow, const MakeSetup& make) {
    const ArrowSetup keptArrow = arrowSetup;
    const MakeSetup keptMake = makeSetup;
    const BalanceResults keptBalance = balanceResults;
    const MakeResults keptMakeResults = makeResults;
    const int keptIterations = makeSolverIterations;

    SetupFigures figures;
    arrowSetup = arrow;
    computeBalance();
    figures.balance = balanceResults;
    figures.hasMake = anyComponent(make);
    if (figures.hasMake) {
        makeSetup = make;
        solveMakeBalance();
        figures.make = makeResults;
        // Takes no arguments, so it has to be called before the records are put back.
        figures.makeBalance = entireArrowBalance();
    }

    arrowSetup = keptArrow;
    makeSetup = keptMake;
    balanceResults = keptBalance;
    makeResults = keptMakeResults;
    makeSolverIterations = keptIterations;
    return figures;
}

ArrowFigures figuresBeside(const ArrowSetup& arrow, const BowSetup& bow, double pointWeight,
                           const ArrowFigures& first) {
    ArrowFigures figures = arrowFigures(arrow, bow, pointWeight);
    if (figures.speedSource != SPEED_MEASURED) return figures;
    // For example, a first arrow of 400 grains at 280 ft/s gives a 430 grain one 270 ft/s.
    BowSetup moved = bow;
    // No speed where the rule leaves none: out of range is no figure.
    moved.measuredSpeed = speedMovedByWeight(first, figures.totalWeight);
    figures = arrowFigures(arrow, moved, pointWeight);
    // The moved speed went in as a measured one, so its source is set here.
    figures.speedSource = SPEED_ESTIMATE;
    return figures;
}
