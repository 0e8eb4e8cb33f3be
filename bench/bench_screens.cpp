// Drawing costs of the main screen (beside clearing the framebuffer, its
// floor) and the shell's panels, the balance model, and the program's peak
// resident memory at the main screen.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "child.h"
#include "floor.h"
#include "state/state.h"
#include "calc/balance.h"
#include "platform/graphics.h"
#include "screens/main/main_screen.h"
#include "screens/quit/quit.h"
#include "screens/title/title.h"
#include "ui/screen_kit.h"

namespace {

void openHeadless() {
    static bool open = false;
    if (open) return;
    setenv("FLETCHWISE_VIDEO", "headless", 1);
    int driver = GR_DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    detectedDriver = static_cast<int16_t>(driver);
    detectedMode = static_cast<int16_t>(mode);
    screenMaxX = static_cast<int16_t>(getmaxx());
    screenMaxY = static_cast<int16_t>(getmaxy());
    open = graphresult() == GR_OK;
}

void BM_computeBalance(benchmark::State& state) {
    for (auto _ : state) {
        computeBalance();
        benchmark::DoNotOptimize(balanceResults);
    }
}
BENCHMARK(BM_computeBalance);

// The floor: clearing the framebuffer alone.
void BM_cleardevice(benchmark::State& state) {
    openHeadless();
    setviewport(0, 0, 639, 479, 1);
    for (auto _ : state) {
        cleardevice();
        benchmark::DoNotOptimize(screenPixel(320, 240));
    }
}
BENCHMARK(BM_cleardevice);

// x_floor: how many clears of the framebuffer the main screen takes.
void BM_drawMainScreen(benchmark::State& state) {
    openHeadless();
    floorbench::runAgainstFloor(
        state,
        [] {
            drawMainScreen();
            benchmark::DoNotOptimize(screenPixel(320, 240));
        },
        [] {
            setviewport(0, 0, 639, 479, 1);
            cleardevice();
            benchmark::DoNotOptimize(screenPixel(320, 240));
        });
}
BENCHMARK(BM_drawMainScreen);

void BM_drawTitlePanel(benchmark::State& state) {
    openHeadless();
    setviewport(0, 0, 639, 479, 1);
    for (auto _ : state) {
        drawTitlePanel();
        benchmark::DoNotOptimize(screenPixel(320, 240));
    }
}
BENCHMARK(BM_drawTitlePanel);

void BM_drawQuitPanel(benchmark::State& state) {
    openHeadless();
    drawMainScreen();
    for (auto _ : state) {
        drawQuitPanel();
        benchmark::DoNotOptimize(screenPixel(320, 240));
    }
}
BENCHMARK(BM_drawQuitPanel);

// Peak resident memory of the real program that has reached the main screen
// (its key script ends there), from the kernel's accounting of the child.
void BM_residentMemoryAtMainScreen(benchmark::State& state) {
    char scriptPath[] = "/tmp/fletchwise_bench_keysXXXXXX";
    int fd = mkstemp(scriptPath);
    if (fd < 0) {
        state.SkipWithError("no scratch file");
        return;
    }
    const char script[] = "<Space>";
    if (write(fd, script, sizeof script - 1) < 0) state.SkipWithError("write failed");
    close(fd);
    long peakKb = 0;
    ChildRun run;
    run.program = FLETCHWISE_BINARY;
    run.env = {{"FLETCHWISE_VIDEO", "headless"}, {"FLETCHWISE_KEYS", scriptPath}};
    for (auto _ : state) {
        ChildResult child = runChild(run);
        if (child.status != 2) state.SkipWithError("unexpected exit");
        peakKb = child.maxRssKb;
    }
    unlink(scriptPath);
    state.counters["peak_rss_kB"] = static_cast<double>(peakKb);
}
BENCHMARK(BM_residentMemoryAtMainScreen)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
