// Drawing speed on the headless framebuffer.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>

#include "headless_screen.h"
#include "platform/screen/graphics.h"

namespace {

void BM_Cleardevice(benchmark::State& state) {
    openHeadlessScreen();
    for (auto _ : state) {
        cleardevice();
        benchmark::DoNotOptimize(screenPixel(320, 240));
    }
}
BENCHMARK(BM_Cleardevice);

void BM_FullScreenBar(benchmark::State& state) {
    openHeadlessScreen();
    setfillstyle(SOLID_FILL, 7);
    for (auto _ : state) {
        bar(0, 0, 639, 479);
        benchmark::DoNotOptimize(screenPixel(320, 240));
    }
}
BENCHMARK(BM_FullScreenBar);

// 1000 lines in all directions across a clipped drawing area.
void BM_ThousandLines(benchmark::State& state) {
    openHeadlessScreen();
    setviewport(1, 13, 638, 466, 1);
    setcolor(10);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            int a = (i * 37) % 640, b = (i * 91) % 480;
            line(a, b, 639 - b, 479 - (a % 480));
        }
        benchmark::DoNotOptimize(screenPixel(320, 240));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandLines);

// A line across the whole screen, beside lines whose end points are far
// outside it: clipped first, they cost their visible length, not their own.
void BM_Line(benchmark::State& state, int x1, int y1, int x2, int y2) {
    openHeadlessScreen();
    setviewport(0, 0, 639, 479, 1);
    setcolor(15);
    for (auto _ : state) {
        line(x1, y1, x2, y2);
        benchmark::DoNotOptimize(screenPixel(320, 240));
    }
}
BENCHMARK_CAPTURE(BM_Line, full_screen_diagonal, 0, 0, 639, 479);
BENCHMARK_CAPTURE(BM_Line, plus_minus_1e9_diagonal, -1000000000, -999999999, 1000000000, 1000000001);
BENCHMARK_CAPTURE(BM_Line, int_min_to_int_max_flat, INT_MIN, 240, INT_MAX, 241);
BENCHMARK_CAPTURE(BM_Line, int_corners_offscreen, INT_MIN, INT_MAX, INT_MAX, INT_MIN);

void BM_BitmapText40(benchmark::State& state) {
    openHeadlessScreen();
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(14);
    const char* text = "Balance position without point 14.562 in";  // 40 characters
    for (auto _ : state) {
        outtextxy(320, 240, text);
        benchmark::DoNotOptimize(screenPixel(320, 240));
    }
}
BENCHMARK(BM_BitmapText40);

}  // namespace
