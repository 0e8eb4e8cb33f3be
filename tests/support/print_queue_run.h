// A fixture of Base (ProgramRun or one made from it) with a private CUPS
// server of its own, started before each test and stopped by its pid after.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "child.h"
#include "private_cups.h"

template <typename Base>
struct PrintQueueFixture : Base {
    PrivateCups server;

    void SetUp() override {
        Base::SetUp();
        std::string error;
        ASSERT_TRUE(startPrivateCups(server, error)) << error;
    }
    void TearDown() override {
        stopPrivateCups(server);
        Base::TearDown();
    }
    // A queue of kind made the server's default, and in env what a run
    // needs to print LPT1 there. Wrap in ASSERT_NO_FATAL_FAILURE.
    void printToDefaultQueue(const std::string& name, QueueKind kind, EnvList& env) {
        std::string error;
        ASSERT_TRUE(addPrivateQueue(server, name, kind, error)) << error;
        ASSERT_TRUE(setPrivateDefault(server, name, error)) << error;
        env = privateCupsEnv(server);
        env.push_back({"FLETCHWISE_LPT1", "cups:"});
    }
};
