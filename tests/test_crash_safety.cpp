// Changes that outlast a crash and a power cut: the real program killed with
// SIGKILL at many moments of a Delete in a large library leaves the library
// whole, old or new, and nothing beside it once the next change (a Save) or
// the next look at the library has run; a finished change has synced the
// folder after its rename (seen by strace).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "child.h"
#include "e2e.h"
#include "library_fixtures.h"
#include "program_run.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int RECORDS = 30000;
constexpr int KILLS = 40;
const std::string DELETE_SECOND = "<Space> f d 2 <Enter>";
// The next change: a Save, which appends under the library's lock.
const std::string SAVE_NEXT = "<Space> f s next <Enter>";

// Another program holding path's lock, as a change being written holds it:
// flock running sleep, once it has the lock (stopped by the caller).
BackgroundChild holdLock(const std::string& path) {
    BackgroundChild holder =
        startChild(ChildRun{"/usr/bin/flock", {path, "sleep", "30"}, "", {}, false, false, 0}, "", "");
    if (holder.pid <= 0) return holder;
    // The lock is taken once flock runs its command.
    for (int waited = 0; waited < 5000; waited += 20) {
        if (runChild(ChildRun{"/usr/bin/flock", {"-n", path, "true"}, "", {}}).status != 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return holder;
}

// Files the program's replacing leaves beside the library.
std::vector<std::string> strays(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(".fletchwise-", 0) == 0) found.push_back(name);
    }
    return found;
}

struct KillCase {
    const char* name;
    const char* fault;  // FLETCHWISE_TEST_FAULT
};
void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.name;
}

class KilledDelete : public ProgramRun, public ::testing::WithParamInterface<KillCase> {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        for (int k = 1; k <= RECORDS; ++k) {
            std::string record = withCrLf(libraryRecord("arrow " + std::to_string(k), countingValues(k)));
            before += record;
            if (k != 2) after += record;
        }
    }
    std::string before, after;
    const std::string saved = withCrLf(libraryRecord("next", DEFAULT_LIBRARY_VALUES));
};

TEST_P(KilledDelete, LeavesTheLibraryWholeAndNothingBesideItAfterTheNextChange) {
    const EnvList env = {{"FLETCHWISE_TEST_FAULT", GetParam().fault}};
    // How long a whole run takes, so the kills spread over it.
    put("SAVEFWS.DTA", before);
    Clock::time_point start = Clock::now();
    run(DELETE_SECOND, env);
    auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    ASSERT_EQ(result.status, 2) << result.err;
    ASSERT_EQ(file("SAVEFWS.DTA"), after);
    EXPECT_TRUE(strays(dir).empty());

    int oldSeen = 0, newSeen = 0, leftBehind = 0;
    // While no kill has yet fallen after the rename (a loaded machine runs
    // slower than the timed run did), more kills come later and later.
    for (int i = 0; i < KILLS || (newSeen == 0 && i < 2 * KILLS); ++i) {
        put("SAVEFWS.DTA", before);
        BackgroundChild child = startChild(fletchwiseRun(dir, DELETE_SECOND, env), "", "");
        ASSERT_GT(child.pid, 0);
        // Up to half a run past its usual end, then twice as late every 5 kills.
        const long long late = i < KILLS ? whole * 3 * (i + 1) / (2 * KILLS) : (whole * 3 / 2) << ((i - KILLS) / 5 + 1);
        std::this_thread::sleep_for(std::chrono::microseconds(late));
        ::kill(child.pid, SIGKILL);
        ASSERT_TRUE(childEnded(child, 10000));
        std::string library = file("SAVEFWS.DTA");
        ASSERT_TRUE(library == before || library == after) << "kill " << i << ": " << library.size() << " bytes";
        (library == before ? oldSeen : newSeen)++;
        if (!strays(dir).empty()) ++leftBehind;
        // The next change clears what the killed one left.
        run(SAVE_NEXT, env);
        ASSERT_EQ(result.status, 2) << result.err;
        ASSERT_EQ(file("SAVEFWS.DTA"), library + saved);
        ASSERT_EQ(strays(dir), std::vector<std::string>{}) << "after kill " << i;
    }
    // The kills fell before and after the rename.
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);
    // Named files are seen left behind, and cleared; unnamed ones never are
    // but in the moment between their naming and the rename.
    if (std::string(GetParam().fault) == "no-unnamed") {
        EXPECT_GT(leftBehind, 0);
    }
    std::printf("kills: %d old, %d new, %d left a file beside it (whole run %lld us)\n", oldSeen, newSeen, leftBehind,
                static_cast<long long>(whole));
}

