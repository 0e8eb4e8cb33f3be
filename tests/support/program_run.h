// The fixture of tests that run the real program: a scratch folder of the
// test's own (named after it, made fresh before it starts), runs of the
// headless binary there with key scripts, and the screenshots they write.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "child.h"
#include "e2e.h"

struct ProgramRun : ::testing::Test {
    std::string dir;   // the test's scratch folder
    RunResult result;  // the last run's

    void SetUp() override;

    // Runs the script as it is.
    RunResult run(const std::string& script, const EnvList& env = {}, int timeoutMs = 60000);
    // Runs the script after the title panel's key; it ends on the main
    // screen, where two Esc quit, and the program must end with status 1.
    void runToQuit(const std::string& script, const EnvList& env = {}, int timeoutMs = 60000);
    // A screenshot of the last run, which must be there.
    Image shot(const std::string& name);
    // A file of the scratch folder.
    void put(const std::string& name, const std::string& contents);
    std::string file(const std::string& name);
};
