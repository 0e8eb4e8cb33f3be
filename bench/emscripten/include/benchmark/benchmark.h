// The part of Google Benchmark's interface the benchmarks use, for the
// emscripten build (Debian's Google Benchmark is built for this machine
// only): the same sources compile for node. Times are wall-clock; the
// iteration count grows until a run takes the minimum time, as there.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace benchmark {

// Registers benchmark functions during static initialisation and runs each against a State that
// counts and times its loop. The BENCHMARK macros keep the pointer RegisterBenchmark returns, so
// settings can be chained onto it. Running a Benchmark passes a State to its stored function,
// whose range-for calls start() once and then keepRunning() before each pass. The function leaves
// counters, bytes and items in the State, to be read afterwards with the seconds and any error
// text.
enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond };

struct Counter {
    enum Flags { kDefaults = 0, kIsRate = 1 };
    double value = 0;
    Flags flags = kDefaults;
    // Not explicit, so a plain number can be assigned: counters["floor_ns"] = 12.5 stores value
    // 12.5 with kDefaults.
    Counter(double v = 0, Flags f = kDefaults) : value(v), flags(f) {}
    operator double() const { return value; }
};

namespace internal {
// Where DoNotOptimize's values escape to.
extern const void* volatile sink;
}  // namespace internal

template <typename T>
inline void DoNotOptimize(const T& value) {
    // The pointer itself is volatile, so the compiler must store the address; the fence then
    // limits its reordering of memory accesses and emits no processor fence.
    internal::sink = &value;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

inline void ClobberMemory() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

class State {
public:
    explicit State(int64_t iterations) : wanted_(iterations) {}

    // What `for (auto _ : state)` takes, which is never used.
    struct __attribute__((unused)) Value {};
    struct Iterator {
        State* state;
        // Ignores its argument and asks the State, so the loop ends when keepRunning() returns
        // false and operator++ has nothing to advance.
        bool operator!=(const Iterator&) const { return state->keepRunning(); }
        void operator++() {}
        Value operator*() const { return {}; }
    };
    Iterator begin() {
        start();
        return Iterator{this};
    }
    Iterator end() { return Iterator{this}; }

    int64_t iterations() const { return done_; }
    void PauseTiming();
    void ResumeTiming();
    void SkipWithError(const char* message);
    void SetBytesProcessed(int64_t bytes) { bytes_ = bytes; }
    void SetItemsProcessed(int64_t items) { items_ = items; }

    std::map<std::string, Counter> counters;

    // For the runner.
    bool keepRunning();
    void start();
    double seconds() const { return seconds_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    int64_t bytes() const { return bytes_; }
    int64_t items() const { return items_; }

private:
    int64_t wanted_;
    int64_t done_ = 0;
    bool started_ = false;
    bool running_ = false;
    bool paused_ = false;
    double seconds_ = 0;
    double from_ = 0;
    std::string error_;
    int64_t bytes_ = 0;
    int64_t items_ = 0;
};

class Benchmark {
public:
    Benchmark(std::string name, std::function<void(State&)> run) : name_(std::move(name)), run_(std::move(run)) {}
    // Returns this, as the other setters do, so BENCHMARK(fn)->Unit(kMillisecond)->Iterations(10)
    // configures one object.
    Benchmark* Unit(TimeUnit unit) {
        unit_ = unit;
        return this;
    }
    Benchmark* Iterations(int64_t n) {
        iterations_ = n;
        return this;
    }
    Benchmark* UseRealTime() {
        realTime_ = true;
        return this;
    }

    const std::string& name() const { return name_; }
    void run(State& state) const { run_(state); }
    TimeUnit unit() const { return unit_; }
    int64_t fixedIterations() const { return iterations_; }
    bool realTime() const { return realTime_; }

private:
    std::string name_;
    std::function<void(State&)> run_;
    TimeUnit unit_ = kNanosecond;
    int64_t iterations_ = 0;
    bool realTime_ = false;
};

Benchmark* RegisterBenchmark(const std::string& name, std::function<void(State&)> run);
int RunMain(int argc, char** argv);

}  // namespace benchmark

#define FLETCHWISE_BENCH_JOIN2(a, b) a##b
#define FLETCHWISE_BENCH_JOIN(a, b) FLETCHWISE_BENCH_JOIN2(a, b)
#define BENCHMARK(fn)                                                                                        \
    static ::benchmark::Benchmark* FLETCHWISE_BENCH_JOIN(fletchwise_benchmark_, __LINE__) [[maybe_unused]] = \
        ::benchmark::RegisterBenchmark(#fn, fn)
// The lambda captures nothing, so the arguments are evaluated anew on each run and cannot be local
// variables that need capturing.
#define BENCHMARK_CAPTURE(fn, label, ...)                                                                    \
    static ::benchmark::Benchmark* FLETCHWISE_BENCH_JOIN(fletchwise_benchmark_, __LINE__) [[maybe_unused]] = \
        ::benchmark::RegisterBenchmark(#fn "/" #label, [](::benchmark::State& s) { fn(s, __VA_ARGS__); })
