// Drawing costs of the main screen (beside clearing the framebuffer, its
// floor) and the shell's panels, and the balance model.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/commands.h"
#include "calc/balance.h"
#include "floor.h"
#include "headless_screen.h"
#include "platform/screen/graphics.h"
#include "screens/main/main_screen.h"
#include "screens/quit/quit.h"
#include "screens/title/title.h"
#include "state/state.h"

namespace {

void BM_computeBalance(benchmark::State& state) {
    for (auto _ : state) {
        computeBalance();
        benchmark::DoNotOptimize(balanceResults);
    }
}
BENCHMARK(BM_computeBalance);

// The floor: clearing the framebuffer alone.
void BM_cleardevice(benchmark::State& state) {
    openHeadlessScreen();
    setviewport(0, 0, 639, 479, 1);
    for (auto _ : state) {
        cleardevice();
        benchmark::DoNotOptimize(screenPixel(320, 240));
    }
}
BENCHMARK(BM_cleardevice);

// x_floor: how many clears of the framebuffer the main screen takes.
void BM_drawMainScreen(benchmark::State& state) {
    openHeadlessScreen();
    // The menu bar's words, as start-up gives them.
    useMainCommands();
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

// The main screen over another command's screen (a clear stands for it):
// the whole kept layer goes back. x_floor counts the clear too.
void BM_drawMainScreenOverAnotherScreen(benchmark::State& state) {
    openHeadlessScreen();
    floorbench::runAgainstFloor(
        state,
        [] {
            setviewport(0, 0, 639, 479, 1);
            cleardevice();
            drawMainScreen();
            benchmark::DoNotOptimize(screenPixel(320, 240));
        },
        [] {
            setviewport(0, 0, 639, 479, 1);
            cleardevice();
            benchmark::DoNotOptimize(screenPixel(320, 240));
        });
}
BENCHMARK(BM_drawMainScreenOverAnotherScreen);

// The main screen after an edit of the point's length: the figures that
// depend on it change, each draw.
void BM_drawMainScreenNewValue(benchmark::State& state) {
    openHeadlessScreen();
    const float original = arrowSetup.pointLength;
    int draws = 0;
    floorbench::runAgainstFloor(
        state,
        [&draws] {
            arrowSetup.pointLength = ++draws % 2 == 0 ? 0.875f : 1.0f;
            drawMainScreen();
            benchmark::DoNotOptimize(screenPixel(320, 240));
        },
        [] {
            setviewport(0, 0, 639, 479, 1);
            cleardevice();
            benchmark::DoNotOptimize(screenPixel(320, 240));
        });
    arrowSetup.pointLength = original;
}
BENCHMARK(BM_drawMainScreenNewValue);

void BM_drawTitlePanel(benchmark::State& state) {
    openHeadlessScreen();
    setviewport(0, 0, 639, 479, 1);
    for (auto _ : state) {
        drawTitlePanel();
        benchmark::DoNotOptimize(screenPixel(320, 240));
    }
}
BENCHMARK(BM_drawTitlePanel);

void BM_drawQuitPanel(benchmark::State& state) {
    openHeadlessScreen();
    useMainCommands();
    drawMainScreen();
    for (auto _ : state) {
        drawQuitPanel();
        benchmark::DoNotOptimize(screenPixel(320, 240));
    }
}
BENCHMARK(BM_drawQuitPanel);

}  // namespace
