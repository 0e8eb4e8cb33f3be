// The bit-for-bit comparison with the x87 finds a rounding fault: built with
// one planted in Extended (ties rounded away from zero, or the bits below
// the first dropped one ignored), every operation that rounds must show
// differences.
#include <gtest/gtest.h>

#include <string>

#include "extended_comparison.h"

namespace {

struct OperationCase {
    const char* name;
    Operation operation;
};
void PrintTo(const OperationCase& c, std::ostream* out) {
    *out << c.name;
}

class PlantedFault : public ::testing::TestWithParam<OperationCase> {};

TEST_P(PlantedFault, IsFound) {
    const Comparison c = compareOperation(GetParam().operation, 1'000'000, 2);
    EXPECT_GT(c.differences, 0u);
    std::printf("%llu of %llu differ, the first: %s\n", static_cast<unsigned long long>(c.differences),
                static_cast<unsigned long long>(c.operations), c.firstDifference.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, PlantedFault,
    ::testing::Values(OperationCase{"Add", Operation::ADD}, OperationCase{"Subtract", Operation::SUBTRACT},
                      OperationCase{"Multiply", Operation::MULTIPLY}, OperationCase{"Divide", Operation::DIVIDE},
                      OperationCase{"ToFloat", Operation::TO_FLOAT}),
    [](const ::testing::TestParamInfo<OperationCase>& info) { return std::string(info.param.name); });

}  // namespace
