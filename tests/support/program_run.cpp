#include "program_run.h"

void ProgramRun::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    dir = makeScratchDir(name);
}

RunResult ProgramRun::run(const std::string& script, const EnvList& env, int timeoutMs) {
    result = runFletchwise(dir, script, env, timeoutMs);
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

void ProgramRun::put(const std::string& name, const std::string& contents) {
    writeFile(dir + "/" + name, contents);
}

std::string ProgramRun::file(const std::string& name) {
    return readFile(dir + "/" + name);
}
