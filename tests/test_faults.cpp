// Writes that fail half way, files that cannot be created, a printer that
// goes away, a file-size limit and FIFOs in the files' places, end to end:
// each run shows the program's message or panel, leaves the user's files as
// they were, byte for byte, and goes on reading keys until Quit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child.h"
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

// --- a file-size limit (ulimit -f, a quota, a container's) -----------------

// A library a little below the limit, so one more record crosses it.
std::string bigLibrary() {
    std::string library;
    for (int k = 1; k <= 20000; ++k) library += record("arrow " + std::to_string(k), k);
    return library;
}

struct LimitCase {
    const char* name;
    const char* script;     // after the title panel's key; ends on the main screen
    const char* message;    // on standard output
    bool printerNearLimit;  // LPT1 is a file already at the limit
    long long (*limit)(const std::string& library, const std::string& saved);
    const char* portCfg;  // null: no file
};
void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string SAVED = withCrLf(libraryRecord("Limit", DEFAULT_LIBRARY_VALUES));
constexpr long long PRINTER_LIMIT = 1 << 22;

const LimitCase LIMIT_CASES[] = {
    {"SaveCrossesIt", "f s Limit <Enter> <shot fault> <Esc>", "\n*** Cannot write file ***\n", false,
     [](const std::string& library, const std::string& saved) {
         return static_cast<long long>(library.size() + saved.size() / 2);
     },
     nullptr},
    {"DeleteRewritesOverIt", "f d 2 <Enter> <shot fault> <Esc>", "\n*** Cannot write file ***\n", false,
     [](const std::string& library, const std::string&) { return static_cast<long long>(library.size() / 2); },
     nullptr},
    // Screenshots would cross so small a limit: the message alone tells.
    {"PortCfgOverIt", "P 1 S 2 <Esc> <Esc>", "\n*** Cannot create port.cfg", false,
     [](const std::string&, const std::string&) { return 3LL; }, "LPT1\r\n"},
    {"PrintToAFileAtIt", "P 1 P <shot fault> <Space> <Esc>", nullptr, true,
     [](const std::string&, const std::string&) { return PRINTER_LIMIT; }, nullptr},
};

class FileSizeLimit : public ::testing::TestWithParam<LimitCase> {};

// The write past the limit fails instead of killing the program half way:
// the library stays byte for byte as it was, the program says it cannot
// write, and goes on to Quit.
TEST_P(FileSizeLimit, TheWriteFailsAndIsRolledBack) {
    const LimitCase& c = GetParam();
    std::string dir = makeScratchDir(std::string("faults_limit_") + c.name);
    const std::string library = bigLibrary();
    writeFile(dir + "/SAVEFWS.DTA", library);
    if (c.portCfg) writeFile(dir + "/port.cfg", c.portCfg);
    const std::string printed(PRINTER_LIMIT - 10, 'x');
    EnvList env = {{"FLETCHWISE_LPT1_STATUS", "0x90"}};
    if (c.printerNearLimit) {
        writeFile(dir + "/printer.out", printed);
        env.push_back({"FLETCHWISE_LPT1", dir + "/printer.out"});
    }
    ChildRun run = fletchwiseRun(dir, std::string("<Space> ") + c.script + " <Esc> <Esc>", env);
    run.fileSizeLimit = c.limit(library, SAVED);
    ChildResult result = runChild(run);
    EXPECT_EQ(result.signal, 0) << "killed by signal " << result.signal;
    EXPECT_EQ(result.status, 1) << result.err;
    if (c.message) {
        EXPECT_NE(result.out.find(c.message), std::string::npos) << result.out;
    }
    EXPECT_TRUE(readFile(dir + "/SAVEFWS.DTA") == library) << "the library changed";
    if (c.portCfg) {
        EXPECT_EQ(readFile(dir + "/port.cfg"), c.portCfg);
    }
    if (c.printerNearLimit) {
        Image fault = loadPng(dir + "/fault.png");
        ASSERT_TRUE(fault.valid());
        EXPECT_EQ(
            textMismatches(fault, "I/O error on your printer port", areaX(320), areaY(194), H_CENTRE, V_CENTRE, vga(4)),
            0);
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        EXPECT_NE(entry.path().filename().string().rfind(".fletchwise-", 0), 0u) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FileSizeLimit, ::testing::ValuesIn(LIMIT_CASES),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

// A first Save that cannot write its record leaves no library behind: not
// the empty file it made.
TEST(FailedFirstSave, RemovesTheFileItCreated) {
    struct Case {
        const char* name;
        const char* fault;
        long long limit;
    };
    const Case cases[] = {{"write fails half way", "write-half", -1}, {"a full disk (no byte fits)", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = makeScratchDir(std::string("faults_first_save_") + c.fault);
        ChildRun run =
            fletchwiseRun(dir, "<Space> f s First <Enter> <Esc> <Esc> <Esc>", {{"FLETCHWISE_TEST_FAULT", c.fault}});
        run.fileSizeLimit = c.limit;
        ChildResult result = runChild(run);
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_NE(result.out.find("\n*** Cannot write file ***\n"), std::string::npos) << result.out;
        EXPECT_FALSE(fileExists(dir + "/SAVEFWS.DTA"));
    }
}

// --- FIFOs where the program's files belong ---------------------------------

struct FifoCase {
    const char* name;
    const char* file;    // made a FIFO
    const char* script;  // after the title panel's key; ends on the main screen
};
void PrintTo(const FifoCase& c, std::ostream* out) {
    *out << c.name;
}

const FifoCase FIFO_CASES[] = {
    {"HelpText", "fws.hlp", "h <shot opened> <Esc>"},
    {"Library", "SAVEFWS.DTA", "f <shot opened> o 1 <Enter> <Esc> <Esc>"},
    {"BowConfig", "bow.cfg", "b <shot opened> <Esc>"},
    {"PortConfig", "port.cfg", "P 1 <shot opened> <Esc>"},
    {"DriverConfig", "fws.cfg", "P 2 <shot opened> <Esc> <Esc>"},
};

class FifoInPlace : public ::testing::TestWithParam<FifoCase> {};

// Nothing blocks on the FIFO: the command says what it says of a missing
// file, shows what it shows then, and the program goes on to Quit. The FIFO
// stays a FIFO.
TEST_P(FifoInPlace, IsTakenForAMissingFile) {
    const FifoCase& c = GetParam();
    std::string script = std::string("<Space> ") + c.script + " <Esc> <Esc>";
    std::string missingDir = makeScratchDir(std::string("faults_fifo_missing_") + c.name);
    RunResult missing = runFletchwise(missingDir, script);
    ASSERT_EQ(missing.status, 1) << missing.err;

    std::string dir = makeScratchDir(std::string("faults_fifo_") + c.name);
    ASSERT_EQ(::mkfifo((dir + "/" + c.file).c_str(), 0644), 0);
    RunResult fifo = runFletchwise(dir, script, {}, 20000);
    EXPECT_EQ(fifo.status, 1) << "the program did not go on: " << fifo.err;
    EXPECT_EQ(fifo.out, missing.out);
    Image shown = loadPng(dir + "/opened.png");
    ASSERT_TRUE(shown.valid());
    EXPECT_EQ(countDifferent(shown, loadPng(missingDir + "/opened.png")), 0);
    struct stat info;
    ASSERT_EQ(::lstat((dir + "/" + c.file).c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

INSTANTIATE_TEST_SUITE_P(Files, FifoInPlace, ::testing::ValuesIn(FIFO_CASES),
                         [](const ::testing::TestParamInfo<FifoCase>& info) { return info.param.name; });

}  // namespace
