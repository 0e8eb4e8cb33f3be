// The bow card: its figures for one point, the stock point table, the whole
// card's figures and texts as its printout has them, and each page drawn.
#include <benchmark/benchmark.h>

#include <string>

#include "calc/bow_card.h"
#include "headless_screen.h"
#include "platform/screen/graphics.h"
#include "screens/bow/bow_screen.h"
#include "screens/bow/card_text.h"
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

// With a measured speed the rows' speeds are moved from the chosen point's.
void BM_stockPointTable(benchmark::State& state) {
    const ArrowSetup arrow;
    BowSetup bow = ratedBow();
    bow.measuredSpeed = state.range(0);
    for (auto _ : state) {
        StockPointTable table = stockPointTable(arrow, bow, 125);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_stockPointTable)->Arg(0)->Arg(285);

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

// A page drawn from scratch, its figures (and the plot's 361 points) with it.
void BM_drawBowCardPage(benchmark::State& state) {
    openHeadlessScreen();
    const int page = static_cast<int>(state.range(0));
    for (auto _ : state) {
        drawBowCardPage(page);
        benchmark::DoNotOptimize(screenPixel(320, 240));
    }
}
BENCHMARK(BM_drawBowCardPage)->Arg(1)->Arg(2);

}  // namespace
