// The library on a 10,000-record SAVEFWS.DTA: count, list drawing, open
// (the last record, the farthest read) and delete, in a temporary directory,
// each beside the floor: reading the same bytes and counting their line ends
// with memchr (x_floor). Delete also beside writing them anew as it does,
// synced and renamed into place (x_write_floor).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "floor.h"
#include "headless_screen.h"
#include "library/library_file.h"
#include "platform/screen/graphics.h"
#include "screens/file/file_screen.h"
#include "state/state.h"

namespace {

// Measures the library functions on a real file in a scratch directory. prepareLibrary must run
// first in each benchmark that touches the file: it writes the file once and keeps the same bytes
// in libraryBytes, from which the deletion benchmark restores it and writeFloor writes its copy.
// The benchmarks share that file and the current directory, so one that changes the file has to
// put it back before the next. Most pass the floor lambda to the floorbench helpers, which run it
// beside the measured call.
constexpr int RECORDS = 10000;

std::string libraryBytes;

// Makes a scratch directory the current one and writes the library there.
void prepareLibrary() {
    // Later calls return at once, so the file is built a single time per process however often the
    // benchmarks are entered.
    static bool ready = false;
    if (ready) return;
    ready = true;
    char dirTemplate[] = "/tmp/fletchwise-bench-XXXXXX";
    // mkdtemp writes the chosen name into the array, so it cannot be a string literal. After
    // chdir, the relative library name leads into the scratch directory.
    if (mkdtemp(dirTemplate) == nullptr || chdir(dirTemplate) != 0) std::abort();
    for (int k = 1; k <= RECORDS; ++k) {
        libraryBytes += "Carbon arrow set-up number " + std::to_string(k) + "\r\n";
        // A record is 22 lines, one description and 21 numbers, which makes 220,000 lines in the
        // file. Record 1 holds 0.25, 1.25 and so on to 20.25.
        for (int i = 0; i < 21; ++i) libraryBytes += formatLibraryNumber(k * 0.25f + i) + "\r\n";
    }
    // The temporary stream closes at the end of this statement, so the whole file is written out
    // before anything reads it.
    std::ofstream(LIBRARY_FILE_NAME, std::ios::binary) << libraryBytes;
    // Exit deletes whatever directory is then current, so nothing that runs after this may change
    // it.
    std::atexit([] {
        char here[4096];
        if (getcwd(here, sizeof here) != nullptr) std::filesystem::remove_all(here);
    });
}

// The floor: the library's bytes read in blocks, their line ends counted.
int64_t memchrFloor() {
    int fd = ::open(LIBRARY_FILE_NAME, O_RDONLY);
    if (fd < 0) std::abort();
    static char block[1 << 16];
    int64_t lines = 0;
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) {
        // The search resumes one byte past each hit. If the newline was the block's last byte, the
        // remaining length is 0 and memchr returns null. Only '\n' is sought, so a "\r\n" split
        // between two blocks still counts once.
        for (const char* at = block; (at = static_cast<const char*>(std::memchr(at, '\n', block + n - at))); ++at)
            ++lines;
    }
    ::close(fd);
    return lines;
}

// Writing the bytes as a rewrite does: a new file, synced, renamed over.
void writeFloor() {
    int fd = ::open("floor.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The tests run left to right: the data is synced before the close and the rename, and a short
    // write aborts. The target is floor.dta, so the library itself stays untouched.
    if (fd < 0 || ::write(fd, libraryBytes.data(), libraryBytes.size()) != static_cast<ssize_t>(libraryBytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || std::rename("floor.tmp", "floor.dta") != 0)
        std::abort();
}

void BM_memchrFloor(benchmark::State& state) {
    prepareLibrary();
    for (auto _ : state) benchmark::DoNotOptimize(memchrFloor());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(libraryBytes.size()));
}
BENCHMARK(BM_memchrFloor)->Unit(benchmark::kMillisecond);

auto floor = [] { benchmark::DoNotOptimize(memchrFloor()); };

void BM_countLibraryRecords(benchmark::State& state) {
    prepareLibrary();
    int64_t count = 0;
    floorbench::runAgainstFloor(
        state,
        [&count] {
            countLibraryRecords(count);
            benchmark::DoNotOptimize(count);
        },
        floor);
    // Checked once after the timing, so the test costs the measured passes nothing; count holds
    // the last pass's result.
    if (count != RECORDS) state.SkipWithError("miscounted");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(libraryBytes.size()));
}
BENCHMARK(BM_countLibraryRecords)->Unit(benchmark::kMillisecond);

void BM_drawLibraryList(benchmark::State& state) {
    prepareLibrary();
    openHeadlessScreen();
    floorbench::runAgainstFloor(
        state,
        [] {
            drawLibraryList();
            benchmark::DoNotOptimize(screenPixel(150, 100));
        },
        floor);
}
BENCHMARK(BM_drawLibraryList)->Unit(benchmark::kMillisecond);

void BM_openLastRecord(benchmark::State& state) {
    prepareLibrary();
    floorbench::runAgainstFloor(
        state,
        [] {
            // Records are numbered from 1, so RECORDS is the last one. The read overwrites the
            // global arrowSetup and makeSetup, which keep its values afterwards.
            readLibraryRecord(RECORDS, arrowSetup, makeSetup);
            std::string description;
            readLibraryDescription(RECORDS, description);
            benchmark::DoNotOptimize(arrowSetup);
            benchmark::DoNotOptimize(description.data());
        },
        floor);
}
BENCHMARK(BM_openLastRecord)->Unit(benchmark::kMillisecond);

void BM_formatLibraryNumber(benchmark::State& state) {
    float value = 27.45f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatLibraryNumber(value));
        // The value moves on each pass, so the timing covers many digit patterns and not one
        // repeated number.
        value += 0.001f;
    }
}
BENCHMARK(BM_formatLibraryNumber);

void BM_deleteMiddleRecord(benchmark::State& state) {
    prepareLibrary();
    // A deletion shortens the file, so without restoring it a later pass would work on fewer than
    // 10,000 records.
    auto putBack = [] { std::ofstream(LIBRARY_FILE_NAME, std::ios::binary | std::ios::trunc) << libraryBytes; };
    floorbench::runAgainstFloorEach(
        state, putBack, [] { deleteLibraryRecord(RECORDS / 2); }, floor);
    // Leaves the full library for the benchmarks that follow, whose counts and record numbers
    // depend on it.
    putBack();
    // Turns the ratio back into the deletion's own time, so it must come after the helper has set
    // both counters. With x_floor 30 and floor_ns 1,000,000 a deletion takes 30 ms; if the mean
    // write takes 20 ms, x_write_floor is 1.5.
    double ns = state.counters["x_floor"] * state.counters["floor_ns"];
    double writeNs = 0;
    // Synced writes vary widely with the disk, so the mean of 20 is taken.
    for (int i = 0; i < 20; ++i) {
        auto start = floorbench::Clock::now();
        writeFloor();
        writeNs += floorbench::nanos(floorbench::Clock::now() - start);
    }
    state.counters["write_floor_ns"] = writeNs / 20;
    state.counters["x_write_floor"] = ns / (writeNs / 20);
}
BENCHMARK(BM_deleteMiddleRecord)->Unit(benchmark::kMillisecond);

}  // namespace
