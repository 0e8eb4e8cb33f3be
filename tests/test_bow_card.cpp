// The bow card's formulas alone: worked examples as the card rounds them,
// the speed rule and where its speed comes from, the stock point table,
// and every value from which a figure cannot be formed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "calc/balance.h"
#include "calc/bow_card.h"
#include "platform/base/program_end.h"
#include "state/state.h"

namespace {

const double INF = std::numeric_limits<double>::infinity();
const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// A figure as the card rounds it.
std::string shown(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A rating, string weight or measured speed of 0 stands for one not given. The case tables below
// pass their values in this order.
BowSetup bowOf(double drawWeight, double drawLength, double rating, double stringWeight, double measured) {
    BowSetup bow;
    bow.drawWeight = drawWeight;
    bow.drawLength = drawLength;
    bow.speedRating = rating;
    bow.stringWeight = stringWeight;
    bow.measuredSpeed = measured;
    return bow;
}

// Every figure as the card shows it, with its rounding.
struct Shown {
    // The expected values are filled in by position, so the order here must match the brace lists
    // in the tests; two texts swapped would still compile.
    const char *total, *grams, *fromFront, *fromFrontMm, *fromNock, *fromNockMm, *foc, *amo, *perPound;
    SpeedSource source;
    const char *speed, *speedMetres, *footPounds, *joules, *slugs, *si;
};

// Compares texts, not numbers: shown returns a std::string, so EXPECT_EQ looks at the characters
// and a figure passes when it rounds to what the card prints.
void expectShown(const ArrowFigures& f, const Shown& want) {
    EXPECT_EQ(shown(f.totalWeight, 1), want.total);
    EXPECT_EQ(shown(f.totalGrams, 2), want.grams);
    EXPECT_EQ(shown(f.balanceFromFront, 3), want.fromFront);
    EXPECT_EQ(shown(f.balanceFromFrontMm, 1), want.fromFrontMm);
    EXPECT_EQ(shown(f.balanceFromNock, 3), want.fromNock);
    EXPECT_EQ(shown(f.balanceFromNockMm, 1), want.fromNockMm);
    EXPECT_EQ(shown(f.focProgram, 1), want.foc);
    EXPECT_EQ(shown(f.focAmo, 1), want.amo);
    EXPECT_EQ(shown(f.grainsPerPound, 1), want.perPound);
    EXPECT_EQ(f.speedSource, want.source);
    EXPECT_EQ(shown(f.speed, 0), want.speed);
    EXPECT_EQ(shown(f.speedMetres, 1), want.speedMetres);
    EXPECT_EQ(shown(f.energyFootPounds, 1), want.footPounds);
    EXPECT_EQ(shown(f.energyJoules, 1), want.joules);
    EXPECT_EQ(shown(f.momentumSlugs, 3), want.slugs);
    EXPECT_EQ(shown(f.momentumSi, 2), want.si);
}

// A light carbon arrow: 260 gr without point, balancing 15.25 in behind
// the front end of its 28.5 in shaft.
ArrowSetup lightArrow() {
    // The point's fields keep their defaults, a balance of 0.125 in and a length of 0.875 in, and
    // the worked figures count on them.
    ArrowSetup a;
    a.weightWithoutPoint = 260.0f;
    a.balanceWithoutPoint = 15.25f;
    a.lengthWithoutPoint = 28.5f;
    return a;
}

// speedSource is no number and is checked apart. A figure added to ArrowFigures has to be added to
// this list too, or its value goes unchecked.
bool allNaN(const ArrowFigures& f) {
    for (double v : {f.totalWeight, f.totalGrams, f.balanceFromFront, f.balanceFromFrontMm, f.balanceFromNock,
                     f.balanceFromNockMm, f.focProgram, f.focAmo, f.grainsPerPound, f.speed, f.speedMetres,
                     f.energyFootPounds, f.energyJoules, f.momentumSlugs, f.momentumSi})
        if (!std::isnan(v)) return false;
    return true;
}

// True when all six are missing. False says merely that one of them was formed, so tests that
// expect a speed also check the figures with isfinite.
bool speedFiguresNaN(const ArrowFigures& f) {
    return std::isnan(f.speed) && std::isnan(f.speedMetres) && std::isnan(f.energyFootPounds) &&
           std::isnan(f.energyJoules) && std::isnan(f.momentumSlugs) && std::isnan(f.momentumSi);
}

}  // namespace

// --- Worked examples ---

TEST(BowCardFigures, DefaultSetUpWith125GrainPointAndARating) {
    // The point's own balance lies 0.125 in ahead of the shaft's front end, so the balance is (394
    // * 14.5625 - 125 * 0.125) / 519 = 11.025 in from the front and 27.45 - 11.025 = 16.425 in
    // from the nock. The program's F.O.C. is 100 * (14.1625 - 0.875 - 11.025) / 28.325 = 8.0, the
    // AMO one 100 * (16.425 - 13.725) / 27.45 = 9.8. In the speed, 269 is what 519 gr has over 5
    // gr for each of the 50 lb.
    ArrowFigures f = arrowFigures(ArrowSetup{}, bowOf(50, 28, 330, 0, 0), 125);
    expectShown(f, {"519.0", "33.63", "11.025", "280.0", "16.425", "417.2", "8.0", "9.8", "10.4", SPEED_ESTIMATE, "220",
                    "67.2", "56.0", "75.8", "0.507", "2.26"});
    // The energy takes the estimate as it is (220.33 ft/s), not rounded.
    EXPECT_NEAR(f.speed, 330 - 20 - 269.0 / 3, 1e-9);
}

TEST(BowCardFigures, MeasuredSpeedTakesThePlaceOfTheEstimate) {
    // 100 gr point, 60 lb, a chronograph's 285 ft/s; the rating is not used.
    ArrowFigures f = arrowFigures(ArrowSetup{}, bowOf(60, 28, 330, 0, 285), 100);
    // The estimate for the same bow would be 330 - 20 - (494 - 300) / 3 = 245.3 ft/s, far enough
    // from 285 to show which of the two was taken.
    expectShown(f, {"494.0", "32.01", "11.589", "294.4", "15.861", "402.9", "6.0", "7.8", "8.2", SPEED_MEASURED, "285",
                    "86.9", "89.1", "120.8", "0.625", "2.78"});
}

TEST(BowCardFigures, LightArrowBelowFiveGrainsPerPound) {
    // 75 gr point on the light arrow, 70 lb at 30 in, rated 340 ft/s, 12 gr
    // on the string: 340 - 0 - (335 - 350) / 3 - 4 = 341 ft/s.
    ArrowFigures f = arrowFigures(lightArrow(), bowOf(70, 30, 340, 12, 0), 75);
    // The arrow is 15 gr under 5 * 70 = 350 gr, which adds 5 ft/s, and the 12 gr on the string
    // take 4 away.
    expectShown(f, {"335.0", "21.71", "11.808", "299.9", "16.692", "424.0", "6.8", "8.6", "4.8", SPEED_ESTIMATE, "341",
                    "103.9", "86.5", "117.3", "0.507", "2.26"});
    // Checked on the unrounded value, 335 / 70 = 4.786.
    EXPECT_LT(f.grainsPerPound, GRAINS_PER_POUND_FLOOR);
    EXPECT_DOUBLE_EQ(f.speed, 341.0);
}

TEST(BowCardFigures, TheIdealPointGivesTheWantedFoc) {
    // The program's F.O.C. is the one the ideal point weight is solved for.
    for (float wanted : {0.0f, 8.0f, 12.5f, 20.0f}) {
        // computeBalance reads the global arrowSetup and leaves its answer in balanceResults, so
        // the wanted value has to be set before the call.
        arrowSetup = ArrowSetup{};
        arrowSetup.focPercent = wanted;
        computeBalance();
        // The ideal weight is a float, hence the tolerance. 0 % to 20 % ask for points from about
        // 37 to 353 gr.
        EXPECT_NEAR(programFoc(arrowSetup, balanceResults.idealPointWeight), wanted, 1e-4) << wanted;
        EXPECT_NEAR(arrowFigures(arrowSetup, BowSetup{}, balanceResults.idealPointWeight).focProgram, wanted, 1e-4);
    }
    // The set-up is shared by the tests of the program, so it is put back to its defaults.
    arrowSetup = ArrowSetup{};
}

TEST(BowCardFigures, ConversionsAndDivisorsAreExact) {
    EXPECT_EQ(GRAIN_GRAMS, 0.06479891);
    EXPECT_EQ(INCH_MM, 25.4);
    EXPECT_EQ(FOOT_METRES, 0.3048);
    // 450240 is not twice 225400, which would be 450800, so neither divisor can be worked out from
    // the other.
    EXPECT_EQ(ENERGY_DIVISOR, 450240.0);
    EXPECT_EQ(MOMENTUM_DIVISOR, 225400.0);
    // 7000 gr at 100 ft/s: 7000 * 10000 / 450240 ft-lb and 7000 * 100 / 225400 slug-ft/s.
    ArrowSetup a;
    // 7000 gr is one pound, 453.59237 g. The point passed below weighs 0, so this is the whole
    // weight.
    a.weightWithoutPoint = 7000.0f;
    ArrowFigures f = arrowFigures(a, bowOf(50, 28, 0, 0, 100), 0);
    EXPECT_DOUBLE_EQ(f.totalGrams, 7000 * 0.06479891);
    EXPECT_DOUBLE_EQ(f.energyFootPounds, 7000.0 * 100 * 100 / 450240);
    EXPECT_DOUBLE_EQ(f.momentumSlugs, 7000.0 * 100 / 225400);
    // The metric figures come from mass and speed in SI units, not from the foot-pounds: this
    // gives 210.70 J, while converting 155.47 ft-lb would give about 210.79 J and fail.
    const double kg = 7000 * 0.06479891 / 1000, ms = 100 * 0.3048;
    EXPECT_DOUBLE_EQ(f.energyJoules, 0.5 * kg * ms * ms);
    EXPECT_DOUBLE_EQ(f.momentumSi, kg * ms);
    EXPECT_DOUBLE_EQ(f.balanceFromNockMm, f.balanceFromNock * 25.4);
}

TEST(BowCardFigures, AmoFocIsTakenOnTheLengthWithoutPointFromTheNockEnd) {
    // No point: the balance is the arrow's own, so A = L - 14.5625.
    ArrowFigures f = arrowFigures(ArrowSetup{}, BowSetup{}, 0);
    // The f matters: the set-up stores a float, and 27.45 as a double differs from it by more than
    // EXPECT_DOUBLE_EQ allows.
    const double length = 27.45f, fromNock = length - 14.5625;
    EXPECT_DOUBLE_EQ(f.balanceFromFront, 14.5625);
    EXPECT_DOUBLE_EQ(f.balanceFromNock, fromNock);
    // Negative here: the balance is 12.8875 in from the nock and the middle 13.725 in, so the
    // result is about -3.05 %. The program's figure below comes to -1.275 / 28.325, about -4.50 %;
    // its tolerance is wider because its lengths are typed as doubles.
    EXPECT_NEAR(f.focAmo, 100 * (fromNock - length / 2) / length, 1e-12);
    // The program's is on the whole length with the point: its centre lies
    // 28.325 / 2 - 0.875 behind the front end.
    EXPECT_NEAR(f.focProgram, 100 * (28.325 / 2 - 0.875 - 14.5625) / 28.325, 1e-5);
}

// --- The speed ---

TEST(BowCardSpeed, EachTermOfTheRuleOfThumb) {
    struct Case {
        double drawWeight, drawLength, rating, stringWeight, totalWeight, speed;
    };
    // The rows up to the fifth change one term against the first; the last one puts draw length
    // and weight together, 330 - 20 - (519 - 250) / 3.
    const Case cases[] = {
        {60, 30, 300, 0, 300, 300},   // the rating's own arrow: 5 gr/lb at 30 in
        {60, 29, 300, 0, 300, 290},   // 10 ft/s an inch of draw less
        {60, 30, 300, 0, 330, 290},   // 1 ft/s every 3 gr more
        {60, 30, 300, 0, 270, 310},   // and less
        {60, 30, 300, 15, 300, 295},  // the string's weight counts a third
        {50, 28, 330, 0, 519, 220 + 1.0 / 3},
    };
    // The total weight is handed in directly, so the rule is tested without an arrow or its
    // balance.
    for (const Case& c : cases)
        EXPECT_NEAR(estimatedSpeed(bowOf(c.drawWeight, c.drawLength, c.rating, c.stringWeight, 0), c.totalWeight),
                    c.speed, 1e-9)
            << c.drawWeight << " " << c.drawLength << " " << c.rating << " " << c.stringWeight << " " << c.totalWeight;
}

TEST(BowCardSpeed, NeitherRatingNorMeasuredSpeedGivesNoSpeedFigures) {
    ArrowFigures f = arrowFigures(ArrowSetup{}, bowOf(50, 28, 0, 0, 0), 125);
    EXPECT_EQ(f.speedSource, SPEED_NONE);
    EXPECT_TRUE(speedFiguresNaN(f));
    // 519 / 50 needs the draw weight alone, so a missing speed must not take it away.
    EXPECT_EQ(shown(f.grainsPerPound, 1), "10.4") << "the rest is still there";
}

TEST(BowCardSpeed, TheRuleLeavesNoSpeedForAnArrowTooHeavy) {
    // 330 - 20 - (5000 - 250) / 3 is below nothing.
    ArrowSetup heavy;
    // With the 125 gr point the total is 5125 gr and the rule gives 310 - 4875 / 3 = -1315 ft/s.
    heavy.weightWithoutPoint = 5000.0f;
    ArrowFigures f = arrowFigures(heavy, bowOf(50, 28, 330, 0, 0), 125);
    // The source still says estimate although no speed came out, so a caller has to test the speed
    // itself, not its source.
    EXPECT_EQ(f.speedSource, SPEED_ESTIMATE);
    EXPECT_TRUE(speedFiguresNaN(f));
}

// --- Values a figure cannot be formed from ---

TEST(BowCardBadValues, BowValuesOutOfRange) {
    struct Case {
        const char* what;
        BowSetup bow;
        // Grains per pound hangs on the draw weight alone. The speed needs the whole bow when it
        // is estimated, but nothing of the draw when it was measured.
        bool perPound, speed;  // formed?
    };
    // The two rows with a bad measured speed also carry a good rating of 330: a wrong measurement
    // must leave the speed empty and not fall back on the estimate. Only a measured speed of 0
    // asks for that.
    const Case cases[] = {
        {"draw weight 0", bowOf(0, 28, 330, 0, 0), false, false},
        {"negative draw weight", bowOf(-50, 28, 330, 0, 0), false, false},
        {"huge draw weight", bowOf(99999999, 28, 330, 0, 0), false, false},
        {"infinite draw weight", bowOf(INF, 28, 330, 0, 0), false, false},
        {"draw weight 0, measured speed", bowOf(0, 28, 0, 0, 250), false, true},
        {"draw length 0", bowOf(50, 0, 330, 0, 0), true, false},
        {"negative draw length", bowOf(50, -28, 330, 0, 0), true, false},
        {"huge draw length", bowOf(50, 99999999, 330, 0, 0), true, false},
        {"negative rating", bowOf(50, 28, -330, 0, 0), true, false},
        {"huge rating", bowOf(50, 28, 99999999, 0, 0), true, false},
        {"not-a-number rating", bowOf(50, 28, NOT_A_NUMBER, 0, 0), true, false},
        {"negative string weight", bowOf(50, 28, 330, -10, 0), true, false},
        {"huge string weight", bowOf(50, 28, 330, 99999999, 0), true, false},
        {"negative measured speed", bowOf(50, 28, 330, 0, -200), true, false},
        {"huge measured speed", bowOf(50, 28, 330, 0, 99999999), true, false},
        {"draw length 0 with a measured speed", bowOf(50, 0, 0, 0, 250), true, true},
    };
    for (const Case& c : cases) {
        ArrowFigures f = arrowFigures(ArrowSetup{}, c.bow, 125);
        // The arrow's own figures do not depend on the bow, so the weight stays in each row.
        EXPECT_EQ(shown(f.totalWeight, 1), "519.0") << c.what;
        EXPECT_EQ(std::isfinite(f.grainsPerPound), c.perPound) << c.what;
        EXPECT_EQ(std::isfinite(f.speed), c.speed) << c.what;
        EXPECT_EQ(speedFiguresNaN(f), !c.speed) << c.what;
        EXPECT_EQ(std::isfinite(f.energyJoules) && std::isfinite(f.momentumSi), c.speed) << c.what;
    }
}

TEST(BowCardBadValues, RangesAndTheirEnds) {
    // 0 is refused for draw weight and draw length but accepted below for rating, string weight
    // and measured speed, where it means that none is given. The upper ends belong to the range.
    EXPECT_FALSE(bowValueInRange(BOW_DRAW_WEIGHT, 0));
    EXPECT_TRUE(bowValueInRange(BOW_DRAW_WEIGHT, 300));
    EXPECT_FALSE(bowValueInRange(BOW_DRAW_WEIGHT, 300.001));
    EXPECT_FALSE(bowValueInRange(BOW_DRAW_LENGTH, 0));
    EXPECT_TRUE(bowValueInRange(BOW_DRAW_LENGTH, 40));
    EXPECT_TRUE(bowValueInRange(BOW_SPEED_RATING, 0)) << "0: no rating";
    EXPECT_TRUE(bowValueInRange(BOW_STRING_WEIGHT, 0));
    EXPECT_TRUE(bowValueInRange(BOW_MEASURED_SPEED, 0)) << "0: use the estimate";
    EXPECT_TRUE(bowValueInRange(BOW_MEASURED_SPEED, 1000));
    for (int which = 0; which < BOW_VALUE_COUNT; ++which) {
        // Comparisons with a not-a-number are false, so a check that merely asks whether a value
        // is too low or too high would let it through.
        EXPECT_FALSE(bowValueInRange(which, NOT_A_NUMBER)) << which;
        EXPECT_FALSE(bowValueInRange(which, INF)) << which;
        EXPECT_FALSE(bowValueInRange(which, -INF)) << which;
        EXPECT_FALSE(bowValueInRange(which, -1)) << which;
    }
    // One past the last value gets a plain false here, while bowValue ends the program for the
    // same number.
    EXPECT_FALSE(bowValueInRange(BOW_VALUE_COUNT, 1)) << "no such value";
    // A point weight of 0 is an arrow without a point, which has figures.
    EXPECT_TRUE(inRange(POINT_WEIGHT_RANGE, 0));
    EXPECT_FALSE(inRange(POINT_WEIGHT_RANGE, -0.5));
}

// A value number outside the table is the caller's fault: the program ends
// with status 1 and a message, as for the set-up's fields, and no value
// stands in for it.
TEST(BowCardBadValues, AValueNumberOutsideTheTableEndsTheProgram) {
    BowSetup bow = bowOf(50, 28, 330, 4, 0);
    // Reading through a const reference tests the access that cannot write, beside the writable
    // one.
    const BowSetup& kept = bow;
    // The cast keeps the list all int; an enumerator among ints would leave the loop without a
    // single element type.
    for (int which : {-1, static_cast<int>(BOW_VALUE_COUNT), 1000}) {
        for (bool writable : {true, false}) {
            ::testing::internal::CaptureStderr();
            // Stays 0 when nothing is thrown, so a call that returns normally fails the check for
            // 1.
            int status = 0;
            try {
                if (writable)
                    bowValue(bow, which) = 99;
                else
                    static_cast<void>(bowValue(kept, which));
            } catch (const ProgramEnd& end) {
                status = end.status;
            }
            // Taken after the try block so that both ways out reach it: a capture has to be closed
            // before the next round can open one.
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(status, 1) << which;
            EXPECT_EQ(said, "internal error: the bow has no field " + std::to_string(which) + "\n") << which;
        }
    }
    // The 99 must not have landed in the first field in place of the missing one.
    EXPECT_EQ(bow.drawWeight, 50);
    for (int which = 0; which < BOW_VALUE_COUNT; ++which) {
        // Comparing addresses shows that the reference is to the member itself, in the order of
        // BOW_MEMBERS; a copy would pass a comparison of values. The five values set above differ,
        // so the read on the next line also tells the fields apart.
        EXPECT_EQ(&bowValue(bow, which), &(bow.*BOW_MEMBERS[which])) << which;
        EXPECT_EQ(bowValue(kept, which), bow.*BOW_MEMBERS[which]) << which;
    }
}

TEST(BowCardBadValues, PointWeightsGiveNoFigures) {
    // 5000.5 lies just past the upper end of the weights taken; the others are negative, huge or
    // not finite.
    for (double point : {-1.0, -125.0, 5000.5, 99999999.0, INF, -INF, NOT_A_NUMBER}) {
        ArrowFigures f = arrowFigures(ArrowSetup{}, bowOf(50, 28, 330, 0, 0), point);
        EXPECT_TRUE(allNaN(f)) << point;
        // A bad point drops the source as well, though the bow has a good rating. The arrow that
        // is too heavy keeps its source.
        EXPECT_EQ(f.speedSource, SPEED_NONE) << point;
        EXPECT_TRUE(std::isnan(programFoc(ArrowSetup{}, point))) << point;
    }
}

TEST(BowCardBadValues, SetUpsGiveNoFigures) {
    struct Case {
        const char* what;
        // A pointer to member lets a row name the one field it spoils; the rest keep their
        // defaults, so a failure points to that field.
        float ArrowSetup::*field;
        float value;
    };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // The infinite weight is what weightWithoutPoint returns when the arrow balances at the same
    // place with and without its point.
    const Case cases[] = {
        {"length without point 0", &ArrowSetup::lengthWithoutPoint, 0.0f},
        {"negative length", &ArrowSetup::lengthWithoutPoint, -27.45f},
        {"huge length", &ArrowSetup::lengthWithoutPoint, 1e8f},
        {"weight without point 0", &ArrowSetup::weightWithoutPoint, 0.0f},
        {"negative weight", &ArrowSetup::weightWithoutPoint, -394.0f},
        {"infinite weight (Weight's zero divisor)", &ArrowSetup::weightWithoutPoint, inf},
        {"not-a-number weight", &ArrowSetup::weightWithoutPoint, nan},
        {"negative point length", &ArrowSetup::pointLength, -0.875f},
        {"huge point balance", &ArrowSetup::pointBalance, 1e8f},
        {"not-a-number balance", &ArrowSetup::balanceWithoutPoint, nan},
        {"infinite balance", &ArrowSetup::balanceWithoutPoint, -inf},
    };
    for (const Case& c : cases) {
        ArrowSetup a;
        a.*c.field = c.value;
        EXPECT_FALSE(arrowGivesFigures(a)) << c.what;
        // The bow has a measured speed of 250, so a speed could be had without the arrow; it is
        // still withheld.
        EXPECT_TRUE(allNaN(arrowFigures(a, bowOf(50, 28, 330, 0, 250), 125))) << c.what;
        StockPointTable table = stockPointTable(a, BowSetup{}, 125);
        // -1 marks no row, as 0 would be the lightest stock point.
        EXPECT_EQ(table.nearest, -1) << c.what;
    }
    EXPECT_TRUE(arrowGivesFigures(ArrowSetup{}));
}

TEST(BowCardBadValues, ALeverArmOfZeroStillGivesFiguresForATypedPoint) {
    // 50 % wanted on a 28 in arrow balancing at 14 in, point of no length:
    // the lever arm is 0 and the ideal point weight infinite; a point typed
    // still has its figures.
    arrowSetup = ArrowSetup{};
    arrowSetup.focPercent = 50;
    arrowSetup.balanceWithoutPoint = 14;
    arrowSetup.lengthWithoutPoint = 28;
    arrowSetup.pointLength = 0;
    arrowSetup.pointBalance = 0;
    // The F.O.C. distance is 14 in and the balance lies on the centre, so the lever arm is 14 -
    // (14 + 0) + 0 = 0. The moment to make up is above zero, which gives infinity and not a
    // not-a-number.
    computeBalance();
    EXPECT_EQ(balanceResults.pointLeverArm, 0.0f);
    EXPECT_TRUE(std::isinf(balanceResults.idealPointWeight));
    // The weight is typed, not taken from balanceResults, so the infinite ideal weight never
    // enters these figures.
    ArrowFigures f = arrowFigures(arrowSetup, BowSetup{}, 100);
    EXPECT_EQ(shown(f.balanceFromFront, 3), "11.166");  // 394 * 14 / 494
    EXPECT_EQ(shown(f.focProgram, 1), "10.1");          // (14 - 11.166) / 28
    arrowSetup = ArrowSetup{};
}

// --- The stock point table ---

TEST(BowCardTable, RowsOfTheStockPointsWithTheNearestMarked) {
    StockPointTable table = stockPointTable(ArrowSetup{}, bowOf(50, 28, 330, 0, 0), 125);
    // These are 394 gr plus the stock points of 75, 85, 100, 125, 150, 175, 200, 250 and 300 gr.
    // The loop runs to STOCK_POINT_COUNT, so a new stock point needs its total here.
    const char* const totals[] = {"469.0", "479.0", "494.0", "519.0", "544.0", "569.0", "594.0", "644.0", "694.0"};
    for (int i = 0; i < STOCK_POINT_COUNT; ++i) {
        EXPECT_EQ(table.rows[i].pointWeight, STOCK_POINTS[i]);
        EXPECT_EQ(shown(table.rows[i].totalWeight, 1), totals[i]);
        EXPECT_EQ(table.rows[i].speedSource, SPEED_ESTIMATE);
        // Each row's figures are those of the card for that point.
        ArrowFigures alone = arrowFigures(ArrowSetup{}, bowOf(50, 28, 330, 0, 0), STOCK_POINTS[i]);
        // Exact equality is meant: a row and the card must come from the same calculation, not
        // from two that agree closely.
        EXPECT_EQ(table.rows[i].focAmo, alone.focAmo);
        EXPECT_EQ(table.rows[i].energyJoules, alone.energyJoules);
    }
    // The mark goes by the wanted F.O.C. of the set-up, not by the chosen 125 gr, which happens to
    // be the same row here.
    EXPECT_EQ(table.nearest, 3) << "125 gr for 8 %";
    EXPECT_EQ(shown(table.rows[0].focProgram, 1), "3.8");
    EXPECT_EQ(shown(table.rows[8].focProgram, 1), "17.9");
}

TEST(BowCardTable, NearestRowFollowsTheWantedFoc) {
    struct Case {
        float wanted;
        int nearest;
    };
    // Program's F.O.C. of the rows: 3.8 4.7 6.0 8.0 9.8 11.4 13.0 15.6 17.9.
    const Case cases[] = {{-50, 0}, {0, 0}, {4.3f, 1}, {11, 5}, {14.5f, 7}, {17, 8}, {99, 8}};
    // 4.3 is 0.5 from row 0 and 0.4 from row 1, so row 1 wins; 14.5 is 1.5 from 13.0 and 1.1 from
    // 15.6, so row 7. Values beyond either end, such as -50 and 99, take the end row.
    for (const Case& c : cases) {
        ArrowSetup a;
        a.focPercent = c.wanted;
        EXPECT_EQ(stockPointTable(a, BowSetup{}, 125).nearest, c.nearest) << c.wanted;
    }
    ArrowSetup a;
    // No row is near to a not-a-number, and the answer must be -1 and not the first row by
    // default.
    a.focPercent = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(stockPointTable(a, BowSetup{}, 125).nearest, -1);
}

TEST(BowCardTable, MeasuredSpeedIsMovedByTheRulePerGrain) {
    // 285 ft/s measured with a 100 gr point; 75 gr is 25 gr lighter.
    StockPointTable table = stockPointTable(ArrowSetup{}, bowOf(60, 28, 0, 0, 285), 100);
    // With the bow unchanged the rule's other terms cancel out, leaving a third of the difference
    // in weight. The bow has no rating, so the speeds can come from the measurement alone.
    EXPECT_DOUBLE_EQ(table.rows[2].speed, 285.0) << "the chosen point's own row";
    EXPECT_DOUBLE_EQ(table.rows[0].speed, 285.0 + 25.0 / 3);
    EXPECT_DOUBLE_EQ(table.rows[8].speed, 285.0 - 200.0 / 3);
    for (const ArrowFigures& row : table.rows) {
        // Holds for the chosen point's row too: it shows 285, yet the whole table counts as
        // estimated.
        EXPECT_EQ(row.speedSource, SPEED_ESTIMATE);
        EXPECT_DOUBLE_EQ(row.energyFootPounds, row.totalWeight * row.speed * row.speed / 450240);
    }
    // A chosen point that gives no figures leaves the rows without speeds.
    table = stockPointTable(ArrowSetup{}, bowOf(60, 28, 0, 0, 285), -5);
    for (const ArrowFigures& row : table.rows) {
        EXPECT_TRUE(speedFiguresNaN(row));
        EXPECT_TRUE(std::isfinite(row.focProgram));
    }
}
