// A full set of 24 arrows, every value typed: its figures, the pairing, the
// whole printout's text, DOZENS.DTA's text written and read back, and the
// screen drawn from scratch (the file read once, in a scratch folder).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calc/dozen.h"
#include "headless_screen.h"
#include "library/dozen_file.h"
#include "platform/screen/graphics.h"
#include "screens/dozen/dozen_screen.h"
#include "screens/dozen/dozen_text.h"

namespace {

std::string figure(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Shafts and points of a few tenths either way, every arrow spined and
// balanced: no figure left out.
DozenSet fullSet() {
    DozenSet set = newDozenSet("Twenty-four target arrows");
    set.arrows = "24";
    for (int i = 0; i < DOZEN_MAX_ARROWS; ++i) {
        DozenRow& row = set.rows[i];
        row.cells[DOZEN_SHAFT] = figure(400.0 + 0.1 * ((i * 7) % 11 - 5), 1);
        row.cells[DOZEN_POINT] = figure(100.0 + 0.1 * ((i * 5) % 9 - 4), 1);
        row.cells[DOZEN_SPINE] = figure(0.5 + 0.002 * ((i * 3) % 7 - 3), 3);
        row.cells[DOZEN_BALANCE] = figure(11.0 + 0.01 * ((i * 11) % 13 - 6), 2);
    }
    return set;
}

BowSetup measuredBow() {
    BowSetup bow;
    bow.measuredSpeed = 280;
    return bow;
}

void BM_dozenFigures24(benchmark::State& state) {
    const DozenSet set = fullSet();
    const ArrowSetup arrow;
    const BowSetup bow = measuredBow();
    for (auto _ : state) {
        DozenFigures f = dozenFigures(set, arrow, bow, 125.0);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_dozenFigures24);

void BM_dozenPairing24(benchmark::State& state) {
    const DozenFigures f = dozenFigures(fullSet(), ArrowSetup{}, measuredBow(), 125.0);
    for (auto _ : state) {
        Pairing p = pairDozen(f);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_dozenPairing24);

// Everything the printout works out and writes.
void BM_dozenReport24(benchmark::State& state) {
    const DozenSet set = fullSet();
    for (auto _ : state) {
        std::string text = dozenReport(makeDozenView(set, ArrowSetup{}, measuredBow(), 125.0), "*** Untitled ***");
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_dozenReport24);

// DOZENS.DTA's text for one full set, and reading it back.
void BM_dozenFileText24(benchmark::State& state) {
    const std::vector<DozenSet> sets = {fullSet()};
    for (auto _ : state) {
        std::string text, error;
        std::vector<DozenSet> read;
        if (!dozenFileText(sets, text) || !parseDozenFile(text, read, error)) state.SkipWithError("not read back");
        benchmark::DoNotOptimize(read.data());
    }
}
BENCHMARK(BM_dozenFileText24);

// The screen with the full set, drawn from scratch: the first page of rows
// with every figure, the columns' figures, the tolerance and the menu.
void BM_drawDozenScreen24(benchmark::State& state) {
    char dirTemplate[] = "/tmp/fletchwise-bench-XXXXXX";
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr || mkdtemp(dirTemplate) == nullptr || chdir(dirTemplate) != 0)
        std::abort();
    std::string text;
    if (!dozenFileText({fullSet()}, text)) std::abort();
    std::ofstream(DOZEN_FILE_NAME, std::ios::binary) << text;
    std::ofstream("bow.cfg", std::ios::binary)
        << "draw_weight_lb 50\ndraw_length_in 28\nspeed_rating_fps 0\nstring_weight_gr 0\nmeasured_speed_fps 280\n";
    openHeadlessScreen();
    for (auto _ : state) {
        drawDozenScreen();
        benchmark::DoNotOptimize(screenPixel(320, 240));
    }
    if (chdir(here) != 0) std::abort();
    std::filesystem::remove_all(dirTemplate);
}
BENCHMARK(BM_drawDozenScreen24);

}  // namespace
