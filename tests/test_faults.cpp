// Writes that fail half way, files that cannot be created and a printer that
// goes away, end to end: each run shows the program's message or panel,
// leaves the user's files as they were, byte for byte, and goes on reading
// keys until Quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"
#include "library_fixtures.h"

namespace {

std::string record(const std::string& description, int seed) {
    return withCrLf(libraryRecord(description, countingValues(seed, ".25")));
}

const std::string LIBRARY = record("First arrow", 1) + record("Second arrow", 2) + record("Third arrow", 3);
const char LIST_MESSAGE[] = "Up & Down arrow keys     PgUp     PgDn     Esc to abort...";

struct ScreenText {
    const char* text;  // empty: the status bar shows LIST_MESSAGE
    int x, y;          // drawing-area point, centred
    int colour;
};

struct FaultCase {
    const char* name;
    const char* fault;
    bool withLibrary;
    const char* portCfg;  // null: no file
    const char* fwsCfg;
    // Ends with the fault shot taken and the main screen back; the quit
    // panel shot and the final Esc follow.
    const char* script;
    const char* message;  // expected on standard output, or null
    ScreenText shown;
    // The last console message, as the fault shot shows it over the screen
    // in light grey on blue cells.
    const char* console;
    int consoleRow;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

const FaultCase CASES[] = {
    {"SaveWriteHalf",
     "write-half",
     true,
     nullptr,
     nullptr,
     "<Space> f s Half <Enter> <shot fault> <Esc>",
     "\n*** Cannot write file ***\n",
     {"", 0, 0, 0},
     "*** Cannot write file ***",
     1},
    {"DeleteWriteHalf",
     "write-half",
     true,
     nullptr,
     nullptr,
     "<Space> f d 2 <Enter> <shot fault> <Esc>",
     "\n*** Cannot write file ***\n",
     {"", 0, 0, 0},
     "*** Cannot write file ***",
     1},
    // The list's message, the Save's, and the list's again.
    {"SaveToMissingLibrary",
     "create",
     false,
     nullptr,
     nullptr,
     "<Space> f s New <Enter> <shot fault> <Esc>",
     "\n*** Cannot open file ***\n\n*** Cannot write file ***\n\n*** Cannot open file ***\n",
     {"", 0, 0, 0},
     "*** Cannot write file ***",
     3},
    {"PortCfgNotCreated",
     "create",
     true,
     "LPT3",
     nullptr,
     "<Space> P 1 S 2 <shot fault> <Esc>",
     "\n*** Cannot create port.cfg",
     {"About to print on port LPT3", 324, 165, 14},
     "*** Cannot create port.cfg",
     1},
    // The main screen is drawn again over the message before the driver
    // panel comes back.
    {"FwsCfgNotCreated",
     "create",
     true,
     nullptr,
     "graphics bogus",
     "<Space> P 2 b <shot fault> <Esc>",
     "\n*** Cannot create fws.cfg",
     {"Configure Printer Graphics Driver", 320, 90, 14},
     nullptr,
     0},
    {"PrinterGoneDuringReport",
     "printer-gone",
     true,
     nullptr,
     nullptr,
     "<Space> P 1 P <shot fault> <Space> <Esc>",
     nullptr,
     {"I/O error on your printer port", 320, 194, 4},
     nullptr,
     0},
};

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, MessageShownFilesKeptProgramGoesOn) {
    const FaultCase& c = GetParam();
    std::string dir = makeScratchDir(std::string("faults_") + c.name);
    if (c.withLibrary) writeFile(dir + "/SAVEFWS.DTA", LIBRARY);
    if (c.portCfg) writeFile(dir + "/port.cfg", c.portCfg);
    if (c.fwsCfg) writeFile(dir + "/fws.cfg", c.fwsCfg);

    RunResult run = runFletchwise(dir, std::string(c.script) + " <Esc> <shot quit> <Esc>",
                                  {{"FLETCHWISE_TEST_FAULT", c.fault}, {"FLETCHWISE_LPT1_STATUS", "0x90"}});
    EXPECT_EQ(run.status, 1) << run.err;
    if (c.message) {
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }

    Image fault = loadPng(dir + "/fault.png");
    ASSERT_TRUE(fault.valid());
    if (c.console) {
        EXPECT_EQ(consoleTextMismatches(fault, c.console, 0, c.consoleRow, vga(1)), 0) << run.out;
    }
    if (c.shown.text[0] == '\0') {
        EXPECT_EQ(textMismatches(fault, LIST_MESSAGE, 319, 470, H_CENTRE, V_TOP, vga(4)), 0);
    } else {
        EXPECT_EQ(textMismatches(fault, c.shown.text, areaX(c.shown.x), areaY(c.shown.y), H_CENTRE, V_CENTRE,
                                 vga(c.shown.colour)),
                  0);
    }
    // Back in the command loop after the fault.
    Image quit = loadPng(dir + "/quit.png");
    ASSERT_TRUE(quit.valid());
    EXPECT_EQ(textMismatches(quit, "Press Esc to quit", areaX(320), areaY(180), H_CENTRE, V_CENTRE, vga(4)), 0);

    if (c.withLibrary) {
        EXPECT_EQ(readFile(dir + "/SAVEFWS.DTA"), LIBRARY);
    } else {
        EXPECT_FALSE(fileExists(dir + "/SAVEFWS.DTA"));
    }
    if (c.portCfg) {
        EXPECT_EQ(readFile(dir + "/port.cfg"), c.portCfg);
    }
    if (c.fwsCfg) {
        EXPECT_EQ(readFile(dir + "/fws.cfg"), c.fwsCfg);
    }
    // No half-written replacement is left beside the files.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        EXPECT_NE(entry.path().filename().string().rfind(".fletchwise-", 0), 0u) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Faults, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