INSTANTIATE_TEST_SUITE_P(Files, KilledDelete,
                         ::testing::Values(KillCase{"Unnamed", ""}, KillCase{"Named", "no-unnamed"}),
                         [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

// A stopped program's file of the program's pattern goes at the next change;
// one another program is writing (its lock held) stays.
TEST_F(ProgramRun, TheNextChangeRemovesOnlyWhatNoChangeHolds) {
    put("SAVEFWS.DTA", withCrLf(libraryRecord("one", countingValues(1)) + libraryRecord("two", countingValues(2))));
    put(".fletchwise-Stale1", "left by a killed program");
    put(".fletchwise-Busy01", "being written");
    put(".fletchwise-longer-name", "not the program's pattern");
    put("fletchwise-Other1", "not hidden: not the program's");
    BackgroundChild holder = holdLock(dir + "/.fletchwise-Busy01");
    ASSERT_GT(holder.pid, 0);
    run("<Space> f d 1 <Enter>");
    stopChild(holder, 100);
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_FALSE(fileExists(dir + "/.fletchwise-Stale1"));
    EXPECT_TRUE(fileExists(dir + "/.fletchwise-Busy01"));
    EXPECT_TRUE(fileExists(dir + "/.fletchwise-longer-name"));
    EXPECT_TRUE(fileExists(dir + "/fletchwise-Other1"));
    EXPECT_EQ(file("SAVEFWS.DTA"), withCrLf(libraryRecord("two", countingValues(2))));
}

// A user who only reads the library keeps no stale copy beside it: every
// look at the library removes those no change holds.
TEST_F(ProgramRun, ReadingTheLibraryRemovesWhatNoChangeHolds) {
    const std::string library =
        withCrLf(libraryRecord("one", countingValues(1)) + libraryRecord("two", countingValues(2)));
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"the list alone", "<Space> f <Esc>"},
        {"an Open", "<Space> f o 2 <Enter> <Space>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("SAVEFWS.DTA", library);
        put(".fletchwise-Stale1", library);
        put(".fletchwise-Busy01", "being written");
        BackgroundChild holder = holdLock(dir + "/.fletchwise-Busy01");
        ASSERT_GT(holder.pid, 0);
        run(c.script);
        stopChild(holder, 100);
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_FALSE(fileExists(dir + "/.fletchwise-Stale1"));
        EXPECT_TRUE(fileExists(dir + "/.fletchwise-Busy01"));
        EXPECT_TRUE(file("SAVEFWS.DTA") == library) << "the library changed";
    }
}

// strace's record of the calls that put a change on the disk.
struct SyncCase {
    const char* name;
    const char* script;
    const char* fault;
    const char* file;  // what the change renames or creates
    bool renamed;      // replaced by a rename (else appended to a new file)
};
void PrintTo(const SyncCase& c, std::ostream* out) {
    *out << c.name;
}

class FolderSync : public ProgramRun, public ::testing::WithParamInterface<SyncCase> {};

// The lines of the trace from the first that holds `from`.
std::vector<std::string> linesFrom(const std::string& trace, const std::string& from) {
    std::vector<std::string> lines;
    size_t at = trace.find(from);
    if (at == std::string::npos) return lines;
    at = trace.rfind('\n', at);
    at = at == std::string::npos ? 0 : at + 1;
    while (at < trace.size()) {
        size_t end = trace.find('\n', at);
        if (end == std::string::npos) end = trace.size();
        lines.push_back(trace.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

TEST_P(FolderSync, TheFolderIsSyncedAfterTheChange) {
    const SyncCase& c = GetParam();
    if (runChild(ChildRun{"/usr/bin/strace", {"-o", "/dev/null", "/bin/true"}, "", {}}).status != 0)
        GTEST_SKIP() << "strace cannot trace here";
    put("SAVEFWS.DTA", withCrLf(libraryRecord("one", countingValues(1)) + libraryRecord("two", countingValues(2))));
    if (!c.renamed) std::remove((dir + "/SAVEFWS.DTA").c_str());
    // LeakSanitizer cannot run under a tracer; the untraced runs look for leaks.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ChildRun traced = fletchwiseRun(
        dir, c.script,
        {{"FLETCHWISE_TEST_FAULT", c.fault}, {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}});
    std::string trace = dir + "/trace.txt";
    traced.args = {"-f",          "-o", trace, "-e", "trace=openat,rename,renameat,renameat2,fsync,fdatasync,linkat",
                   traced.program};
    traced.program = "/usr/bin/strace";
    ChildResult r = runChild(traced);
    ASSERT_EQ(r.status, 2) << r.err;
    std::string text = readFile(trace);
    // From the change on: for a rename, the rename over the file, then the
    // folder opened and synced; for a new file, its creation, then the same.
    std::vector<std::string> lines =
        linesFrom(text, c.renamed ? std::string(c.file) + "\")" : "\"" + std::string(c.file) + "\", O_RDWR|O_CREAT");
    ASSERT_FALSE(lines.empty()) << text;
    if (c.renamed) {
        ASSERT_NE(lines[0].find("rename"), std::string::npos) << lines[0];
    }
    bool synced = false;
    std::string folderFd;
    for (const std::string& line : lines) {
        size_t equals = line.rfind(" = ");
        if (line.find("O_DIRECTORY") != std::string::npos && equals != std::string::npos)
            folderFd = line.substr(equals + 3);
        if (!folderFd.empty() && line.find("fsync(" + folderFd + ")") != std::string::npos &&
            line.find(" = 0") != std::string::npos) {
            synced = true;
            break;
        }
    }
    EXPECT_TRUE(synced) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FolderSync,
    ::testing::Values(SyncCase{"DeleteUnnamed", "<Space> f d 1 <Enter>", "", "SAVEFWS.DTA", true},
                      SyncCase{"DeleteNamed", "<Space> f d 1 <Enter>", "no-unnamed", "SAVEFWS.DTA", true},
                      SyncCase{"SaveToANewLibrary", "<Space> f s New <Enter>", "", "SAVEFWS.DTA", false},
                      SyncCase{"PortSetting", "<Space> P 1 S 3", "", "port.cfg", true}),
    [](const ::testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.name); });

}  // namespace
