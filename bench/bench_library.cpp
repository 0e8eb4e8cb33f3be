// The library on SAVEFWS.DTA files of 10,000 and 100,000 records: count,
// list drawing, open (the last record, the farthest read) and delete, in a
// temporary directory, each beside two floors: reading the same bytes and
// counting their line ends with a memchr a line (x_floor), and reading them
// with read(2) and counting their line ends in one pass (x_read_floor).
// Delete also beside writing them anew as it does, synced and renamed into
// place (x_write_floor), and, natively, with the peak resident memory of the
// real program deleting a record (peak_rss_kB) beside the file's size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#ifndef __EMSCRIPTEN__
#include <malloc.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "floor.h"
#include "headless_screen.h"
#include "library/library_file.h"
#include "platform/screen/graphics.h"
#include "screens/file/file_screen.h"
#include "state/state.h"
#ifndef __EMSCRIPTEN__
#include "child.h"
#endif

namespace {

// The library of each size: its folder and size. Its bytes are kept in a
// file beside it (put back after each delete), not in this process, whose
// memory a child's peak counts from (the kernel's peak starts at the size
// the process had at the fork).
struct Library {
    std::string folder;
    size_t size = 0;
};
constexpr char PRISTINE[] = "pristine.dta";

std::string rootFolder() {
    static std::string root;
    if (root.empty()) {
        char dirTemplate[] = "/tmp/fletchwise-bench-XXXXXX";
        if (mkdtemp(dirTemplate) == nullptr) std::abort();
        root = dirTemplate;
        std::atexit([] { std::filesystem::remove_all(root); });
    }
    return root;
}

// The library as it was made, over what a delete left.
void putBack() {
    std::filesystem::copy_file(PRISTINE, LIBRARY_FILE_NAME, std::filesystem::copy_options::overwrite_existing);
}

// Makes the folder of the library of `records` records the current one,
// writing the library there the first time.
const Library& prepareLibrary(int records) {
    static std::map<int, Library> libraries;
    Library& library = libraries[records];
    if (library.folder.empty()) {
        library.folder = rootFolder() + "/" + std::to_string(records);
        std::filesystem::create_directories(library.folder);
        std::string bytes;
        for (int k = 1; k <= records; ++k) {
            bytes += "Carbon arrow set-up number " + std::to_string(k) + "\r\n";
            for (int i = 0; i < 21; ++i) bytes += formatLibraryNumber(k * 0.25f + i) + "\r\n";
        }
        library.size = bytes.size();
        std::ofstream(library.folder + "/" + PRISTINE, std::ios::binary) << bytes;
    }
    if (chdir(library.folder.c_str()) != 0) std::abort();
    putBack();
    return library;
}

constexpr size_t BLOCK = 1 << 16;

// The first floor: the library's bytes read in blocks, their line ends
// found with a memchr each.
int64_t memchrFloor() {
    int fd = ::open(LIBRARY_FILE_NAME, O_RDONLY);
    if (fd < 0) std::abort();
    static char block[BLOCK];
    int64_t lines = 0;
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) {
        for (const char* at = block; (at = static_cast<const char*>(std::memchr(at, '\n', block + n - at))); ++at)
            ++lines;
    }
    ::close(fd);
    return lines;
}

// The second: the bytes read with read(2) in blocks, their line ends
// counted in one pass over each block.
int64_t readFloor() {
    int fd = ::open(LIBRARY_FILE_NAME, O_RDONLY);
    if (fd < 0) std::abort();
    static char block[BLOCK];
    int64_t lines = 0;
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) lines += std::count(block, block + n, '\n');
    ::close(fd);
    return lines;
}

// Writing the bytes as a rewrite does: a new file, synced, renamed over.
void writeFloor(const std::string& bytes) {
    int fd = ::open("floor.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0 ||
        ::close(fd) != 0 || std::rename("floor.tmp", "floor.dta") != 0)
        std::abort();
}

auto floor = [] { benchmark::DoNotOptimize(memchrFloor()); };

// The read floor's time a call, beside the body's (from x_floor and
// floor_ns), as x_read_floor.
void reportReadFloor(benchmark::State& state, int64_t calls) {
    double floorNs = 0;
    for (int64_t i = 0; i < calls; ++i) {
        auto start = floorbench::Clock::now();
        benchmark::DoNotOptimize(readFloor());
        floorNs += floorbench::nanos(floorbench::Clock::now() - start);
    }
    floorNs /= static_cast<double>(calls);
    state.counters["read_floor_ns"] = floorNs;
    state.counters["x_read_floor"] = state.counters["x_floor"] * state.counters["floor_ns"] / floorNs;
}

void BM_memchrFloor(benchmark::State& state, int records) {
    const Library& library = prepareLibrary(records);
    for (auto _ : state) benchmark::DoNotOptimize(memchrFloor());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(library.size));
}

