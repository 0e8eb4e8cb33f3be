// Fixtures with a scratch folder of the test's own, named after it and made
// fresh before it starts: tests that run the real program there, and
// in-process tests that work in it as their current directory. Either way
// the DOS layer's test switch is off at the start and at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "child.h"
#include "e2e.h"

struct ScratchFolder : ::testing::Test {
    std::string dir;  // the test's scratch folder

    void SetUp() override;
    void TearDown() override;
    // A file of the scratch folder.
    void put(const std::string& name, const std::string& contents);
    std::string file(const std::string& name);
    // The same, or "(none)" when it is not there.
    std::string fileOrNone(const std::string& name);
};

// In-process: the scratch folder is the current directory during the test.
struct InScratchFolder : ScratchFolder {
    void SetUp() override;
    void TearDown() override;

private:
    std::string previousDir;
};

// Runs of the headless binary in the scratch folder with key scripts, and
// the screenshots they write.
struct ProgramRun : ScratchFolder {
    RunResult result;  // the last run's

    // Runs the script as it is.
    RunResult run(const std::string& script, const EnvList& env = {}, int timeoutMs = 60000);
    // The same, and the program must end with status 1, as a quit from the
    // main screen ends it.
    RunResult runQuitting(const std::string& script, const EnvList& env = {}, int timeoutMs = 60000);
    // Runs the script after the title panel's key; it ends on the main
    // screen, where two Esc quit, and the program must end with status 1.
    void runToQuit(const std::string& script, const EnvList& env = {}, int timeoutMs = 60000);
    // A screenshot of the last run, which must be there.
    Image shot(const std::string& name);
};
