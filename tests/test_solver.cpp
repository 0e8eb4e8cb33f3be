// The component balance solver on its own: worked cases, edge cases and
// inputs that must not make the search run away.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "state/state.h"
#include "calc/solver.h"

namespace {

// The fifteen Make values in field order.
struct Components {
    float v[MAKE_FIELD_COUNT];
};

constexpr Components WORKED = {{9, 29, 12, 1, 0.5f, 1, 18, 4, 1.5f, 1.25f, 3, 10, 0.9f, 0.6f, 0.3f}};
constexpr Components SLOW = {
    {10.1f, 28.14f, 24.3f, 1, 0.53f, 1, 19.1f, 4, 1.45f, 1.35f, 3.8f, 7.5f, 0.9f, 0.6f, 0.3f}};

Components with(Components c, int field, float value) {
    c.v[field - 1] = value;
    return c;
}

Components shaftOnly(float weightPerInch, float length) {
    Components c{};
    c.v[0] = weightPerInch;
    c.v[1] = length;
    return c;
}

void solve(const Components& c) {
    for (int k = 1; k <= MAKE_FIELD_COUNT; ++k) makeField(makeSetup, k) = c.v[k - 1];
    makeSolverIterations = -1;
    solveMakeBalance();
}

struct SolverCase {
    const char* name;
    Components input;
    int iterations;  // 0: not checked
    double balance, weight, length, protrusion;
    double tolerance;
};
void PrintTo(const SolverCase& c, std::ostream* out) { *out << c.name; }

class SolverTable : public ::testing::TestWithParam<SolverCase> {};

TEST_P(SolverTable, GivesTheKnownResults) {
    const SolverCase& c = GetParam();
    solve(c.input);
    if (c.iterations > 0) {
        EXPECT_EQ(makeSolverIterations, c.iterations);
    }
    EXPECT_NEAR(makeResults.shaftBalance, c.balance, c.tolerance);
    EXPECT_NEAR(makeResults.makeTotalWeight, c.weight, c.tolerance);
    EXPECT_NEAR(makeResults.makeOverallLength, c.length, c.tolerance);
    EXPECT_NEAR(makeResults.insertProtrusion, c.protrusion, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolverTable,
    ::testing::Values(
        SolverCase{"WorkedExample", WORKED, 21, 15.2403, 304, 29.6, 0, 5e-5},
        SolverCase{"LongerInsert", with(WORKED, 4, 1.25f), 21, 15.2403, 304, 29.85, 0.25, 5e-5},
        SolverCase{"ShaftOnly29", shaftOnly(9, 29), 1, 14.5, 261, 29, 0, 1e-6},
        SolverCase{"ShaftOnly2901", shaftOnly(9, 29.01f), 1, 14.505, 261.09, 29.01, 0, 1e-4},
        SolverCase{"NeverSettles", SLOW, 150, 14.1804, 338.914, 28.74, 0, 5e-4},
        SolverCase{"AllZero", Components{}, 1, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<SolverCase>& info) { return std::string(info.param.name); });

TEST(Solver, WorkedExampleLandsOnTheExactStepSum) {
    // One step of 0.125, five of 0.0625, nine of 0.0312, one of 0.02 and four
    // of 0.0005, each rounded to a float on the way.
    solve(WORKED);
    float expected = 14.5f;
    auto step = [&](double s, int times) {
        for (int i = 0; i < times; ++i)
            expected = static_cast<float>(static_cast<long double>(expected) + s);
    };
    step(0.125, 1);
    step(0.0625, 5);
    step(0.0312, 9);
    step(0.02, 1);
    step(0.0005, 4);
    EXPECT_EQ(makeResults.shaftBalance, expected);
}

TEST(Solver, FletchingLengthHasNoInfluence) {
    solve(WORKED);
    MakeResults base = makeResults;
    for (float length : {0.0f, 2.0f, 100.0f, -7.0f}) {
        solve(with(WORKED, 8, length));
        EXPECT_EQ(makeResults.shaftBalance, base.shaftBalance) << length;
        EXPECT_EQ(makeResults.makeTotalWeight, base.makeTotalWeight) << length;
        EXPECT_EQ(makeResults.makeOverallLength, base.makeOverallLength) << length;
        EXPECT_EQ(makeResults.insertProtrusion, base.insertProtrusion) << length;
    }
}

TEST(Solver, CandidateBeyondTheShaftEndGivesThatSideNoSlices) {
    // A heavy nock far behind a short shaft pulls the candidate past the rear
    // end; the rear side then has no slices but the search goes on moving.
    Components c = shaftOnly(1, 2);
    c.v[11] = 1000;   // nock weight
    c.v[12] = 10;     // nock length
    c.v[13] = 10;     // nock balance, 10 inches behind the shaft
    solve(c);
    EXPECT_GT(makeResults.shaftBalance, 2.0f);
    EXPECT_LE(makeSolverIterations, 150);
    EXPECT_TRUE(std::isfinite(makeResults.shaftBalance));

    // And past the front end with a heavy insert far in front.
    c = shaftOnly(1, 2);
    c.v[2] = 1000;   // insert weight
    c.v[4] = -10;    // insert balance, 10 inches in front of the shaft
    solve(c);
    EXPECT_LT(makeResults.shaftBalance, 0.0f);
    EXPECT_LE(makeSolverIterations, 150);
}

struct RunawayCase {
    const char* name;
    Components input;
};
void PrintTo(const RunawayCase& c, std::ostream* out) { *out << c.name; }

class SolverRunaway : public ::testing::TestWithParam<RunawayCase> {};

TEST_P(SolverRunaway, EndsWithinTheIterationLimit) {
    solve(GetParam().input);
    EXPECT_GE(makeSolverIterations, 1);
    EXPECT_LE(makeSolverIterations, 150);
}

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NAN_VALUE = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Inputs, SolverRunaway,
    ::testing::Values(RunawayCase{"HugeShaft", shaftOnly(9, 99999999.0f)},
                      RunawayCase{"HugeShaftWorked", with(WORKED, 2, 99999999.0f)},
                      RunawayCase{"InfiniteShaft", shaftOnly(9, INF)},
                      RunawayCase{"NegativeInfiniteShaft", shaftOnly(9, -INF)},
                      RunawayCase{"NaNShaft", shaftOnly(9, NAN_VALUE)},
                      RunawayCase{"InfiniteWeight", shaftOnly(INF, 29)},
                      RunawayCase{"NaNWeight", shaftOnly(NAN_VALUE, 29)},
                      RunawayCase{"InfiniteNock", with(WORKED, 12, INF)},
                      RunawayCase{"NaNInsert", with(WORKED, 5, NAN_VALUE)},
                      RunawayCase{"LargestFloatShaft",
                                  shaftOnly(9, std::numeric_limits<float>::max())}),
    [](const ::testing::TestParamInfo<RunawayCase>& info) { return std::string(info.param.name); });

TEST(Solver, HugeShaftBalancesInTheMiddle) {
    // A bare shaft is symmetric whatever its length, in closed form too.
    solve(shaftOnly(9, 99999999.0f));
    EXPECT_EQ(makeSolverIterations, 1);
    EXPECT_FLOAT_EQ(makeResults.shaftBalance, 99999999.0f / 2);
}

}  // namespace
