// Printing: the time from P to the job's acceptance by a private CUPS server
// (the ready test of the four ports, then the job), for both printouts, and
// the text printout to a file for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "headless_screen.h"
#include "platform/dos/command.h"
#include "platform/dos/dos.h"
#include "platform/print/screen_print.h"
#include "platform/screen/graphics.h"
#include "printout/print_panels.h"
#include "private_cups.h"
#include "screens/print/print_copy.h"
#include "screens/print/text_report.h"
#include "state/state.h"

namespace {

// One server for the whole run, its default queue printing to /dev/null.
struct Server {
    PrivateCups cups;
    std::string error;
    bool up = false;
    Server() {
        up = startPrivateCups(cups, error) && addPrivateQueue(cups, "null", QUEUE_NULL, error) &&
             setPrivateDefault(cups, "null", error);
        for (const auto& [name, value] : privateCupsEnv(cups)) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~Server() { stopPrivateCups(cups); }
};

// The port keeps a ready answer for a moment; each measured printout starts
// after it has lapsed, as a key press after a panel would.
void letReadyAnswerLapse(benchmark::State& state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    state.ResumeTiming();
}

bool usePrintQueue(benchmark::State& state) {
    static Server server;
    if (!server.up) {
        state.SkipWithError(("no private CUPS server: " + server.error).c_str());
        return false;
    }
    for (int n = 1; n <= 4; ++n) {
        unsetenv(("FLETCHWISE_LPT" + std::to_string(n)).c_str());
        unsetenv(("FLETCHWISE_LPT" + std::to_string(n) + "_STATUS").c_str());
    }
    return true;
}

// What P does in the confirmation panel: the ready test, then the report.
bool printTextReport() {
    if (!printerReady()) return false;
    DosFile* printer = dosOpen("LPT1", "w");
    if (printer == nullptr) return false;
    dosSetPrintTitle(printer, printJobTitle("report").c_str());
    bool sent = writeTextReport(printer);
    return dosClose(printer) && sent;
}

void BM_TextPrintoutToPrintQueue(benchmark::State& state) {
    if (!usePrintQueue(state)) return;
    for (auto _ : state) {
        letReadyAnswerLapse(state);
        if (!printTextReport()) state.SkipWithError("the job was not accepted");
    }
}
BENCHMARK(BM_TextPrintoutToPrintQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_GraphicPrintoutToPrintQueue(benchmark::State& state) {
    if (!usePrintQueue(state)) return;
    openHeadlessScreen();
    resetScreenPrintService();
    dosRunCommand("graphics");
    dosRunCommand("graphics laserjet /r");
    for (auto _ : state) {
        letReadyAnswerLapse(state);
        if (!printerReady()) state.SkipWithError("the queue is not ready");
        drawPrintCopy();
        if (!biosPrintScreen()) state.SkipWithError("the job was not accepted");
    }
}
BENCHMARK(BM_GraphicPrintoutToPrintQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_TextPrintoutToFile(benchmark::State& state) {
    std::string path = "/tmp/fletchwise-bench-report.out";
    for (int n = 1; n <= 4; ++n) setenv(("FLETCHWISE_LPT" + std::to_string(n)).c_str(), path.c_str(), 1);
    for (auto _ : state) {
        std::remove(path.c_str());
        if (!printTextReport()) state.SkipWithError("the report was not written");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_TextPrintoutToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
