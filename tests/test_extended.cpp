// The program's extended precision bit for bit against the x87's long
// double: ten million operations of each kind on operands drawn to reach
// every corner of the format, and every float widened and narrowed back.
#include <gtest/gtest.h>

#include <string>

#include "calc/extended.h"
#include "extended_comparison.h"

namespace {

// Fewer in the slow builds (sanitizers, no optimisation): what they look
// for shows without the whole count.
#ifdef FLETCHWISE_SLOW_BUILD
constexpr uint64_t SCALE = 32;
#else
constexpr uint64_t SCALE = 1;
#endif
constexpr uint64_t OPERATIONS = 10'000'000 / SCALE;

void expectNoDifference(const Comparison& c, uint64_t operations) {
    EXPECT_EQ(c.operations, operations);
    EXPECT_EQ(c.differences, 0u) << "first: " << c.firstDifference;
}

struct OperationCase {
    const char* name;
    Operation operation;
};
void PrintTo(const OperationCase& c, std::ostream* out) {
    *out << c.name;
}

class ExtendedMatchesX87 : public ::testing::TestWithParam<OperationCase> {};

TEST_P(ExtendedMatchesX87, OnTenMillionOperands) {
    expectNoDifference(compareOperation(GetParam().operation, OPERATIONS, 1), OPERATIONS);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ExtendedMatchesX87,
    ::testing::Values(OperationCase{"Add", Operation::ADD}, OperationCase{"Subtract", Operation::SUBTRACT},
                      OperationCase{"Multiply", Operation::MULTIPLY}, OperationCase{"Divide", Operation::DIVIDE},
                      OperationCase{"Compare", Operation::COMPARE}, OperationCase{"Floor", Operation::FLOOR},
                      OperationCase{"ToFloat", Operation::TO_FLOAT},
                      OperationCase{"FromDouble", Operation::FROM_DOUBLE},
                      OperationCase{"FromInt", Operation::FROM_INT}, OperationCase{"ToInt", Operation::TO_INT}),
    [](const ::testing::TestParamInfo<OperationCase>& info) { return std::string(info.param.name); });

// Each of these is up to 32767 additions, as many as a side of a shaft has
// slices.
TEST(ExtendedMatchesX87, AddingMultiplesOneByOne) {
    const uint64_t sums = 100'000 / SCALE;
    expectNoDifference(compareAddMultiples(sums, 1), sums);
}

#if defined(FLETCHWISE_EXTENDED_WIDE_PRODUCT)
// The divide's reciprocal is the exact word for divisors at both ends of
// each of its table's steps and between, as the compiler's 128-bit divide
// gives it.
TEST(ExtendedDivide, ReciprocalIsExactOnEveryTableStep) {
    using extended::detail::Uint128;
    uint64_t wrong = 0;
    std::string first;
    auto check = [&](uint64_t divisor) {
        const uint64_t expected = static_cast<uint64_t>(~Uint128{0} / divisor);
        const uint64_t actual = extended::detail::reciprocalOf(divisor);
        if (expected != actual && wrong++ == 0) first = std::to_string(divisor);
    };
    uint64_t state = 1;
    for (uint64_t step = 256; step < 512; ++step) {
        const uint64_t lowest = step << 55;
        const uint64_t highest = lowest | ((1ull << 55) - 1);
        for (uint64_t k = 0; k < 64; ++k) {
            check(lowest + k);
            check(highest - k);
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            check(lowest | (state >> 9));
            check(lowest | ((state >> 9) & ~((1ull << (k % 55)) - 1)));
        }
    }
    EXPECT_EQ(wrong, 0u) << "first: " << first;
}
#endif

// All 2^32 float bit patterns in sixteen parts that run side by side.
constexpr int FLOAT_PARTS = 16;
constexpr uint64_t FLOATS_A_PART = (uint64_t{1} << 32) / FLOAT_PARTS;

class EveryFloat : public ::testing::TestWithParam<int> {};

TEST_P(EveryFloat, WidensAndNarrowsBackAsTheX87) {
    const uint64_t first = static_cast<uint64_t>(GetParam()) * FLOATS_A_PART;
    // The slow builds take every few hundredth float.
    const uint64_t stride = SCALE == 1 ? 1 : SCALE * 8 + 1;
    expectNoDifference(compareFloats(first, FLOATS_A_PART, stride), (FLOATS_A_PART + stride - 1) / stride);
}

INSTANTIATE_TEST_SUITE_P(Parts, EveryFloat, ::testing::Range(0, FLOAT_PARTS));

}  // namespace
