// The balance model against hand-worked set-ups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "calc/balance.h"
#include "calc/weight.h"
#include "state/state.h"

namespace {

struct BalanceCase {
    const char* name;
    ArrowSetup setup;
    BalanceResults expected;  // worked by hand
};
void PrintTo(const BalanceCase& c, std::ostream* out) {
    *out << c.name;
}

ArrowSetup makeSetupOf(float foc, float balance, float length, float weight, float pointBalance, float pointLength) {
    ArrowSetup s;
    s.focPercent = foc;
    s.balanceWithoutPoint = balance;
    s.lengthWithoutPoint = length;
    s.weightWithoutPoint = weight;
    s.pointBalance = pointBalance;
    s.pointLength = pointLength;
    return s;
}

// Fields: totalLength, focDistance, halfLength, centreToBalance, pointLeverArm,
// idealPointWeight, focBalancePosition.
const BalanceCase CASES[] = {
    {"defaults", ArrowSetup{}, {28.325f, 2.266f, 14.1625f, 1.275f, 11.1465f, 125.16519f, 11.0215f}},
    // No front of centre wanted: the F.O.C. position is the centre.
    {"focPercentZero",
     makeSetupOf(0, 14.5625f, 27.45f, 394, 0.125f, 0.875f),
     {28.325f, 0.0f, 14.1625f, 1.275f, 13.4125f, 37.45385f, 13.2875f}},
    // Without a point the centre is that of the arrow without point.
    {"pointLengthZero",
     makeSetupOf(8, 14.5625f, 27.45f, 394, 0.125f, 0),
     {27.45f, 2.196f, 13.725f, 0.8375f, 11.654f, 102.55696f, 11.529f}},
    // Balance already in front of the F.O.C. position: a negative weight.
    {"balanceInFront",
     makeSetupOf(8, 8, 27.45f, 394, 0.125f, 0.875f),
     {28.325f, 2.266f, 14.1625f, -5.2875f, 11.1465f, -106.80223f, 11.0215f}},
};

class BalanceTable : public ::testing::TestWithParam<BalanceCase> {};

void expectClose(float actual, float expected, const char* what) {
    EXPECT_NEAR(actual, expected, 2e-5 * std::fmax(1.0, std::fabs(expected))) << what;
}

TEST_P(BalanceTable, MatchesHandWorkedResults) {
    const BalanceCase& c = GetParam();
    arrowSetup = c.setup;
    computeBalance();
    const BalanceResults& r = balanceResults;
    expectClose(r.totalLength, c.expected.totalLength, "totalLength");
    expectClose(r.focDistance, c.expected.focDistance, "focDistance");
    expectClose(r.halfLength, c.expected.halfLength, "halfLength");
    expectClose(r.centreToBalance, c.expected.centreToBalance, "centreToBalance");
    expectClose(r.pointLeverArm, c.expected.pointLeverArm, "pointLeverArm");
    expectClose(r.idealPointWeight, c.expected.idealPointWeight, "idealPointWeight");
    expectClose(r.focBalancePosition, c.expected.focBalancePosition, "focBalancePosition");
    arrowSetup = ArrowSetup{};
}

INSTANTIATE_TEST_SUITE_P(SetUps, BalanceTable, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

std::string format3(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
    return text;
}

TEST(Balance, DefaultsShowAsOnTheMainScreen) {
    arrowSetup = ArrowSetup{};
    computeBalance();
    EXPECT_EQ(format3(balanceResults.totalLength), "28.325");
    EXPECT_EQ(format3(balanceResults.halfLength), "14.163");
    EXPECT_EQ(format3(balanceResults.focBalancePosition), "11.022");
    EXPECT_EQ(format3(balanceResults.pointLeverArm), "11.147");
    char grains[32];
    std::snprintf(grains, sizeof grains, "%.0f", static_cast<double>(balanceResults.idealPointWeight));
    EXPECT_STREQ(grains, "125");
}

// Each stored step is rounded to a float and later steps read the rounded
// value; here that moves the third decimal of two figures.
TEST(Balance, StepsReadTheRoundedStoredValues) {
    arrowSetup = makeSetupOf(7, 11.67f, 29.52f, 541.4f, 0.896f, 0.33f);
    computeBalance();
    EXPECT_EQ(balanceResults.pointLeverArm, 13.4015007f);
    EXPECT_EQ(balanceResults.focBalancePosition, 12.5055008f);
    EXPECT_EQ(format3(balanceResults.pointLeverArm), "13.402");
    EXPECT_EQ(format3(balanceResults.focBalancePosition), "12.506");

    // The same formulas in one go, rounded only at the end.
    using Wide = long double;
    const ArrowSetup& a = arrowSetup;
    Wide total = Wide(a.lengthWithoutPoint) + a.pointLength;
    Wide foc = total * a.focPercent / 100;
    Wide centre = Wide(a.balanceWithoutPoint) - (total / 2 - a.pointLength);
    Wide lever = Wide(a.balanceWithoutPoint) - (foc + centre) + a.pointBalance;
    float leverInOneGo = static_cast<float>(lever);
    float positionInOneGo = static_cast<float>(lever - a.pointBalance);
    EXPECT_EQ(leverInOneGo, 13.4014997f);
    EXPECT_EQ(positionInOneGo, 12.5054998f);
    EXPECT_EQ(format3(positionInOneGo), "12.505");
    // The model must not work in one go: its figure is the stepwise one.
    EXPECT_NE(balanceResults.focBalancePosition, positionInOneGo);
    arrowSetup = ArrowSetup{};
}

TEST(Balance, ZeroLeverArmGivesNonFiniteWeight) {
    // No length and no point: the lever arm is zero.
    arrowSetup = makeSetupOf(8, 14.5625f, 0, 394, 0, 0);
    computeBalance();
    EXPECT_EQ(balanceResults.pointLeverArm, 0.0f);
    EXPECT_TRUE(std::isinf(balanceResults.idealPointWeight));
    EXPECT_GT(balanceResults.idealPointWeight, 0.0f);

    arrowSetup = makeSetupOf(8, 0, 0, 394, 0, 0);
    computeBalance();
    EXPECT_TRUE(std::isnan(balanceResults.idealPointWeight));
    EXPECT_EQ(balanceResults.focBalancePosition, 0.0f);
    arrowSetup = ArrowSetup{};
}

TEST(Balance, ResultsKeepOldValuesUntilRecomputed) {
    arrowSetup = ArrowSetup{};
    computeBalance();
    arrowSetup.lengthWithoutPoint = 30.0f;
    EXPECT_FLOAT_EQ(balanceResults.totalLength, 28.325f);
    computeBalance();
    EXPECT_FLOAT_EQ(balanceResults.totalLength, 30.875f);
    arrowSetup = ArrowSetup{};
}

}  // namespace

// The weight without point by moments about the balance with the point in.
TEST(WeightWithoutPoint, BalancesTheMomentsAndKeepsNonFiniteResults) {
    EXPECT_FLOAT_EQ(weightWithoutPoint(100, 14.0f, 12.0f, 0.5f), 625.0f);  // 12.5 * 100 / 2
    EXPECT_NEAR(weightWithoutPoint(125, 15.25f, 13.5f, 0.125f), 13.625 * 125 / 1.75, 1e-3);
    // The same balance with and without the point: no finite weight.
    EXPECT_TRUE(std::isinf(weightWithoutPoint(100, 12, 12, 0.5f)));
    EXPECT_TRUE(std::isnan(weightWithoutPoint(0, 12, 12, 0.5f)));
    // The point moving the balance backwards gives a negative weight.
    EXPECT_LT(weightWithoutPoint(100, 12, 14, 0.5f), 0.0f);
}
