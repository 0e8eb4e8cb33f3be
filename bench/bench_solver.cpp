// How long one Make calculation takes for typical and extreme shafts; and
// the same solves in the compiler's long double, as the calculations were
// once written (the x87's 80-bit format natively, IEEE binary128 done in
// software under emscripten).
#include <benchmark/benchmark.h>

#include "calc/solver.h"
#include "state/state.h"
#include "x87_reference.h"

namespace {

void load(const float (&values)[MAKE_FIELD_COUNT]) {
    for (int k = 1; k <= MAKE_FIELD_COUNT; ++k) makeField(makeSetup, k) = values[k - 1];
}

void runSolver(benchmark::State& state, const float (&values)[MAKE_FIELD_COUNT]) {
    load(values);
    for (auto _ : state) {
        solveMakeBalance();
        benchmark::DoNotOptimize(makeResults.shaftBalance);
    }
    state.counters["iterations"] = makeSolverIterations;
}

void runLongDouble(benchmark::State& state, const float (&values)[MAKE_FIELD_COUNT]) {
    MakeSetup m;
    for (int k = 1; k <= MAKE_FIELD_COUNT; ++k) makeField(m, k) = values[k - 1];
    MakeResults r;
    int iterations = 0;
    for (auto _ : state) {
        iterations = reference::solveMakeBalance<long double>(m, r);
        benchmark::DoNotOptimize(r.shaftBalance);
    }
    state.counters["iterations"] = iterations;
}

// 21 iterations.
const float WORKED[MAKE_FIELD_COUNT] = {9, 29, 12, 1, 0.5f, 1, 18, 4, 1.5f, 1.25f, 3, 10, 0.9f, 0.6f, 0.3f};
// Never meets the stop test: all 150 iterations.
const float NEVER_SETTLES[MAKE_FIELD_COUNT] = {10.1f, 28.14f, 24.3f, 1,    0.53f, 1,    19.1f, 4,
                                               1.45f, 1.35f,  3.8f,  7.5f, 0.9f,  0.6f, 0.3f};
// 15000 slices a side, still summed slice by slice.
const float THREE_HUNDRED_INCHES[MAKE_FIELD_COUNT] = {9,    300,   12, 1,  0.5f, 1,    18,  4,
                                                      1.5f, 1.25f, 3,  10, 0.9f, 0.6f, 0.3f};
// An insert and a nock of 99999999 grains: sums so large that every slice
// added rounds (39 iterations).
const float HEAVY_ENDS[MAKE_FIELD_COUNT] = {9.123457f, 29,    99999999.0f, 1,           0.5f, 1,    18,  4,
                                            1.5f,      1.25f, 3,           99999999.0f, 0.9f, 0.6f, 0.3f};

void BM_WorkedExample(benchmark::State& state) {
    runSolver(state, WORKED);
}
BENCHMARK(BM_WorkedExample);

void BM_FullIterationLimit(benchmark::State& state) {
    runSolver(state, NEVER_SETTLES);
}
BENCHMARK(BM_FullIterationLimit);

void BM_ThreeHundredInchShaft(benchmark::State& state) {
    runSolver(state, THREE_HUNDRED_INCHES);
}
BENCHMARK(BM_ThreeHundredInchShaft);

void BM_EverySliceRounds(benchmark::State& state) {
    runSolver(state, HEAVY_ENDS);
}
BENCHMARK(BM_EverySliceRounds);

void BM_WorkedExampleLongDouble(benchmark::State& state) {
    runLongDouble(state, WORKED);
}
BENCHMARK(BM_WorkedExampleLongDouble);

void BM_FullIterationLimitLongDouble(benchmark::State& state) {
    runLongDouble(state, NEVER_SETTLES);
}
BENCHMARK(BM_FullIterationLimitLongDouble);

void BM_ThreeHundredInchShaftLongDouble(benchmark::State& state) {
    runLongDouble(state, THREE_HUNDRED_INCHES);
}
BENCHMARK(BM_ThreeHundredInchShaftLongDouble);

void BM_EverySliceRoundsLongDouble(benchmark::State& state) {
    runLongDouble(state, HEAVY_ENDS);
}
BENCHMARK(BM_EverySliceRoundsLongDouble);

}  // namespace
