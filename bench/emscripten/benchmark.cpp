// The runner behind the emscripten build's benchmark interface: runs each
// benchmark (or those --benchmark_filter matches) until it takes
// --benchmark_min_time seconds, prints a table and, with
// --benchmark_out=FILE, writes the results as Google Benchmark's JSON.
#include "benchmark/benchmark.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace benchmark {

namespace internal {
// Collects benchmarks as they register, then runs and reports them. RunMain reads the options,
// goes through the registry in order of registration and gives each match to runOne, which repeats
// it with a fresh State and more iterations until the time suffices. Within a run, State counts
// the passes and adds up the time between start, pauses and the end of the loop. Each Result is
// printed at once and kept, as the JSON is written only after the last benchmark.
const void* volatile sink = nullptr;
}  // namespace internal

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The list is made on first use, so registrations during static initialisation find it ready
// whichever source file comes first. The unique_ptrs keep each Benchmark at its address when the
// vector grows, so pointers already handed out stay valid.
std::vector<std::unique_ptr<Benchmark>>& registry() {
    static std::vector<std::unique_ptr<Benchmark>> all;
    return all;
}

struct Result {
    std::string name;
    int64_t iterations = 0;
    // The total for the whole run; the reports divide it by iterations.
    double seconds = 0;
    TimeUnit unit = kNanosecond;
    std::map<std::string, double> counters;
    std::string error;
};

double inUnit(double seconds, TimeUnit unit) {
    // A unit other than milliseconds or microseconds counts as nanoseconds, and unitName must
    // choose alike. 0.0025 s becomes 2.5 ms.
    return seconds * (unit == kMillisecond ? 1e3 : unit == kMicrosecond ? 1e6 : 1e9);
}
const char* unitName(TimeUnit unit) {
    return unit == kMillisecond ? "ms" : unit == kMicrosecond ? "us" : "ns";
}

