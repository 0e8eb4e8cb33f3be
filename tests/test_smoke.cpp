#include <gtest/gtest.h>

#include "app/state.h"

TEST(ProgramState, DefaultsHoldAtStart) {
    EXPECT_FLOAT_EQ(arrowSetup.focPercent, 8.0f);
    EXPECT_EQ(programFlags.currentField, 1);
    EXPECT_EQ(makeSetup.nockPlacement, 0.0f);
}
