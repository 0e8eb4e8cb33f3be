// The figures of a set-up other than the one in use (a library record, a
// shared link): the balance model's and, where the Make components were
// measured, the solver's.
#pragma once

#include "calc/bow_card.h"
#include "state/arrow_setup.h"
#include "state/results.h"

struct SetupFigures {
    BalanceResults balance;  // computeBalance's, for these six values
    bool hasMake = false;    // any of the fifteen components is not 0
    MakeResults make;        // solveMakeBalance's, when hasMake
    float makeBalance = 0;   // the balance Make shows (entireArrowBalance), when hasMake
};

// The calculations work on the program-wide records: these figures are
// worked there and the records put back as they were, so the set-up in use
// and its figures are untouched.
SetupFigures setupFigures(const ArrowSetup& arrow, const MakeSetup& make);

// The bow card's figures of a second arrow from the same bow, beside the
// first arrow's: a measured speed belongs to the first, so the second's
// speed is the first's moved by the rule's 1 ft/s for every 3 grains it is
// heavier or lighter (an estimate), as the stock point table moves it.
ArrowFigures figuresBeside(const ArrowSetup& arrow, const BowSetup& bow, double pointWeight, const ArrowFigures& first);
