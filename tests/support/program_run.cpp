/*
 * Gives each test its own folder and, for ProgramRun, runs the program in it. ScratchFolder::SetUp
 * must come first in a derived fixture, as it sets dir, which the file helpers, the runs and shot
 * all build on. Folder contents stay after the test, since TearDown only resets the DOS fault.
 */
#include "program_run.h"

#include <unistd.h>

#include "platform/dos/dos_io.h"

void ScratchFolder::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised tests have slashes in their names, which would make nested folders:
    // Sizes/Print and Draws/0 become Sizes_Print_Draws_0.
    for (char& c : name)
        if (c == '/') c = '_';
    dir = makeScratchDir(name);
    setDosFault(DOS_FAULT_NONE);
}

void ScratchFolder::TearDown() {
    setDosFault(DOS_FAULT_NONE);
}

void ScratchFolder::put(const std::string& name, const std::string& contents) {
    writeFile(dir + "/" + name, contents);
}

std::string ScratchFolder::file(const std::string& name) {
    return readFile(dir + "/" + name);
}

std::string ScratchFolder::fileOrNone(const std::string& name) {
    return fileExists(dir + "/" + name) ? file(name) : std::string("(none)");
}

void InScratchFolder::SetUp() {
    ScratchFolder::SetUp();
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    // Must be noted before the chdir, as TearDown returns here.
    previousDir = here;
    ASSERT_EQ(chdir(dir.c_str()), 0);
}

void InScratchFolder::TearDown() {
    ASSERT_EQ(chdir(previousDir.c_str()), 0);
    ScratchFolder::TearDown();
}

RunResult ProgramRun::run(const std::string& script, const EnvList& env, int timeoutMs) {
    result = runFletchwise(dir, script, env, timeoutMs);
    return result;
}

RunResult ProgramRun::runQuitting(const std::string& script, const EnvList& env, int timeoutMs) {
    run(script, env, timeoutMs);
    // EXPECT lets the test go on after a wrong status, so the result is still returned.
    EXPECT_EQ(result.status, 1) << result.err;
    return result;
}

void ProgramRun::runToQuit(const std::string& script, const EnvList& env, int timeoutMs) {
    run("<Space> " + script + " <Esc> <Esc>", env, timeoutMs);
    EXPECT_EQ(result.status, 1) << result.err;
}

Image ProgramRun::shot(const std::string& name) {
    Image image = loadPng(dir + "/" + name + ".png");
    EXPECT_TRUE(image.valid()) << name;
    return image;
}
