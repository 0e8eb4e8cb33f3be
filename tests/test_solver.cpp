// The component balance solver on its own: worked cases, edge cases and
// inputs that must not make the search run away.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calc/solver.h"
#include "state/state.h"

namespace {

// The fifteen Make values in field order.
struct Components {
    float v[MAKE_FIELD_COUNT];
};

constexpr Components WORKED = {{9, 29, 12, 1, 0.5f, 1, 18, 4, 1.5f, 1.25f, 3, 10, 0.9f, 0.6f, 0.3f}};
constexpr Components SLOW = {{10.1f, 28.14f, 24.3f, 1, 0.53f, 1, 19.1f, 4, 1.45f, 1.35f, 3.8f, 7.5f, 0.9f, 0.6f, 0.3f}};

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
void PrintTo(const SolverCase& c, std::ostream* out) {
    *out << c.name;
}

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
    ::testing::Values(SolverCase{"WorkedExample", WORKED, 21, 15.2403, 304, 29.6, 0, 5e-5},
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
        for (int i = 0; i < times; ++i) expected = static_cast<float>(static_cast<long double>(expected) + s);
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
    c.v[11] = 1000;  // nock weight
    c.v[12] = 10;    // nock length
    c.v[13] = 10;    // nock balance, 10 inches behind the shaft
    solve(c);
    EXPECT_GT(makeResults.shaftBalance, 2.0f);
    EXPECT_LE(makeSolverIterations, 150);
    EXPECT_TRUE(std::isfinite(makeResults.shaftBalance));

    // And past the front end with a heavy insert far in front.
    c = shaftOnly(1, 2);
    c.v[2] = 1000;  // insert weight
    c.v[4] = -10;   // insert balance, 10 inches in front of the shaft
    solve(c);
    EXPECT_LT(makeResults.shaftBalance, 0.0f);
    EXPECT_LE(makeSolverIterations, 150);
}

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NAN_VALUE = std::numeric_limits<float>::quiet_NaN();
constexpr float FLOAT_MAX = std::numeric_limits<float>::max();

// Inputs that could keep the search busy. Weight, length and protrusion
// follow from their sums alone; the balance from the search: a symmetric
// shaft stays in its middle, moments that compare as neither heavier (equal
// infinities, NaN) leave the candidate where it started, and an infinitely
// heavy nock pulls it to within the largest step (1 inch) of the nock.
struct RunawayCase {
    const char* name;
    Components input;
    float balance;           // NaN: the balance is NaN
    float balanceTolerance;  // 0: exactly (as floats)
    float weight, length;    // NaN: NaN
};
void PrintTo(const RunawayCase& c, std::ostream* out) {
    *out << c.name;
}

// Equal as floats: NaN only to NaN, an infinity only to itself.
void expectSameFloat(float actual, float expected, float tolerance, const char* what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << " " << actual;
    } else if (std::isinf(expected) || std::isinf(actual)) {
        EXPECT_EQ(actual, expected) << what;
    } else if (tolerance > 0) {
        EXPECT_NEAR(actual, expected, tolerance) << what;
    } else {
        EXPECT_FLOAT_EQ(actual, expected) << what;
    }
}

class SolverRunaway : public ::testing::TestWithParam<RunawayCase> {};

TEST_P(SolverRunaway, EndsWithinTheIterationLimit) {
    const RunawayCase& c = GetParam();
    solve(c.input);
    EXPECT_GE(makeSolverIterations, 1);
    EXPECT_LE(makeSolverIterations, 150);
    expectSameFloat(makeResults.shaftBalance, c.balance, c.balanceTolerance, "balance");
    expectSameFloat(makeResults.makeTotalWeight, c.weight, 0, "weight");
    expectSameFloat(makeResults.makeOverallLength, c.length, 0, "length");
    EXPECT_EQ(makeResults.insertProtrusion, 0.0f);
}

// The worked example's nock lies 0.3 inch behind its 29-inch shaft.
constexpr float WORKED_NOCK_POSITION = 29.3f;

INSTANTIATE_TEST_SUITE_P(
    Inputs, SolverRunaway,
    ::testing::Values(RunawayCase{"HugeShaft", shaftOnly(9, 99999999.0f), 5e7f, 0, 9 * 99999999.0f, 99999999.0f},
                      // 99999999 * 9 + 43 grains of parts, and 0.6 inch of nock beyond it.
                      RunawayCase{"HugeShaftWorked", with(WORKED, 2, 99999999.0f), 5e7f, 0, 900000034.0f, 99999999.6f},
                      RunawayCase{"InfiniteShaft", shaftOnly(9, INF), INF, 0, INF, INF},
                      RunawayCase{"NegativeInfiniteShaft", shaftOnly(9, -INF), -INF, 0, -INF, -INF},
                      RunawayCase{"NaNShaft", shaftOnly(9, NAN_VALUE), NAN_VALUE, 0, NAN_VALUE, NAN_VALUE},
                      RunawayCase{"InfiniteWeight", shaftOnly(INF, 29), 14.5f, 0, INF, 29},
                      RunawayCase{"NaNWeight", shaftOnly(NAN_VALUE, 29), 14.5f, 0, NAN_VALUE, 29},
                      RunawayCase{"InfiniteNock", with(WORKED, 12, INF), WORKED_NOCK_POSITION, 1.0f, INF, 29.6f},
                      RunawayCase{"NaNInsert", with(WORKED, 5, NAN_VALUE), 14.5f, 0, 304, 29.6f},
                      // Nine times the largest float overflows the weight.
                      RunawayCase{"LargestFloatShaft", shaftOnly(9, FLOAT_MAX), FLOAT_MAX / 2, 0, INF, FLOAT_MAX}),
    [](const ::testing::TestParamInfo<RunawayCase>& info) { return std::string(info.param.name); });

TEST(Solver, HugeShaftBalancesInTheMiddle) {
    // A bare shaft is symmetric whatever its length, in closed form too.
    solve(shaftOnly(9, 99999999.0f));
    EXPECT_EQ(makeSolverIterations, 1);
    EXPECT_FLOAT_EQ(makeResults.shaftBalance, 99999999.0f / 2);
}

}  // namespace
