// The comparison of the solver's slice sums with the x87's loop finds a
// fault in their runs: built with one planted (ties in a rounding run taken
// up whatever the sum's last bit, or a cancelling run let past the sum's
// lowest power of two), the sums must show differences.
#include <gtest/gtest.h>

#include <cstdio>

#include "extended_comparison.h"

namespace {

TEST(PlantedSliceSumFault, IsFound) {
    const Comparison c = compareAddMultiples(100'000, 2);
    EXPECT_GT(c.differences, 0u);
    std::printf("%llu of %llu differ, the first: %s\n", static_cast<unsigned long long>(c.differences),
                static_cast<unsigned long long>(c.operations), c.firstDifference.c_str());
}

}  // namespace
