// Start-up of the real binary, headless, to its first main screen: once with
// the title panel (no animation), once playing an FLI intro first, and once
// past a 3 GB *.FLI that is no animation. Each run's script ends at the
// first read of the command loop (status 2). Wall time per run, and the
// child's peak resident memory as a counter; and the peak resident memory of
// a run that reaches the main screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "child.h"

namespace {

namespace fs = std::filesystem;

enum Intro { NO_INTRO, SOUND_INTRO, HUGE_NON_INTRO };

std::string makeDir(const std::string& name, Intro intro) {
    fs::path dir = fs::temp_directory_path() / ("fletchwise-bench-startup-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(FLETCHWISE_SOURCE_DIR "/data/fws.hlp", dir / "fws.hlp");
    if (intro == SOUND_INTRO) fs::copy_file(FLETCHWISE_SOURCE_DIR "/fuzz/corpus/fli/sound.fli", dir / "INTRO.FLI");
    if (intro == HUGE_NON_INTRO) {
        // 3 GB named *.FLI that is no animation, a hole in the file system:
        // judged by its header, never read whole.
        FILE* huge = std::fopen((dir / "HUGE.FLI").c_str(), "wb");
        if (huge == nullptr) std::abort();
        std::fputs("This is a text file, not an animation.\r\n", huge);
        std::fclose(huge);
        fs::resize_file(dir / "HUGE.FLI", 3ULL << 30);
    }
    bool withIntro = intro != NO_INTRO;
    FILE* keys = std::fopen((dir / "keys.txt").c_str(), "wb");
    if (keys == nullptr) std::abort();
    // The title panel waits for one key; after an intro the key is not read.
    std::fputs(withIntro ? "" : "<Space>", keys);
    std::fclose(keys);
    return dir.string();
}

// One run; false unless it ended with "key script ended".
bool runOnce(const std::string& dir, long& maxRssKb) {
    ChildRun run;
    run.program = FLETCHWISE_BINARY;
    run.dir = dir;
    run.env = {{"FLETCHWISE_VIDEO", "headless"}, {"FLETCHWISE_KEYS", "keys.txt"}};
    ChildResult child = runChild(run);
    maxRssKb = child.maxRssKb;
    return child.status == 2;
}

void startup(benchmark::State& state, Intro intro) {
    const char* names[] = {"title", "intro", "huge"};
    std::string dir = makeDir(names[intro], intro);
    long peak = 0;
    for (auto _ : state) {
        long rss = 0;
        if (!runOnce(dir, rss)) {
            state.SkipWithError("the run did not end at the first main screen");
            break;
        }
        if (rss > peak) peak = rss;
    }
    state.counters["peak_rss_kb"] = static_cast<double>(peak);
    fs::remove_all(dir);
}

void BM_StartupToMainScreen(benchmark::State& state) {
    startup(state, NO_INTRO);
}
void BM_StartupWithIntro(benchmark::State& state) {
    startup(state, SOUND_INTRO);
}
void BM_StartupPastAHugeFileThatIsNoIntro(benchmark::State& state) {
    startup(state, HUGE_NON_INTRO);
}

BENCHMARK(BM_StartupToMainScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupWithIntro)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupPastAHugeFileThatIsNoIntro)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak resident memory of the real program that has reached the main screen
// (its key script ends there), from the kernel's accounting of the child.
void BM_residentMemoryAtMainScreen(benchmark::State& state) {
    char scriptPath[] = "/tmp/fletchwise_bench_keysXXXXXX";
    int fd = mkstemp(scriptPath);
    if (fd < 0) {
        state.SkipWithError("no scratch file");
        return;
    }
    const char script[] = "<Space>";
    if (write(fd, script, sizeof script - 1) < 0) state.SkipWithError("write failed");
    close(fd);
    long peakKb = 0;
    ChildRun run;
    run.program = FLETCHWISE_BINARY;
    run.env = {{"FLETCHWISE_VIDEO", "headless"}, {"FLETCHWISE_KEYS", scriptPath}};
    for (auto _ : state) {
        ChildResult child = runChild(run);
        if (child.status != 2) state.SkipWithError("unexpected exit");
        peakKb = child.maxRssKb;
    }
    unlink(scriptPath);
    state.counters["peak_rss_kB"] = static_cast<double>(peakKb);
}
BENCHMARK(BM_residentMemoryAtMainScreen)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
