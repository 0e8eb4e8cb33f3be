// A benchmark beside its floor, the least work of the same kind: the state's
// loop runs the body, then the floor runs as many times, and the counters
// give the floor's time a call and how many floors the body takes.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace floorbench {

using Clock = std::chrono::steady_clock;

inline double nanos(Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

inline void report(benchmark::State& state, double bodyNs, double floorNs) {
    state.counters["floor_ns"] = floorNs;
    state.counters["x_floor"] = floorNs > 0 ? bodyNs / floorNs : 0;
}

// Body and floor timed whole, loop and all.
template <typename Body, typename Floor>
void runAgainstFloor(benchmark::State& state, Body body, Floor floor) {
    Clock::time_point start = Clock::now();
    for (auto _ : state) body();
    double bodyNs = nanos(Clock::now() - start);
    int64_t calls = state.iterations();
    start = Clock::now();
    for (int64_t i = 0; i < calls; ++i) floor();
    double floorNs = nanos(Clock::now() - start);
    report(state, bodyNs / static_cast<double>(calls), floorNs / static_cast<double>(calls));
}

// Each call timed on its own, after an untimed set-up (the file put back).
template <typename Setup, typename Body, typename Floor>
void runAgainstFloorEach(benchmark::State& state, Setup setup, Body body, Floor floor) {
    double bodyNs = 0, floorNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setup();
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        body();
        bodyNs += nanos(Clock::now() - start);
    }
    int64_t calls = state.iterations();
    for (int64_t i = 0; i < calls; ++i) {
        Clock::time_point start = Clock::now();
        floor();
        floorNs += nanos(Clock::now() - start);
    }
    report(state, bodyNs / static_cast<double>(calls), floorNs / static_cast<double>(calls));
}

}  // namespace floorbench
