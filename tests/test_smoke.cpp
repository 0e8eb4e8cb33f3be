// A run starts from the built-in set-up and touches no file of its own at
// start or exit, whatever the current directory holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "e2e.h"
#include "library_fixtures.h"
#include "screen_checks.h"

// Plants a library, a port setting and a printer setting, runs the program once, then checks the
// six figures in its screenshot and that the directory holds the same bytes and no stray file.
TEST(ProgramState, DefaultsHoldAtStartWithSavedFilesPresent) {
    std::string dir = makeScratchDir("smoke_start");
    const std::string library = withCrLf(libraryRecord("Saved arrow", countingValues(2)));
    const std::string port = "LPT2";
    const std::string printer = "graphics laserjet /r\r\n";
    writeFile(dir + "/SAVEFWS.DTA", library);
    writeFile(dir + "/port.cfg", port);
    writeFile(dir + "/fws.cfg", printer);

    RunResult r = runFletchwise(dir, "<Space> <shot main> <Esc> <Esc>");
    // Two quit keys in a row end the run with 1; a script that merely ran out would give 2.
    EXPECT_EQ(r.status, 1);
    Image main = loadPng(dir + "/main.png");
    ASSERT_TRUE(main.valid());
    const char* const defaults[6] = {"8.0%", "14.562", "27.450", "394.00 g", "0.875", "0.125"};
    // Fields count from 1 but the array from 0: field 4 is checked against defaults[3], "394.00
    // g".
    for (int field = 1; field <= 6; ++field)
        EXPECT_EQ(fieldFigureMismatches(main, field, defaults[field - 1]), 0) << "field " << field;

    EXPECT_EQ(readFile(dir + "/SAVEFWS.DTA"), library);
    EXPECT_EQ(readFile(dir + "/port.cfg"), port);
    EXPECT_EQ(readFile(dir + "/fws.cfg"), printer);
    // Directory iteration has no fixed order, so the names go into a sorted set; keys.txt and
    // main.png come from the scripted run itself.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"SAVEFWS.DTA", "fws.cfg", "keys.txt", "main.png", "port.cfg"}));
}
