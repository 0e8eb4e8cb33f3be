// The bow card: its figures for one point, the stock point table, the whole
// card's figures and texts as its printout has them, and each page drawn
// (the flight's own figures are timed in bench_flight).
#include <benchmark/benchmark.h>

#include <string>

#include "calc/bow_card.h"
#include "headless_screen.h"
#include "platform/screen/graphics.h"
#include "screens/bow/bow_screen.h"
#include "screens/bow/card_text.h"
#include "screens/bow/flight_screen.h"
#include "state/state.h"

namespace {

BowSetup ratedBow() {
    BowSetup bow;
    bow.speedRating = 330;
    return bow;
}

void BM_bowCardFigures(benchmark::State& state) {
    const ArrowSetup arrow;
    const BowSetup bow = ratedBow();
    for (auto _ : state) {
        ArrowFigures f = arrowFigures(arrow, bow, 125);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_bowCardFigures);

void runStockPointTable(benchmark::State& state, double measuredSpeed) {
    const ArrowSetup arrow;
    BowSetup bow = ratedBow();
    bow.measuredSpeed = measuredSpeed;
    for (auto _ : state) {
        StockPointTable table = stockPointTable(arrow, bow, 125);
        benchmark::DoNotOptimize(table);
    }
}

void BM_stockPointTable(benchmark::State& state) {
    runStockPointTable(state, 0);
}
BENCHMARK(BM_stockPointTable);

// The rows' speeds moved from the chosen point's measured one.
void BM_stockPointTableMeasured(benchmark::State& state) {
    runStockPointTable(state, 285);
}
BENCHMARK(BM_stockPointTableMeasured);

// Everything the card works out and writes: figures, table, notes and the
// printout's text.
void BM_wholeCardText(benchmark::State& state) {
    const ArrowSetup arrow;
    const BowSetup bow = ratedBow();
    for (auto _ : state) {
        BowCard card = makeBowCard(arrow, bow, 125, 125.165);
        std::string text = bowCardReport(card, "*** Untitled ***");
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_wholeCardText);

// A page drawn from scratch, its figures with it.
void runDrawPage(benchmark::State& state, int page) {
    openHeadlessScreen();
    for (auto _ : state) {
        drawBowCardPage(page);
        benchmark::DoNotOptimize(screenPixel(320, 240));
    }
}

void BM_drawBowCardFigures(benchmark::State& state) {
    runDrawPage(state, 1);
}
BENCHMARK(BM_drawBowCardFigures);

// The table and the plot's 361 points.
void BM_drawBowCardTable(benchmark::State& state) {
    runDrawPage(state, 2);
}
BENCHMARK(BM_drawBowCardTable);

// Pages 3 and 4 for the default set-up shot from a bow rated 330 ft/s,
// the flight's values their defaults: its figures worked out and drawn.
void runDrawFlightPage(benchmark::State& state, int page) {
    openHeadlessScreen();
    const BowCard card = makeBowCard(ArrowSetup{}, ratedBow(), 125, 125.165);
    for (auto _ : state) {
        drawFlightPage(page, card);
        benchmark::DoNotOptimize(screenPixel(320, 240));
    }
}

// In flight: the table of distances, its aims and the path drawn.
void BM_drawBowCardFlight(benchmark::State& state) {
    runDrawFlightPage(state, 3);
}
BENCHMARK(BM_drawBowCardFlight)->Unit(benchmark::kMillisecond);

// The sight tape: the aims of its nineteen marks, the scale and the list.
void BM_drawBowCardTape(benchmark::State& state) {
    runDrawFlightPage(state, 4);
}
BENCHMARK(BM_drawBowCardTape)->Unit(benchmark::kMillisecond);

}  // namespace
