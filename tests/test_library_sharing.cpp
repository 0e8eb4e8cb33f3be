// The library as file rights, links and other programs leave it, end to end
// through the real binary: read-only files and folders, a SAVEFWS.DTA that
// is a symbolic link, two copies of the program at once and a lock held by
// another program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"
#include "library_fixtures.h"

namespace {

namespace fs = std::filesystem;

const std::string CANNOT_OPEN = "\n*** Cannot open file ***\n";
const std::string CANNOT_WRITE = "\n*** Cannot write file ***\n";
const std::string BUSY = "\n*** File is busy, try again ***\n";

std::string record(const std::string& description, int seed) {
    return withCrLf(libraryRecord(description, countingValues(seed)));
}

const std::string FIRST = record("first", 1), SECOND = record("second", 100), THIRD = record("third", 200);
const std::string LIBRARY = FIRST + SECOND + THIRD;

// Screen y of list row k.
int rowY(int k) {
    return 83 + 15 + 15 * (k - 1);
}

int rowMismatches(const Image& image, int k, const std::string& text) {
    return textMismatches(image, text, 102 + 38, rowY(k), H_LEFT, V_CENTRE, vga(0));
}

// The name in the bottom bar while showDescriptionAndWait waits.
int nameMismatches(const Image& image, const std::string& name) {
    return textMismatches(image, name, 320, 474, H_CENTRE, V_CENTRE, vga(0));
}

mode_t modeOf(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Another program's lock on a file, held while it lives.
struct HeldLock {
    int fd;
    explicit HeldLock(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_GE(fd, 0) << path;
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
    }
    ~HeldLock() { ::close(fd); }
};

struct RightsCase {
    const char* name;
    mode_t folderMode;  // the folder the program runs in
    mode_t fileMode;    // SAVEFWS.DTA, or the file it links to
    bool linked;        // SAVEFWS.DTA links to ../store/real.dta
    mode_t storeMode;   // the folder of the linked file
    const char* fault;  // FLETCHWISE_TEST_FAULT, or null
    bool deleted;       // record 2 goes
};
void PrintTo(const RightsCase& c, std::ostream* out) {
    *out << c.name;
}

const RightsCase RIGHTS_CASES[] = {
    {"Writable", 0777, 0666, false, 0, nullptr, true},
    {"ReadOnlyFile", 0777, 0444, false, 0, nullptr, false},
    {"ReadOnlyFolder", 0555, 0666, false, 0, nullptr, true},
    {"ReadOnlyFolderAndAFailedWrite", 0555, 0666, false, 0, "write-half", false},
    {"Link", 0777, 0666, true, 0777, nullptr, true},
    {"LinkIntoAReadOnlyFolder", 0777, 0666, true, 0555, nullptr, true},
    {"LinkToAReadOnlyFile", 0777, 0444, true, 0777, nullptr, false},
};

class DeleteRights : public ::testing::TestWithParam<RightsCase> {};

// Delete refuses exactly where the library cannot be written, writes a
// folder it cannot write in place, and goes through a link to its target.
TEST_P(DeleteRights, DeleteChangesTheLibraryOnlyWhereItCanBeWritten) {
    const RightsCase& c = GetParam();
    std::string dir = makeScratchDirFor(unprivilegedUser(), std::string("sharing_rights_") + c.name);
    std::string lib = dir + "/lib", store = dir + "/store";
    fs::create_directories(lib);
    std::string file = lib + "/SAVEFWS.DTA";
    if (c.linked) {
        fs::create_directories(store);
        file = store + "/real.dta";
        fs::create_symlink("../store/real.dta", lib + "/SAVEFWS.DTA");
    }
    writeFile(file, LIBRARY);
    writeFile(lib + "/keys.txt", "");
    // The program, perhaps as another user, writes its shots beside.
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    ASSERT_EQ(::chmod((lib + "/keys.txt").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(lib.c_str(), c.folderMode), 0);
    if (c.linked) {
        ASSERT_EQ(::chmod(store.c_str(), c.storeMode), 0);
    }
    EnvList env = {{"FLETCHWISE_SHOTS", dir}};
    if (c.fault) env.push_back({"FLETCHWISE_TEST_FAULT", c.fault});

    RunResult run =
        runFletchwise(lib, "<Space> f d 2 <Enter> <shot deleted> <Esc> <Esc> <Esc>", env, 60000, unprivilegedUser());
    ::chmod(lib.c_str(), 0777);
    if (c.linked) ::chmod(store.c_str(), 0777);
    EXPECT_EQ(run.status, 1) << run.err;

    EXPECT_EQ(readFile(file), c.deleted ? FIRST + THIRD : LIBRARY);
    EXPECT_EQ(modeOf(file), c.fileMode);
    EXPECT_EQ(run.out.find(CANNOT_WRITE) != std::string::npos, !c.deleted) << run.out;
    EXPECT_EQ(namesIn(lib), (std::vector<std::string>{"SAVEFWS.DTA", "keys.txt"}));
    if (c.linked) {
        EXPECT_TRUE(fs::is_symlink(lib + "/SAVEFWS.DTA"));
        EXPECT_EQ(namesIn(store), std::vector<std::string>{"real.dta"});
    }
    Image shot = loadPng(dir + "/deleted.png");
    ASSERT_TRUE(shot.valid());
    // The list reads only a library it may write (opened for update).
    if (c.fileMode & 0002) {
        EXPECT_EQ(rowMismatches(shot, 2, c.deleted ? "third" : "second"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteRights, ::testing::ValuesIn(RIGHTS_CASES),
                         [](const ::testing::TestParamInfo<RightsCase>& info) { return std::string(info.param.name); });

// A Save whose record is not written whole says so and leaves the set-up
// untitled.
TEST(FailedSave, LeavesTheSetUpUntitled) {
    struct Case {
        const char* name;
        bool folder;  // SAVEFWS.DTA is a folder
        mode_t fileMode;
        const char* fault;  // FLETCHWISE_TEST_FAULT, or null
    };
    const Case cases[] = {
        {"Folder", true, 0, nullptr},
        {"ReadOnlyFile", false, 0444, nullptr},
        {"HalfWritten", false, 0666, "write-half"},
    };
    for (const Case& c : cases) {
        std::string dir = makeScratchDirFor(unprivilegedUser(), std::string("sharing_failed_save_") + c.name);
        std::string lib = dir + "/lib";
        fs::create_directories(lib);
        if (c.folder) {
            fs::create_directories(lib + "/SAVEFWS.DTA");
        } else {
            writeFile(lib + "/SAVEFWS.DTA", LIBRARY);
            ASSERT_EQ(::chmod((lib + "/SAVEFWS.DTA").c_str(), c.fileMode), 0);
        }
        ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
        ASSERT_EQ(::chmod(lib.c_str(), 0777), 0);
        EnvList env = {{"FLETCHWISE_SHOTS", dir}};
        if (c.fault) env.push_back({"FLETCHWISE_TEST_FAULT", c.fault});
        RunResult run = runFletchwise(lib, "<Space> f s named <Enter> <Esc> c <shot calc> x <Esc> <Esc>", env, 60000,
                                      unprivilegedUser());
        EXPECT_EQ(run.status, 1) << c.name << run.err;
        EXPECT_NE(run.out.find(CANNOT_WRITE), std::string::npos) << c.name << run.out;
        if (!c.folder) {
            EXPECT_EQ(readFile(lib + "/SAVEFWS.DTA"), LIBRARY) << c.name;
        }
        EXPECT_EQ(nameMismatches(loadPng(dir + "/calc.png"), "*** Untitled ***"), 0) << c.name;
    }
}

// One copy deletes record 1 thirty times while the other saves thirty
// records: every saved record is kept and exactly thirty old ones go.
TEST(TwoCopies, DeletingWhileTheOtherSavesLosesNothing) {
    std::string dir = makeScratchDir("sharing_two_copies");
    const int oldRecords = 2000, changes = 30;
    std::vector<std::string> old;
    std::string library;
    for (int k = 1; k <= oldRecords; ++k) {
        old.push_back(record("old " + std::to_string(k), k));
        library += old.back();
    }
    writeFile(dir + "/SAVEFWS.DTA", library);
    std::string saves = "<Space> f ", deletes = "<Space> f ";
    for (int i = 1; i <= changes; ++i) {
        saves += "s new" + std::to_string(i) + " <Enter> ";
        deletes += "d 1 <Enter> ";
    }
    std::vector<RunResult> runs =
        runFletchwiseTogether(dir, {saves + "<Esc> <Esc> <Esc>", deletes + "<Esc> <Esc> <Esc>"});
    for (const RunResult& run : runs) {
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out.find("***"), std::string::npos) << run.out;
    }

    std::string expected;
    for (int k = changes + 1; k <= oldRecords; ++k) expected += old[static_cast<size_t>(k - 1)];
    for (int i = 1; i <= changes; ++i)
        expected += withCrLf(libraryRecord("new" + std::to_string(i), DEFAULT_LIBRARY_VALUES));
    std::string got = readFile(dir + "/SAVEFWS.DTA");
    size_t lines = static_cast<size_t>(std::count(got.begin(), got.end(), '\n'));
    EXPECT_TRUE(got == expected) << "the library has " << lines << " lines for "
                                 << 22 * (oldRecords - changes + changes) << " expected";
}

// While another program holds the library's lock, Open still reads it; Save
// and Delete wait, then say the library is busy and change nothing, and the
// set-up keeps the name it had.
TEST(HeldLock, SaveAndDeleteSayTheLibraryIsBusy) {
    std::string dir = makeScratchDir("sharing_held_lock");
    writeFile(dir + "/SAVEFWS.DTA", LIBRARY);
    RunResult run;
    {
        HeldLock held(dir + "/SAVEFWS.DTA");
        run = runFletchwise(dir,
                            "<Space> f o 2 <Enter> x f s named <Enter> <shot saved> d 1 <Enter> <shot deleted> "
                            "<Esc> c <shot calc> x <Esc> <Esc>");
    }
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(readFile(dir + "/SAVEFWS.DTA"), LIBRARY);
    size_t first = run.out.find(BUSY);
    ASSERT_NE(first, std::string::npos) << run.out;
    EXPECT_NE(run.out.find(BUSY, first + 1), std::string::npos) << run.out;
    EXPECT_EQ(rowMismatches(loadPng(dir + "/deleted.png"), 1, "first"), 0);
    EXPECT_EQ(nameMismatches(loadPng(dir + "/calc.png"), "second"), 0);
}

}  // namespace
