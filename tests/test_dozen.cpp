// The figures of a set of arrows alone: worked examples of the statistics,
// the pairing, the spine forms and the tolerance as the screen rounds them;
// which typed texts are values; each arrow's figures and the tolerance's
// red marks; sorting and the pairing taken into the set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "calc/dozen.h"

namespace {

// Stands for "no figure" throughout these tests. It compares unequal to everything, itself
// included, so results are checked with std::isnan and not with EXPECT_EQ.
const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// Rounds to a fixed number of decimals, so comparing the texts ignores differences too small to be
// seen on the screen.
std::string shown(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A set whose first rows hold these typed cells (shaft, point, spine, balance).
DozenSet setOf(const std::vector<std::vector<std::string>>& rows, const std::string& arrows = "12") {
    // Cells that are not given stay as newDozenSet leaves them. The rows and cells are indexed
    // without a check, so a caller must not pass more than the set holds. The arrow count is
    // separate from the rows given: by default 12 arrows count, however few are filled.
    DozenSet set = newDozenSet("Test set");
    set.arrows = arrows;
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t c = 0; c < rows[i].size(); ++c) set.rows[i].cells[c] = rows[i][c];
    return set;
}

// Only the measured speed is set. The default BowSetup gives no speed at all, as the "no speed"
// case further down relies on.
BowSetup measuredBow(double speed) {
    BowSetup bow;
    bow.measuredSpeed = speed;
    return bow;
}

// --- Worked examples ---

TEST(DozenFigures, TwelveWeightsGiveTheirMeanSpreadAndSampleDeviation) {
    // Deviations from 400 of 0, +-0.1 .. +-0.5 and a second 0: their squares
    // sum to 1.10, so the deviation is sqrt(1.10 / 11) = sqrt(0.1).
    const double weights[12] = {400.0, 400.2, 399.8, 400.4, 399.6, 400.1, 399.9, 400.3, 399.7, 400.0, 400.5, 399.5};
    const ColumnFigures f = columnFigures(weights, 12);
    EXPECT_EQ(f.count, 12);
    EXPECT_NEAR(f.mean, 400.0, 1e-9);
    // The lowest and highest are values taken from the list, so they can be compared exactly; the
    // worked-out figures need a small margin.
    EXPECT_EQ(f.lowest, 399.5);
    EXPECT_EQ(f.highest, 400.5);
    EXPECT_NEAR(f.spread, 1.0, 1e-9);
    EXPECT_NEAR(f.deviation, std::sqrt(0.1), 1e-9);
    EXPECT_EQ(shown(f.deviation, 3), "0.316");

    // The same through a set's shaft column, typed as an archer types them.
    std::vector<std::vector<std::string>> rows;
    // Goes by way of text with one decimal, so the typed cells have to be parsed back to the same
    // weights.
    for (double w : weights) rows.push_back({shown(w, 1)});
    // The last argument is the set-up's point weight. These rows have no point of their own, so
    // each total is the shaft plus 100.
    const DozenFigures set = dozenFigures(setOf(rows), ArrowSetup{}, BowSetup{}, 100.0);
    const ColumnFigures& shafts = set.columns[COLUMN_SHAFT];
    EXPECT_EQ(shafts.count, 12);
    EXPECT_EQ(shown(shafts.mean, 1) + " " + shown(shafts.spread, 1) + " " + shown(shafts.deviation, 3),
              "400.0 1.0 0.316");
    EXPECT_EQ(shown(set.columns[COLUMN_TOTAL].mean, 1), "500.0") << "each with the set-up's 100 gr point";
}

TEST(DozenFigures, PairingTheLightestPointsWithTheHeaviestShaftsNarrowsTheSpread) {
    // As they stand the totals are 500.6, 500.6, 499.6 and 500.6, a spread of 1.0. Sorted against
    // each other they are 401.0 + 99.6, 400.7 + 99.9, 400.2 + 100.1 and 399.5 + 100.4, and the
    // spread falls to 500.6 - 499.9 = 0.7.
    const double shafts[4] = {400.2, 401.0, 399.5, 400.7};
    const double points[4] = {100.4, 99.6, 100.1, 99.9};
    const Pairing p = pairPoints(shafts, points, 4);
    ASSERT_EQ(p.count, 4);
    // Heaviest shaft first, each with the next lightest point.
    const int shaftOrder[4] = {1, 3, 0, 2}, pointOrder[4] = {1, 3, 2, 0};
    const char* const totals[4] = {"500.6", "500.6", "500.3", "499.9"};
    for (int k = 0; k < 4; ++k) {
        // The indices refer to the arrays passed in, not to the sorted order, so a caller can find
        // the arrow each pair came from.
        EXPECT_EQ(p.pairs[k].shaftIndex, shaftOrder[k]) << k;
        EXPECT_EQ(p.pairs[k].pointIndex, pointOrder[k]) << k;
        EXPECT_EQ(shown(p.pairs[k].total, 1), totals[k]) << k;
    }
    EXPECT_EQ(shown(p.before.spread, 1), "1.0") << "500.6, 500.6, 499.6, 500.6";
    EXPECT_EQ(shown(p.after.spread, 1), "0.7");
    // Pairing only redistributes the weights. The sum, and with it the mean, cannot change, and a
    // difference would mean a point used twice or left out.
    EXPECT_EQ(shown(p.before.mean, 2), shown(p.after.mean, 2)) << "the same shafts and points";
}

TEST(DozenFigures, SpineFormsConvertOneStaticTestIntoTheOthers) {
    EXPECT_EQ(shown(ASTM_PER_AMO, 4), "1.2115");
    struct Case {
        double deflection;
        SpineTest test;
        const char *astm, *amo, *pounds;
    };
    const Case cases[] = {
        {0.500, SPINE_ASTM, "0.500", "0.413", "63.0"},  // the worked example
        {0.413, SPINE_AMO, "0.500", "0.413", "63.0"},  {0.500, SPINE_AMO, "0.606", "0.500", "52.0"},  // 26 / 0.5
        {0.340, SPINE_ASTM, "0.340", "0.281", "92.6"}, {0.650, SPINE_AMO, "0.787", "0.650", "40.0"},
    };
    for (const Case& c : cases) {
        // The AMO form is the ASTM one divided by ASTM_PER_AMO, and the pounds are 26 divided by
        // the AMO form. For 0.500 ASTM that is 0.500 / 1.2115 = 0.4127, then 26 / 0.4127 = 63.0.
        const SpineForms s = spineForms(c.deflection, c.test);
        EXPECT_EQ(shown(s.astm, 3), c.astm) << c.deflection;
        EXPECT_EQ(shown(s.amo, 3), c.amo) << c.deflection;
        EXPECT_EQ(shown(s.pounds, 1), c.pounds) << c.deflection;
    }
    // Zero, negative, too large and non-finite deflections must give no form at all, since a
    // partial answer could be taken for a real one.
    for (double bad : {0.0, -0.5, 10.5, NOT_A_NUMBER, std::numeric_limits<double>::infinity()}) {
        const SpineForms s = spineForms(bad, SPINE_ASTM);
        EXPECT_TRUE(std::isnan(s.astm) && std::isnan(s.amo) && std::isnan(s.pounds)) << bad;
    }
}

TEST(DozenFigures, ToleranceFromTheSpreadAtADistance) {
    // 500 x 2 x 2 x 280^2 / (12 x 32.174 x 120^2)
    EXPECT_EQ(shown(toleranceFromSpread(500.0, 280.0, 2.0, 40.0), 1), "28.2");
    // The distance goes in three times over, 40 as 120, to match the feet in the speed. The result
    // is 156800000 / 5559667, about 28.2.
    EXPECT_NEAR(toleranceFromSpread(500.0, 280.0, 2.0, 40.0), 500.0 * 2 * 2 * 280 * 280 / (12 * 32.174 * 120 * 120),
                1e-3);
    // It grows with the weight, the spread and the speed squared, and falls
    // with the distance squared.
    const double base = toleranceFromSpread(400.0, 250.0, 3.0, 30.0);
    EXPECT_NEAR(toleranceFromSpread(800.0, 250.0, 3.0, 30.0), 2 * base, 1e-9);
    EXPECT_NEAR(toleranceFromSpread(400.0, 250.0, 6.0, 30.0), 2 * base, 1e-9);
    EXPECT_NEAR(toleranceFromSpread(400.0, 500.0, 3.0, 30.0), 4 * base, 1e-9);
    EXPECT_NEAR(toleranceFromSpread(400.0, 250.0, 3.0, 60.0), base / 4, 1e-9);
    // Puts the bad value in each of the four places in turn while the other three stay good, so
    // every argument has to be checked by itself.
    for (double bad : {0.0, -1.0, NOT_A_NUMBER}) {
        EXPECT_TRUE(std::isnan(toleranceFromSpread(bad, 280, 2, 40))) << bad;
        EXPECT_TRUE(std::isnan(toleranceFromSpread(500, bad, 2, 40))) << bad;
        EXPECT_TRUE(std::isnan(toleranceFromSpread(500, 280, bad, 40))) << bad;
        EXPECT_TRUE(std::isnan(toleranceFromSpread(500, 280, 2, bad))) << bad;
    }
}

// --- Typed texts ---

TEST(DozenFigures, OnlyPlainNumbersInTheirRangeAreValues) {
    // The value is used only for good texts; in the other rows it is a filler that is not
    // compared.
    struct Case {
        const char* text;
        TypedState state;
        double value;
    };
    const Case shaftCases[] = {
        {"400.2", TYPED_GOOD, 400.2}, {"", TYPED_EMPTY, NOT_A_NUMBER},
        {".5", TYPED_GOOD, 0.5},      {"5.", TYPED_GOOD, 5.0},
        {"5000", TYPED_GOOD, 5000.0}, {"0", TYPED_BAD, 0},
        {"-400", TYPED_BAD, 0},       {"5000.01", TYPED_BAD, 0},
        {"99999999", TYPED_BAD, 0},   {"-", TYPED_BAD, 0},
        {".", TYPED_BAD, 0},          {"-.", TYPED_BAD, 0},
        {"1.2.3", TYPED_BAD, 0},      {"5-", TYPED_BAD, 0},
        {"--2", TYPED_BAD, 0},        {"4e2", TYPED_BAD, 0},
        {" 400", TYPED_BAD, 0},       {"nan", TYPED_BAD, 0},
        {"inf", TYPED_BAD, 0},
    };
    for (const Case& c : shaftCases) {
        // The range includes its upper end, as 5000 passes and 5000.01 does not, but 0 is outside.
        // Signs in the wrong place, exponents, blanks and the words "nan" and "inf", which the C
        // library's own parsing would accept, are all bad.
        const TypedValue v = typedValue(c.text, SHAFT_WEIGHT_RANGE);
        EXPECT_EQ(v.state, c.state) << c.text;
        if (c.state == TYPED_GOOD)
            EXPECT_EQ(v.value, c.value) << c.text;
        else
            EXPECT_TRUE(std::isnan(v.value)) << c.text;
    }
    const Case countCases[] = {
        {"12", TYPED_GOOD, 12},   {"1", TYPED_GOOD, 1}, {"24", TYPED_GOOD, 24},
        {"12.0", TYPED_GOOD, 12}, {"25", TYPED_BAD, 0}, {"0", TYPED_BAD, 0},
        {"12.5", TYPED_BAD, 0},   {"-3", TYPED_BAD, 0}, {"", TYPED_EMPTY, 0},
    };
    for (const Case& c : countCases) {
        // A count must be a whole number from 1 to 24. It is the value that has to be whole and
        // not the spelling, so "12.0" passes and "12.5" does not.
        const TypedValue v = typedArrowCount(c.text);
        EXPECT_EQ(v.state, c.state) << c.text;
        if (c.state == TYPED_GOOD) {
            EXPECT_EQ(v.value, c.value) << c.text;
        }
    }
}

// --- A set's figures ---

TEST(DozenFigures, EachArrowsTotalFocAndSpine) {
    // The main screen's default arrow: 27.45 in without point, 0.875 in point.
    const DozenSet set = setOf({
        {"394", "125", "0.500", "11.022"},  // the main screen's own arrow: F.O.C. 8.0
        {"394", "", "", "13.2875"},         // balancing at the middle: F.O.C. 0
        {"390.5", "100", "0.413", ""},
    });
    // The set-up's point is 125 here, the same as the first row's own, so rows 0 and 1 have equal
    // totals and differ only in where the point came from.
    const DozenFigures f = dozenFigures(set, ArrowSetup{}, BowSetup{}, 125.0);
    ASSERT_EQ(f.rowCount, 12);
    EXPECT_EQ(shown(f.rows[0].total, 1), "519.0");
    // Balance is measured from where the point joins the shaft: the nock is at 27.45 and the tip
    // at -0.875. The middle is (27.45 - 0.875) / 2 = 13.2875 and the length 28.325, so a balance
    // of 11.022 gives (13.2875 - 11.022) / 28.325 = 8.0 percent.
    EXPECT_EQ(shown(f.rows[0].foc, 1), "8.0");
    EXPECT_EQ(shown(f.rows[0].spine.amo, 3), "0.413");
    EXPECT_FALSE(f.rows[0].setupPoint);
    EXPECT_TRUE(f.rows[1].setupPoint);
    EXPECT_EQ(shown(f.rows[1].total, 1), "519.0") << "the set-up's point";
    EXPECT_EQ(shown(f.rows[1].foc, 1), "0.0");
    EXPECT_TRUE(std::isnan(f.rows[1].spine.astm)) << "not measured";
    EXPECT_EQ(shown(f.rows[2].total, 1), "490.5");
    EXPECT_TRUE(std::isnan(f.rows[2].foc));
    // The typed 0.413 is taken as an ASTM deflection and comes back unchanged, although the same
    // number is the AMO form of row 0.
    EXPECT_EQ(shown(f.rows[2].spine.astm, 3), "0.413") << "the set's test is ASTM";
    // The empty rows count in no column.
    EXPECT_EQ(f.columns[COLUMN_SHAFT].count, 3);
    // The set-up's point gives row 1 a total but is not a measurement, so it is left out of the
    // point column while the total column counts all three arrows.
    EXPECT_EQ(f.columns[COLUMN_POINT].count, 2) << "typed points only";
    EXPECT_EQ(f.columns[COLUMN_TOTAL].count, 3);
    EXPECT_EQ(f.columns[COLUMN_SPINE].count, 2);
    EXPECT_EQ(f.columns[COLUMN_FOC].count, 2);
    EXPECT_EQ(shown(f.columns[COLUMN_FOC].spread, 1), "8.0");
    EXPECT_EQ(f.columns[COLUMN_BALANCE].count, 2);
    EXPECT_EQ(f.rows[11].number, 12);
    // Arrow 12 is within the count but blank: it has its number and no total, even though a set-up
    // point is there to be added.
    EXPECT_TRUE(std::isnan(f.rows[11].total));

    // Without a usable set-up point, an arrow without its own has no total.
    for (double bad : {NOT_A_NUMBER, 0.0, -5.0, 1e9}) {
        // Only row 1 depends on the set-up's point; row 0 has its own and keeps its total.
        const DozenFigures g = dozenFigures(set, ArrowSetup{}, BowSetup{}, bad);
        EXPECT_TRUE(std::isnan(g.rows[1].total)) << bad;
        EXPECT_EQ(shown(g.rows[0].total, 1), "519.0") << bad;
    }
}

TEST(DozenFigures, EveryBadValueIsBadAndGivesNoFigure) {
    struct Case {
        const char* what;
        std::vector<std::string> cells;
        // Names the one cell that must be found bad.
        DozenCell bad;
    };
    const Case cases[] = {
        {"negative shaft", {"-400", "100"}, DOZEN_SHAFT},
        {"zero shaft", {"0", "100"}, DOZEN_SHAFT},
        {"huge shaft", {"99999999", "100"}, DOZEN_SHAFT},
        {"zero point", {"400", "0"}, DOZEN_POINT},
        {"negative point", {"400", "-100"}, DOZEN_POINT},
        {"huge point", {"400", "5001"}, DOZEN_POINT},
        {"deflection of 0", {"400", "100", "0"}, DOZEN_SPINE},
        {"negative deflection", {"400", "100", "-0.5"}, DOZEN_SPINE},
        {"balance behind the nock", {"400", "100", "", "27.45"}, DOZEN_BALANCE},
        {"balance before the tip", {"400", "100", "", "-0.875"}, DOZEN_BALANCE},
        {"not a number", {"400", "100", "", "1.2.3"}, DOZEN_BALANCE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case stands beside a good arrow, whose figures show whether the bad value leaks
        // into the columns. The measured speed lets a tolerance be worked out as well, so the bad
        // arrow passes through that step too.
        const DozenFigures f =
            dozenFigures(setOf({c.cells, {"400", "100", "0.5", "10"}}), ArrowSetup{}, measuredBow(280), 100.0);
        const DozenArrow& a = f.rows[0];
        EXPECT_EQ(a.cells[c.bad].state, TYPED_BAD);
        EXPECT_TRUE(std::isnan(a.cells[c.bad].value));
        // Only the shaft and the point make up the total. A bad deflection or balance takes away
        // its own figure and leaves the total standing, so the total column counts two arrows in
        // those cases and one when a weight is bad.
        const bool weight = c.bad == DOZEN_SHAFT || c.bad == DOZEN_POINT;
        EXPECT_EQ(std::isnan(a.total), weight);
        if (c.bad == DOZEN_SPINE) {
            EXPECT_TRUE(std::isnan(a.spine.astm) && std::isnan(a.spine.pounds));
        }
        if (c.bad == DOZEN_BALANCE) {
            EXPECT_TRUE(std::isnan(a.foc));
        }
        // The good arrow's figures stand; the bad one counts nowhere.
        EXPECT_EQ(shown(f.rows[1].total, 1), "500.0");
        EXPECT_EQ(f.columns[COLUMN_TOTAL].count, weight ? 1 : 2);
        // The figures of the good arrow are 500 at the most, so a value of 1000 or more could only
        // come from a bad cell such as 99999999. NaN is allowed, because a column may have nothing
        // to count.
        for (const ColumnFigures& column : f.columns)
            for (double v : {column.mean, column.lowest, column.highest, column.spread})
                EXPECT_TRUE(std::isnan(v) || std::fabs(v) < 1000.0) << "no garbage";
    }
    // Just inside the arrow is inside.
    for (const char* inside : {"27.4", "-0.8", "0"}) {
        // The arrow reaches from -0.875 to 27.45 and both ends are outside, as the bad cases above
        // show. These values lie just within, and 0 is a good balance although a weight of 0 is
        // bad.
        const DozenFigures f = dozenFigures(setOf({{"400", "100", "", inside}}), ArrowSetup{}, BowSetup{}, 100.0);
        EXPECT_EQ(f.rows[0].cells[DOZEN_BALANCE].state, TYPED_GOOD) << inside;
        EXPECT_TRUE(std::isfinite(f.rows[0].foc)) << inside;
    }
    // An arrow that gives no figures has no inside.
    ArrowSetup noLength;
    // The range for the balance comes from the arrow's length. Without one, even the usual 10 must
    // be bad.
    noLength.lengthWithoutPoint = 0.0f;
    const DozenFigures f = dozenFigures(setOf({{"400", "100", "", "10"}}), noLength, BowSetup{}, 100.0);
    EXPECT_EQ(f.rows[0].cells[DOZEN_BALANCE].state, TYPED_BAD);
}

TEST(DozenFigures, TheArrowCountSetsTheRowsAndABadOneLeavesNoStatistics) {
    DozenSet set = setOf({{"400"}, {"401"}, {"402"}});
    // The cells of all rows exist whatever the count says, so an arrow past it can hold values.
    // This one is left out at 12 and counted at 21 and 24, which is why the shaft column goes from
    // 3 to 4.
    set.rows[20].cells[DOZEN_SHAFT] = "450";  // arrow 21
    struct Case {
        const char* arrows;
        int rows;
        int shafts;  // counted in the shaft column; -1: no statistics
    };
    // With a bad count all 24 rows are shown, so no typed arrow disappears, but nothing is worked
    // out over the set, because it is not known which arrows belong to it.
    for (const Case& c : {Case{"12", 12, 3}, Case{"2", 2, 2}, Case{"24", 24, 4}, Case{"21", 21, 4}, Case{"25", 24, -1},
                          Case{"0", 24, -1}, Case{"12.5", 24, -1}, Case{"-1", 24, -1}}) {
        set.arrows = c.arrows;
        const DozenFigures f = dozenFigures(set, ArrowSetup{}, measuredBow(280), 100.0);
        EXPECT_EQ(f.rowCount, c.rows) << c.arrows;
        if (c.shafts < 0) {
            EXPECT_EQ(f.arrowCount.state, TYPED_BAD) << c.arrows;
            for (const ColumnFigures& column : f.columns) {
                EXPECT_EQ(column.count, 0) << c.arrows;
                EXPECT_TRUE(std::isnan(column.mean)) << c.arrows;
            }
            // Having a measured speed is not enough: the worked tolerance also needs the mean
            // weight, which a bad count leaves undefined.
            EXPECT_EQ(f.toleranceSource, TOLERANCE_NONE) << c.arrows;
            EXPECT_EQ(pairDozen(f).count, 0) << c.arrows;
            EXPECT_EQ(shown(f.rows[0].total, 1), "500.0") << "each arrow's own figures stand";
        } else {
            EXPECT_EQ(f.columns[COLUMN_SHAFT].count, c.shafts) << c.arrows;
        }
    }
}

TEST(DozenFigures, ArrowsOutsideHalfTheToleranceAndASpreadBeyondItAreMarked) {
    // Totals 499, 500, 500.5, 501.5: mean 500.25, spread 2.5.
    DozenSet set = setOf({{"399", "100"}, {"400", "100"}, {"400.5", "100"}, {"401.5", "100"}}, "4");
    struct Case {
        const char* tolerance;
        ToleranceSource source;
        bool outside[4];
        bool spreadOver;
    };
    const Case cases[] = {
        {"3", TOLERANCE_TYPED, {false, false, false, false}, false},
        {"2.5", TOLERANCE_TYPED, {false, false, false, false}, false},  // 1.25 either side: 499 and 501.5 on it
        {"2.4", TOLERANCE_TYPED, {true, false, false, true}, true},
        {"2", TOLERANCE_TYPED, {true, false, false, true}, true},
        {"0.4", TOLERANCE_TYPED, {true, true, true, true}, true},
        {"0", TOLERANCE_NONE, {false, false, false, false}, false},  // a bad tolerance marks nothing
        {"x", TOLERANCE_NONE, {false, false, false, false}, false},
    };
    for (const Case& c : cases) {
        set.tolerance = c.tolerance;
        // An arrow is outside when its total is more than half the tolerance from the mean, and
        // the spread is over when it exceeds the whole tolerance; both limits themselves still
        // pass. At 2.4 the half is 1.2, so 499 and 501.5, each 1.25 away, are marked. At 0.4 the
        // half is 0.2, and 500 and 500.5, each 0.25 away, are marked too.
        const DozenFigures f = dozenFigures(set, ArrowSetup{}, BowSetup{}, 100.0);
        EXPECT_EQ(f.toleranceSource, c.source) << c.tolerance;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(f.rows[i].outside, c.outside[i]) << c.tolerance << " " << i;
        EXPECT_EQ(f.spreadOver, c.spreadOver) << c.tolerance;
    }
    EXPECT_EQ(typedValue("x", TOLERANCE_RANGE).state, TYPED_BAD);
}

TEST(DozenFigures, WorkedToleranceTakesTheMeasuredSpeedElseTheEstimate) {
    // Four arrows of 500 gr: the worked example's 28.2 gr.
    DozenSet set = setOf({{"400", "100"}, {"401", "99"}, {"399", "101"}, {"400", "100"}}, "4");
    // No tolerance is typed in this set, so it is worked out from the mean total of 500, the
    // measured 280 and the set's starting spread of 2 and distance of 40.
    DozenFigures f = dozenFigures(set, ArrowSetup{}, measuredBow(280), 100.0);
    EXPECT_EQ(f.toleranceSource, TOLERANCE_WORKED);
    EXPECT_EQ(f.speed.source, SPEED_MEASURED);
    EXPECT_EQ(shown(f.tolerance, 1), "28.2");

    // The spread and distance are the set's.
    set.spread = "1";
    set.distance = "20";
    f = dozenFigures(set, ArrowSetup{}, measuredBow(280), 100.0);
    EXPECT_EQ(shown(f.tolerance, 1), "56.4");
    set.spread = "2";
    set.distance = "40";

    // No measured speed: the bow card's estimate for the mean weight,
    // 330 - 10 (30 - 28) - (500 - 250) / 3 = 226.67 ft/s.
    BowSetup rated;
    rated.speedRating = 330;
    f = dozenFigures(set, ArrowSetup{}, rated, 100.0);
    EXPECT_EQ(f.speed.source, SPEED_ESTIMATE);
    EXPECT_EQ(shown(f.speed.speed, 2), "226.67");
    // The expected value takes the speed unrounded, 330 - 20 - 250 / 3, so the tolerance must be
    // worked out from the full figure and not from the 226.67 shown.
    EXPECT_EQ(shown(f.tolerance, 1), shown(toleranceFromSpread(500, 330 - 20 - 250.0 / 3, 2, 40), 1));

    // Nothing to work it out from: no tolerance, nothing marked.
    struct Case {
        const char* what;
        BowSetup bow;
        const char *spread, *distance;
    };
    // The rating alone would give an estimate. A measured speed that is typed but out of range
    // must block it, so that the archer sees the mistake instead of a figure from another source.
    BowSetup badMeasured = measuredBow(5000);
    badMeasured.speedRating = 330;  // not taken in its place
    const Case none[] = {
        {"no speed", BowSetup{}, "2", "40"},
        {"bad measured speed", badMeasured, "2", "40"},
        {"zero spread", measuredBow(280), "0", "40"},
        {"bad distance", measuredBow(280), "2", "-40"},
        {"huge distance", measuredBow(280), "2", "99999999"},
    };
    for (const Case& c : none) {
        set.spread = c.spread;
        set.distance = c.distance;
        f = dozenFigures(set, ArrowSetup{}, c.bow, 100.0);
        EXPECT_EQ(f.toleranceSource, TOLERANCE_NONE) << c.what;
        EXPECT_TRUE(std::isnan(f.tolerance)) << c.what;
        EXPECT_FALSE(f.spreadOver) << c.what;
    }
}

// --- Pairing and sorting the set ---

TEST(DozenFigures, PairingTakesOnlyArrowsWithATypedShaftAndPoint) {
    // The worked example in rows 1, 3, 5 and 6; row 2 without its own point,
    // row 4 with a bad point: left where they are.
    DozenSet set = setOf(
        {{"400.2", "100.40"}, {"402", ""}, {"401.0", "99.6"}, {"398", "0"}, {"399.5", "100.1"}, {"400.7", "99.90"}},
        "6");
    // The pairing holds indices into the rows as these figures saw them, so the figures, the
    // pairing and the set must belong together until applyPairing has run.
    DozenFigures f = dozenFigures(set, ArrowSetup{}, BowSetup{}, 100.0);
    const Pairing p = pairDozen(f);
    ASSERT_EQ(p.count, 4);
    EXPECT_EQ(shown(p.before.spread, 1), "1.0");
    EXPECT_EQ(shown(p.after.spread, 1), "0.7");
    // Only the point cells move. The 401.0 shaft keeps 99.6 and the 400.7 shaft keeps 99.90, while
    // the 400.2 and 399.5 shafts exchange 100.40 and 100.1. Rows 2 and 4 are passed over, and
    // their cells stay as they were.
    applyPairing(set, f, p);
    // Each point moved as it was typed.
    const char* const points[6] = {"100.1", "", "99.6", "0", "100.40", "99.90"};
    // Compares texts, so the closing zero of "100.40" must survive: the typed cell is moved, not a
    // number written out again.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(set.rows[i].cells[DOZEN_POINT], points[i]) << i;
    EXPECT_EQ(set.rows[0].cells[DOZEN_SHAFT], "400.2") << "shafts stay";
    // The figures are a snapshot and do not follow the set, so they are worked out anew after the
    // points have moved.
    f = dozenFigures(set, ArrowSetup{}, BowSetup{}, 100.0);
    EXPECT_EQ(shown(pairDozen(f).before.spread, 1), "0.7") << "paired again, nothing moves";

    // Fewer than two arrows to pair: no pairing.
    for (const auto& rows : std::vector<std::vector<std::vector<std::string>>>{
             {}, {{"400", "100"}}, {{"400", "100"}, {"401", ""}}, {{"400", "100"}, {"-1", "100"}}}) {
        // In turn: no arrows, one arrow, one with its own point beside one without, and one good
        // arrow beside one with a bad shaft. None leaves two arrows to exchange points.
        EXPECT_EQ(pairDozen(dozenFigures(setOf(rows), ArrowSetup{}, BowSetup{}, 100.0)).count, 0) << rows.size();
    }
    // Equal weights keep their order.
    const double shafts[3] = {400, 400, 400}, pointsSame[3] = {100, 100, 100};
    const Pairing same = pairPoints(shafts, pointsSame, 3);
    // Puts both indices into one number: 0, 11 and 22 mean that shaft k is still with point k.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(same.pairs[k].shaftIndex * 10 + same.pairs[k].pointIndex, k * 11);
}

TEST(DozenFigures, SortingMovesWholeRowsAndNumberOrderUndoesIt) {
    DozenSet set = setOf({{"400", "100", "0.520", "9.0"},
                          {"398", "100", "0.480", "10.5"},
                          {"", "", "0.500"},
                          {"402", "100", "", "8.0"},
                          {"399", "x", "0.470", "11.0"}},
                         "5");
    set.rows[7].cells[DOZEN_SHAFT] = "300";  // arrow 8, hidden by the count
    // Gives the order of the arrows as text, cut before arrow 6. That works because sorting moves
    // only the rows within the count of 5, so arrow 6 stays right behind them.
    auto numbers = [&]() {
        std::string order;
        for (const DozenRow& row : set.rows) order += std::to_string(row.number) + " ";
        return order.substr(0, order.find(" 6 "));
    };
    // The figures are made again for each sort, because their rows must match the order the set
    // has at that moment.
    auto sortBy = [&](DozenSort key) { sortDozen(set, dozenFigures(set, ArrowSetup{}, BowSetup{}, 100.0), key); };
    sortBy(SORT_TOTAL);
    // Arrow 3 is blank and arrow 5 has a bad point, so neither has a total. They go last and keep
    // the order they had.
    EXPECT_EQ(numbers(), "2 1 4 3 5") << "498, 500, 502, then those without a total";
    EXPECT_EQ(set.rows[0].cells[DOZEN_SPINE], "0.480") << "the row moves whole";
    sortBy(SORT_SPINE);
    // Deflections 0.470, 0.480, 0.500 and 0.520, then arrow 4, which has none. Arrow 5 comes first
    // here although it was last by total: each key looks only at its own figure.
    EXPECT_EQ(numbers(), "5 2 3 1 4");
    sortBy(SORT_FOC);
    // Balances of 11.0, 10.5, 9.0 and 8.0: the larger the number, the nearer the nock and the
    // smaller the F.O.C. Arrow 3 has no balance and goes last.
    EXPECT_EQ(numbers(), "5 2 1 4 3") << "the balance farthest back has the least F.O.C.";
    sortBy(SORT_NUMBER);
    EXPECT_EQ(numbers(), "1 2 3 4 5");
    // Looks at all the rows, not just the five that count, so a number lost or doubled anywhere in
    // the set would show.
    for (int i = 0; i < DOZEN_MAX_ARROWS; ++i) EXPECT_EQ(set.rows[i].number, i + 1);
    EXPECT_EQ(set.rows[7].cells[DOZEN_SHAFT], "300") << "the hidden arrow kept";
}

}  // namespace
