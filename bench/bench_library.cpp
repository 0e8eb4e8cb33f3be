// The library on a 10,000-record SAVEFWS.DTA: count, list drawing, open
// (the last record, the farthest read) and delete, in a temporary directory.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "state/state.h"
#include "screens/file/file_screen.h"
#include "library/library_file.h"
#include "platform/graphics.h"

namespace {

constexpr int RECORDS = 10000;

std::string libraryBytes;

// Makes a scratch directory the current one and writes the library there.
void prepareLibrary() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    char dirTemplate[] = "/tmp/fletchwise-bench-XXXXXX";
    if (mkdtemp(dirTemplate) == nullptr || chdir(dirTemplate) != 0) std::abort();
    for (int k = 1; k <= RECORDS; ++k) {
        libraryBytes += "Carbon arrow set-up number " + std::to_string(k) + "\r\n";
        for (int i = 0; i < 21; ++i) libraryBytes += formatLibraryNumber(k * 0.25f + i) + "\r\n";
    }
    std::ofstream(LIBRARY_FILE_NAME, std::ios::binary) << libraryBytes;
    std::atexit([] {
        char here[4096];
        if (getcwd(here, sizeof here) != nullptr) std::filesystem::remove_all(here);
    });
}

void openHeadless() {
    static bool open = false;
    if (open) return;
    open = true;
    setenv("FLETCHWISE_VIDEO", "headless", 1);
    int driver = GR_DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    screenMaxX = static_cast<int16_t>(getmaxx());
    screenMaxY = static_cast<int16_t>(getmaxy());
}

void BM_countLibraryRecords(benchmark::State& state) {
    prepareLibrary();
    for (auto _ : state) {
        countLibraryRecords();
        benchmark::DoNotOptimize(libraryRecordCount);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(libraryBytes.size()));
}
BENCHMARK(BM_countLibraryRecords)->Unit(benchmark::kMillisecond);

void BM_drawLibraryList(benchmark::State& state) {
    prepareLibrary();
    openHeadless();
    for (auto _ : state) {
        drawLibraryList();
        benchmark::DoNotOptimize(screenPixel(150, 100));
    }
}
BENCHMARK(BM_drawLibraryList)->Unit(benchmark::kMillisecond);

void BM_openLastRecord(benchmark::State& state) {
    prepareLibrary();
    for (auto _ : state) {
        readLibraryRecord(RECORDS);
        libraryRecordNumber = RECORDS;
        readLibraryDescription();
        benchmark::DoNotOptimize(arrowSetup);
    }
}
BENCHMARK(BM_openLastRecord)->Unit(benchmark::kMillisecond);

void BM_formatLibraryNumber(benchmark::State& state) {
    float value = 27.45f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatLibraryNumber(value));
        value += 0.001f;
    }
}
BENCHMARK(BM_formatLibraryNumber);

void BM_deleteMiddleRecord(benchmark::State& state) {
    prepareLibrary();
    for (auto _ : state) {
        deleteLibraryRecord(RECORDS / 2);
        state.PauseTiming();
        std::ofstream(LIBRARY_FILE_NAME, std::ios::binary | std::ios::trunc) << libraryBytes;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_deleteMiddleRecord)->Unit(benchmark::kMillisecond);

}  // namespace