Result runOne(const Benchmark& bench, double minTime) {
    Result result;
    // A benchmark fixed at 20 iterations and using real time gets "/iterations:20/real_time" after
    // its name, in that order.
    result.name = bench.name() +
                  (bench.fixedIterations() > 0 ? "/iterations:" + std::to_string(bench.fixedIterations()) : "") +
                  (bench.realTime() ? "/real_time" : "");
    result.unit = bench.unit();
    int64_t iterations = bench.fixedIterations() > 0 ? bench.fixedIterations() : 1;
    for (;;) {
        // Each try calls the whole benchmark function again, its set-up included, and only the
        // last try is reported.
        State state(iterations);
        bench.run(state);
        // A fixed count runs once and a failure is not retried. A minimum time of 0 also ends on
        // the first try, so the division by minTime below is never reached with 0.
        bool last =
            bench.fixedIterations() > 0 || state.failed() || state.seconds() >= minTime || iterations >= 1000000000;
        if (last) {
            result.iterations = state.iterations();
            result.seconds = state.seconds();
            result.error = state.error();
            // Rate counters hold a total until here: 1280 frames in 0.5 s become 2560 a second.
            // With no measured time the total is passed on undivided.
            for (auto& [name, counter] : state.counters)
                result.counters[name] = counter.flags == Counter::kIsRate && state.seconds() > 0
                                            ? counter.value / state.seconds()
                                            : counter.value;
            if (state.bytes() > 0 && state.seconds() > 0)
                result.counters["bytes_per_second"] = static_cast<double>(state.bytes()) / state.seconds();
            if (state.items() > 0 && state.seconds() > 0)
                result.counters["items_per_second"] = static_cast<double>(state.items()) / state.seconds();
            return result;
        }
        // As Google Benchmark grows it: towards 1.4 times the minimum.
        double multiplier = state.seconds() > 0 ? minTime * 1.4 / state.seconds() : 10;
        // A very short try predicts poorly, so growth is held to tenfold. With a minimum of 0.5 s,
        // one iteration of 0.01 s asks for 70 times but gets 10; those take 0.1 s, which allows
        // the full factor of 7 and gives 70 iterations, about 0.7 s.
        if (state.seconds() / minTime <= 0.1) multiplier = std::min(multiplier, 10.0);
        multiplier = std::max(multiplier, 1.0);
        int64_t next = static_cast<int64_t>(static_cast<double>(iterations) * multiplier + 0.5);
        // Adding at least one guarantees progress where rounding would not: 1 iteration times 1.43
        // plus 0.5 truncates to 1, and 2 is used. The cap is the count at which the loop above
        // stops.
        iterations = std::min<int64_t>(std::max(next, iterations + 1), 1000000000);
    }
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

bool State::keepRunning() {
    // Asked before each pass, so done_ counts passes begun: with 3 wanted, the fourth call ends
    // the loop and done_ stays 3. The last stretch of time is added only while the clock runs, and
    // clearing running_ keeps a further call from adding it twice.
    if (!error_.empty() || done_ >= wanted_) {
        if (running_) {
            if (!paused_) seconds_ += now() - from_;
            running_ = false;
        }
        return false;
    }
    ++done_;
    return true;
}

void State::start() {
    if (started_) return;
    started_ = running_ = true;
    // The clock is read last, so the bookkeeping before it is not timed.
    from_ = now();
}

void State::PauseTiming() {
    // Pausing before the start or twice in a row does nothing, so no stretch is counted twice.
    // ResumeTiming ignores calls out of turn likewise.
    if (!running_ || paused_) return;
    seconds_ += now() - from_;
    paused_ = true;
}

void State::ResumeTiming() {
    if (!running_ || !paused_) return;
    from_ = now();
    paused_ = false;
}

void State::SkipWithError(const char* message) {
    // An empty error_ means success, so a null or empty message is replaced by a word. The current
    // pass still runs on to its end; the next keepRunning stops the loop.
    error_ = message && *message ? message : "error";
    wanted_ = done_;
}

Benchmark* RegisterBenchmark(const std::string& name, std::function<void(State&)> run) {
    registry().push_back(std::make_unique<Benchmark>(name, std::move(run)));
    // The registry keeps ownership; the pointer is for setting options on the benchmark after
    // registration.
    return registry().back().get();
}

int RunMain(int argc, char** argv) {
    std::string filter = ".", out;
    double minTime = 0.5;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // rfind from position 0 tests for a prefix, and the numbers 19, 21 and 16 are the
        // prefixes' lengths, to be changed with them. The '=' keeps "--benchmark_out=" from
        // matching the format option.
        if (arg.rfind("--benchmark_filter=", 0) == 0)
            filter = arg.substr(19);
        else if (arg.rfind("--benchmark_min_time=", 0) == 0)
            minTime = std::atof(arg.c_str() + 21);
        else if (arg.rfind("--benchmark_out=", 0) == 0)
            out = arg.substr(16);
        else if (arg.rfind("--benchmark_out_format=", 0) == 0) {  // JSON is the only one
        } else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    // Opened first, as the benchmarks may change the current directory.
    FILE* file = nullptr;
    if (!out.empty() && (file = std::fopen(out.c_str(), "w")) == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::regex matcher(filter);
    std::vector<Result> results;
    std::printf("%-48s %15s %12s  %s\n", "Benchmark", "Time", "Iterations", "UserCounters...");
    for (const auto& bench : registry()) {
        // The pattern may match anywhere in the name, but it sees the plain name without the
        // suffixes that runOne adds.
        if (!std::regex_search(bench->name(), matcher)) continue;
        Result r = runOne(*bench, minTime);
        if (!r.error.empty()) {
            std::printf("%-48s ERROR OCCURRED: '%s'\n", r.name.c_str(), r.error.c_str());
        } else {
            // A benchmark that never entered its loop has 0 iterations and is shown as 0.
            double perIteration = r.iterations > 0 ? r.seconds / static_cast<double>(r.iterations) : 0;
            std::printf("%-48s %12.4g %-2s %12lld ", r.name.c_str(), inUnit(perIteration, r.unit), unitName(r.unit),
                        static_cast<long long>(r.iterations));
            for (const auto& [name, value] : r.counters) std::printf(" %s=%.6g", name.c_str(), value);
            std::printf("\n");
        }
        // Shows each line as soon as it is ready, even when the output goes to a pipe.
        std::fflush(stdout);
        results.push_back(r);
    }
    if (file == nullptr) return 0;
    std::fprintf(file, "{\n  \"context\": {\"library\": \"fletchwise web runner\"},\n  \"benchmarks\": [\n");
    for (size_t i = 0; i < results.size(); ++i) {
        const Result& r = results[i];
        double perIteration = r.iterations > 0 ? r.seconds / static_cast<double>(r.iterations) : 0;
        std::fprintf(file, "    {\"name\": %s, \"run_type\": \"iteration\", \"iterations\": %lld, ",
                     quoted(r.name).c_str(), static_cast<long long>(r.iterations));
        // Only one clock is read, so both times carry the same wall time figure. Seventeen digits
        // let a reader recover the exact double.
        std::fprintf(file, "\"real_time\": %.17g, \"cpu_time\": %.17g, \"time_unit\": \"%s\"",
                     inUnit(perIteration, r.unit), inUnit(perIteration, r.unit), unitName(r.unit));
        if (!r.error.empty())
            std::fprintf(file, ", \"error_occurred\": true, \"error_message\": %s", quoted(r.error).c_str());
        for (const auto& [name, value] : r.counters) std::fprintf(file, ", %s: %.17g", quoted(name).c_str(), value);
        std::fprintf(file, "}%s\n", i + 1 < results.size() ? "," : "");
    }
    std::fprintf(file, "  ]\n}\n");
    // Closing flushes what is still buffered, so a full disk can show up here and gives status 1.
    // A failed benchmark is recorded in its entry and does not change the exit status.
    return std::fclose(file) == 0 ? 0 : 1;
}

}  // namespace benchmark

int main(int argc, char** argv) {
    return benchmark::RunMain(argc, argv);
}
