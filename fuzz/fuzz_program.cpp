// Drives the real program headless with a key script made from the input
// bytes, in a scratch directory with a small library, the help file, port.cfg
// and a file printer. A run must end with status 1 (Quit) or 2 (key script
// ended); a signal, a sanitizer report or a run past the time limit is a
// finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "child.h"
#include "platform/dos/dos.h"

namespace {

// Every key the program acts on somewhere, the command letters and digits
// often; one byte picks one token.
const char* const TOKENS[] = {
    "0",       "1",       "2",     "3",      "4",     "5",      "6",      "7",       "8",      "9",      ".",
    "-",       "<Enter>", "<Esc>", "<Bksp>", "<Up>",  "<Down>", "<Left>", "<Right>", "<PgUp>", "<PgDn>", "<Tab>",
    "<Space>", "<Home>",  "<End>", "<Del>",  "<Ins>", "<F1>",   "h",      "e",       "c",      "w",      "m",
    "f",       "p",       "a",     "q",      "H",     "E",      "C",      "W",       "M",      "F",      "P",
    "A",       "Q",       "s",     "o",      "d",     "S",      "O",      "D",       "y",      "n",      "r",
    "x",       "<lt>",    "}",     "~",      "/",     "<F2>",   "<F10>",  "<Alt-X>", "z",      "b",      "B",
};
constexpr size_t TOKEN_COUNT = sizeof TOKENS / sizeof TOKENS[0];
constexpr int RUN_LIMIT_MS = 20000;

std::string scratch;
std::string helpText;

void writeFile(const std::string& path, const std::string& contents) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(contents.data(), 1, contents.size(), file);
    std::fclose(file);
}

std::string libraryRecord(const char* description, int seed) {
    std::string text = std::string(description) + "\r\n";
    for (int i = 0; i < 21; ++i) text += std::to_string((seed * 7 + i * 3) % 40) + ".25\r\n";
    return text;
}

// The directory every run starts from.
void resetScratch() {
    writeFile(scratch + "/SAVEFWS.DTA",
              libraryRecord("First arrow", 1) + libraryRecord("2nd", 2) + libraryRecord("  spaces", 3));
    writeFile(scratch + "/fws.hlp", helpText);
    writeFile(scratch + "/port.cfg", "LPT1");
    std::remove((scratch + "/fws.cfg").c_str());
    std::remove((scratch + "/bow.cfg").c_str());
    writeFile(scratch + "/lpt1.out", "");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char dir[] = "/tmp/fletchwise-fuzz-program-XXXXXX";
    if (mkdtemp(dir) == nullptr) std::abort();
    scratch = dir;
    // Without the help file the runs are not the ones meant.
    if (!dosReadFile(FLETCHWISE_SOURCE_DIR "/data/fws.hlp", false, helpText)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4000) return -1;  // keeps every run short
    resetScratch();
    std::string script;
    for (size_t i = 0; i < size; ++i) {
        script += TOKENS[data[i] % TOKEN_COUNT];
        script += ' ';
    }
    std::string keys = scratch + "/keys.txt";
    writeFile(keys, script);

    ChildRun run;
    run.program = FLETCHWISE_BINARY;
    run.dir = scratch;
    run.captureErr = true;
    run.captureLimit = 65536;
    run.timeoutMs = RUN_LIMIT_MS;
    run.env = {{"FLETCHWISE_VIDEO", "headless"},
               {"FLETCHWISE_KEYS", keys},
               {"FLETCHWISE_SHOTS", scratch},
               {"FLETCHWISE_LPT1", scratch + "/lpt1.out"},
               {"FLETCHWISE_LPT1_STATUS", "0x90"},
               {"FLETCHWISE_LPT2", "/dev/null"},
               {"FLETCHWISE_LPT3", "/dev/null"},
               {"FLETCHWISE_LPT4", "/dev/null"},
               // Sanitizer reports get their own status, apart from Quit's 1.
               {"ASAN_OPTIONS", "exitcode=99:detect_leaks=1"},
               {"UBSAN_OPTIONS", "halt_on_error=1:exitcode=99:print_stacktrace=1"}};
    ChildResult child = runChild(run);
    bool timedOut = child.timedOut;
    const std::string& err = child.err;
    int shownStatus = child.signal != 0 ? -child.signal : child.status;
    bool clean =
        !timedOut && (child.status == 1 || child.status == 2) && err.find("runtime error") == std::string::npos;
    if (!clean) {
        std::fprintf(stderr, "program run failed (%s, status %d):\n%s\n", timedOut ? "timed out" : "ended", shownStatus,
                     err.c_str());
        std::abort();
    }
    return 0;
}
