// The arrow in flight: the bow card's table of ten distances (the level
// launch, an aimed launch a distance and the fit through the marks shot
// in) and a whole sight tape (nineteen aimed launches and the fit), for a
// target arrow and for a slow one that falls short of the far distances.
#include <benchmark/benchmark.h>

#include "calc/flight_card.h"

namespace {

ArrowFigures measuredArrow(double weight, double speed) {
    ArrowFigures f{};
    f.totalWeight = weight;
    f.speed = speed;
    f.speedSource = SPEED_MEASURED;
    return f;
}

FlightSetup markedFlight() {
    FlightSetup flight;
    flight.mark1Distance = 20;
    flight.mark1 = 10;
    flight.mark2Distance = 60;
    flight.mark2 = 45;
    return flight;
}

void runTable(benchmark::State& state, const ArrowFigures& arrow) {
    const FlightSetup flight = markedFlight();
    for (auto _ : state) {
        const DragFactor drag = dragFactor(arrow, flight);
        FlightConditions conditions{};
        const bool good = flightConditions(drag, flight, conditions);
        const TapeFit fit = fitSightTape(conditions, good, flight);
        FlightRow rows[FLIGHT_ROW_COUNT];
        flightRows(conditions, good, flight, arrow.totalWeight, fit, rows);
        benchmark::DoNotOptimize(rows);
    }
}

void runTape(benchmark::State& state, const ArrowFigures& arrow) {
    const FlightSetup flight = markedFlight();
    for (auto _ : state) {
        const DragFactor drag = dragFactor(arrow, flight);
        FlightConditions conditions{};
        const bool good = flightConditions(drag, flight, conditions);
        SightTape tape = sightTape(conditions, good, flight);
        benchmark::DoNotOptimize(tape);
    }
}

// 382.6 gr at 277 ft/s, drag from the shaft's default diameter and coefficient.
void BM_flightTable(benchmark::State& state) {
    runTable(state, measuredArrow(382.6, 277));
}
BENCHMARK(BM_flightTable)->Unit(benchmark::kMillisecond);

void BM_sightTape(benchmark::State& state) {
    runTape(state, measuredArrow(382.6, 277));
}
BENCHMARK(BM_sightTape)->Unit(benchmark::kMillisecond);

// 150 gr at 90 ft/s: the far distances lie beyond its reach, which is
// searched for once.
void BM_flightTableShortOfReach(benchmark::State& state) {
    runTable(state, measuredArrow(150, 90));
}
BENCHMARK(BM_flightTableShortOfReach)->Unit(benchmark::kMillisecond);

void BM_sightTapeShortOfReach(benchmark::State& state) {
    runTape(state, measuredArrow(150, 90));
}
BENCHMARK(BM_sightTapeShortOfReach)->Unit(benchmark::kMillisecond);

}  // namespace
