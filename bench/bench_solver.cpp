// How long one Make calculation takes for typical and extreme shafts.
#include <benchmark/benchmark.h>

#include "calc/solver.h"
#include "state/state.h"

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

// 21 iterations.
void BM_WorkedExample(benchmark::State& state) {
    static const float values[MAKE_FIELD_COUNT] = {9, 29, 12, 1, 0.5f, 1, 18, 4, 1.5f, 1.25f, 3, 10, 0.9f, 0.6f, 0.3f};
    runSolver(state, values);
}
BENCHMARK(BM_WorkedExample);

// Never meets the stop test: all 150 iterations.
void BM_FullIterationLimit(benchmark::State& state) {
    static const float values[MAKE_FIELD_COUNT] = {10.1f, 28.14f, 24.3f, 1,    0.53f, 1,    19.1f, 4,
                                                   1.45f, 1.35f,  3.8f,  7.5f, 0.9f,  0.6f, 0.3f};
    runSolver(state, values);
}
BENCHMARK(BM_FullIterationLimit);

// 15000 slices a side, still summed slice by slice.
void BM_ThreeHundredInchShaft(benchmark::State& state) {
    static const float values[MAKE_FIELD_COUNT] = {9, 300, 12, 1, 0.5f, 1, 18, 4, 1.5f, 1.25f, 3, 10, 0.9f, 0.6f, 0.3f};
    runSolver(state, values);
}
BENCHMARK(BM_ThreeHundredInchShaft);

}  // namespace