void BM_readFloor(benchmark::State& state, int records) {
    const Library& library = prepareLibrary(records);
    int64_t lines = 0;
    for (auto _ : state) benchmark::DoNotOptimize(lines = readFloor());
    if (lines != static_cast<int64_t>(records) * LIBRARY_RECORD_LINES) state.SkipWithError("miscounted");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(library.size));
}

void BM_countLibraryRecords(benchmark::State& state, int records) {
    const Library& library = prepareLibrary(records);
    int64_t count = 0;
    floorbench::runAgainstFloor(
        state,
        [&count] {
            countLibraryRecords(count);
            benchmark::DoNotOptimize(count);
        },
        floor);
    reportReadFloor(state, state.iterations());
    if (count != records) state.SkipWithError("miscounted");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(library.size));
}

void BM_drawLibraryList(benchmark::State& state, int records) {
    prepareLibrary(records);
    openHeadlessScreen();
    floorbench::runAgainstFloor(
        state,
        [] {
            drawLibraryList();
            benchmark::DoNotOptimize(screenPixel(150, 100));
        },
        floor);
    reportReadFloor(state, state.iterations());
}

void BM_openLastRecord(benchmark::State& state, int records) {
    prepareLibrary(records);
    floorbench::runAgainstFloor(
        state,
        [records] {
            readLibraryRecord(records, arrowSetup, makeSetup);
            std::string description;
            readLibraryDescription(records, description);
            benchmark::DoNotOptimize(arrowSetup);
            benchmark::DoNotOptimize(description.data());
        },
        floor);
    reportReadFloor(state, state.iterations());
    if (arrowSetup.focPercent != records * 0.25f) state.SkipWithError("not the last record");
}

void BM_formatLibraryNumber(benchmark::State& state) {
    float value = 27.45f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatLibraryNumber(value));
        value += 0.001f;
    }
}
BENCHMARK(BM_formatLibraryNumber);

#ifndef __EMSCRIPTEN__
// The real program's peak resident memory, in kB, from a key script run in
// the library's folder; 0 when it did not end where the script does. This
// process gives back what memory it can first, as the child's peak starts
// from its size.
long programPeakKb(const Library& library, const std::string& keys) {
    malloc_trim(0);
    std::string script = library.folder + "/keys.txt";
    std::ofstream(script, std::ios::binary) << keys;
    ChildRun run;
    run.program = FLETCHWISE_BINARY;
    run.dir = library.folder;
    run.env = {{"FLETCHWISE_VIDEO", "headless"}, {"FLETCHWISE_KEYS", script}};
    ChildResult child = runChild(run);
    std::remove(script.c_str());
    return child.status == 2 ? child.maxRssKb : 0;
}

// This process's resident memory now, in kB.
long ownResidentKb() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
#endif

void BM_deleteMiddleRecord(benchmark::State& state, int records) {
    const Library& library = prepareLibrary(records);
    floorbench::runAgainstFloorEach(
        state, putBack, [records] { deleteLibraryRecord(records / 2); }, floor);
    putBack();
    reportReadFloor(state, state.iterations());
    double ns = state.counters["x_floor"] * state.counters["floor_ns"];
    double writeNs = 0;
    {
        std::string bytes;
        std::ifstream in(PRISTINE, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        for (int i = 0; i < 20; ++i) {
            auto start = floorbench::Clock::now();
            writeFloor(bytes);
            writeNs += floorbench::nanos(floorbench::Clock::now() - start);
        }
    }
    state.counters["write_floor_ns"] = writeNs / 20;
    state.counters["x_write_floor"] = ns / (writeNs / 20);
    state.counters["file_kB"] = static_cast<double>(library.size) / 1024;
#ifndef __EMSCRIPTEN__
    // The program at the File screen, and deleting the middle record there.
    const std::string number = std::to_string(records / 2);
    state.counters["list_rss_kB"] = static_cast<double>(programPeakKb(library, "<Space>f"));
    state.counters["peak_rss_kB"] = static_cast<double>(programPeakKb(library, "<Space>fd" + number + "<Enter>"));
    state.counters["bench_rss_kB"] = static_cast<double>(ownResidentKb());
    struct stat info;
    if (::stat(LIBRARY_FILE_NAME, &info) != 0 || static_cast<size_t>(info.st_size) >= library.size)
        state.SkipWithError("the program deleted nothing");
    putBack();
#endif
}
BENCHMARK_CAPTURE(BM_memchrFloor, 10000, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_readFloor, 10000, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_countLibraryRecords, 10000, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_drawLibraryList, 10000, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_openLastRecord, 10000, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_deleteMiddleRecord, 10000, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_memchrFloor, 100000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_readFloor, 100000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_countLibraryRecords, 100000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_openLastRecord, 100000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_deleteMiddleRecord, 100000, 100000)->Unit(benchmark::kMillisecond);

}  // namespace
