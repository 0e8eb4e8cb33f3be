// The settings files: read a line at a time (in process, over a table of
// the tests' own), damaged files of every kind kept beside before the first
// write and their good values kept (end to end), and the one writer as the
// file system allows it (end to end, as a user the file rights hold for).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"
#include "program_run.h"
#include "settings/settings_file.h"

namespace {

namespace fs = std::filesystem;

// --- Reading a line at a time -------------------------------------------------

bool isCount(int, const std::string& text, const char** why) {
    double value = 0;
    if (settingsNumber(text, value) && value >= 0 && value <= 12 && value == static_cast<int>(value)) return true;
    *why = "not a count";
    return false;
}
bool isColour(int, const std::string& text, const char** why) {
    if (text == "red" || text == "green") return true;
    *why = "not a colour";
    return false;
}
const SettingsEntry NAMED[] = {{"arrows", isCount}, {"fletching", isColour}, {"spares", isCount}};
const SettingsFileShape NAMED_FILE = {"quiver.cfg", NAMED, 3, true, 0};
const SettingsEntry UNNAMED[] = {{nullptr, isColour}};
const SettingsFileShape UNNAMED_FILE = {"colour.cfg", UNNAMED, 1, false, 10};

struct LineCase {
    const char* what;
    std::string text;
    SettingsState state;
    std::vector<std::string> values;
    const char* problem;
};
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.what;
}

const LineCase LINE_CASES[] = {
    {"every line good", "arrows 6\nfletching red\nspares 2\n", SETTINGS_READ, {"6", "red", "2"}, ""},
    {"any order, blanks and blank lines",
     "\n  spares 2  \n\t\nfletching\tgreen\narrows 12",
     SETTINGS_READ,
     {"12", "green", "2"},
     ""},
    {"a line missing is its default", "arrows 6\n", SETTINGS_READ, {"6", "", ""}, ""},
    {"nothing at all", "", SETTINGS_READ, {"", "", ""}, ""},
    {"a name the table lacks",
     "arrows 6\nfletchng red\nspares 2\n",
     SETTINGS_DAMAGED,
     {"6", "", "2"},
     "quiver.cfg line 2: no such setting"},
    {"a name in another case",
     "ARROWS 6\nspares 2\n",
     SETTINGS_DAMAGED,
     {"", "", "2"},
     "quiver.cfg line 1: no such setting"},
    {"a value refused",
     "arrows 6\nfletching blue\nspares 2\n",
     SETTINGS_DAMAGED,
     {"6", "", "2"},
     "quiver.cfg line 2: not a colour"},
    {"a number with more after it",
     "arrows 6 7\nspares 2\n",
     SETTINGS_DAMAGED,
     {"", "", "2"},
     "quiver.cfg line 1: not a count"},
    {"no value", "arrows\nspares 2\n", SETTINGS_DAMAGED, {"", "", "2"}, "quiver.cfg line 1: no value"},
    {"given twice: the first stands",
     "arrows 6\narrows 7\n",
     SETTINGS_DAMAGED,
     {"6", "", ""},
     "quiver.cfg line 2: given twice"},
    {"the first bad line is named",
     "arrows 6\n\nspares x\nfletching blue\n",
     SETTINGS_DAMAGED,
     {"6", "", ""},
     "quiver.cfg line 3: not a count"},
    {"a cut-off last line",
     "arrows 6\nfletching red\nspar",
     SETTINGS_DAMAGED,
     {"6", "red", ""},
     "quiver.cfg line 3: no such setting"},
    {"a byte 0",
     std::string("arrows 6\nspares \0 2\n", 19),
     SETTINGS_DAMAGED,
     {"6", "", ""},
     "quiver.cfg line 2: not text"},
    {"a line too long",
     "arrows 6\nspares 2" + std::string(SETTINGS_LINE_LIMIT, ' ') + "\n",
     SETTINGS_DAMAGED,
     {"6", "", ""},
     "quiver.cfg line 2: too long"},
    {"past the file's limit",
     "arrows 6\nspares 2\n" + std::string(SETTINGS_FILE_LIMIT, ' '),
     SETTINGS_DAMAGED,
     {"6", "", "2"},
     "quiver.cfg line 3: the file is too long"},
};

class SettingsLines : public ::testing::TestWithParam<LineCase> {};

// Each line on its own: the good ones' values stand, the first bad line is
// named, and nothing past the limits is looked at.
TEST_P(SettingsLines, GoodValuesAreKeptAndTheFirstBadLineNamed) {
    const LineCase& c = GetParam();
    SettingsRead read = readSettingsText(NAMED_FILE, c.text);
    EXPECT_EQ(read.state, c.state);
    EXPECT_EQ(read.values, c.values);
    EXPECT_EQ(read.problem, c.problem);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsLines, ::testing::ValuesIn(LINE_CASES),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// One unnamed value is the file's start as the program writes it: a line
// end, or more than the limit, makes it another value.
TEST(SettingsValue, IsTheFilesStartAsWritten) {
    struct Case {
        std::string text;
        const char* value;  // "" when refused
    };
    const Case cases[] = {
        {"red", "red"}, {"green", "green"},        {"red\n", ""}, {"blue", ""}, {"", ""},
        {"red  ", ""},  {"red\nmore lines\n", ""},
    };
    for (const Case& c : cases) {
        SettingsRead read = readSettingsText(UNNAMED_FILE, c.text);
        EXPECT_EQ(read.values[0], c.value) << c.text;
        EXPECT_EQ(read.state, *c.value ? SETTINGS_READ : SETTINGS_DAMAGED) << c.text;
        if (!*c.value) {
            EXPECT_EQ(read.problem, "colour.cfg line 1: not a colour") << c.text;
        }
    }
    // What fits in the limit is the value, whatever follows.
    EXPECT_EQ(readSettingsText(UNNAMED_FILE, "green" + std::string(1000, ' ')).values[0], "");
    EXPECT_EQ(readSettingsText(UNNAMED_FILE, "red").values[0], "red");
}

// The text written for values reads back as them.
TEST(SettingsValue, TextReadsBack) {
    const std::vector<std::string> values = {"6", "green", ""};
    const std::string text = settingsText(NAMED_FILE, values);
    EXPECT_EQ(text, "arrows 6\nfletching green\n");
    EXPECT_EQ(readSettingsText(NAMED_FILE, text).values, values);
    EXPECT_EQ(settingsText(UNNAMED_FILE, {"red"}), "red");
}

// --- Damaged files, end to end ------------------------------------------------

const char DEFAULT_BOW[] =
    "draw_weight_lb 50\r\ndraw_length_in 28\r\nspeed_rating_fps 0\r\nstring_weight_gr 0\r\nmeasured_speed_fps 0\r\n";
// The bow card's keys: the second field (draw weight) typed.
const char BOW_EDIT[] = "b <shot opened> <Down> E 60 <Enter> <Up> <Esc>";
const char BOW_EDITED[] =
    "draw_weight_lb 60\r\ndraw_length_in 29\r\nspeed_rating_fps 0\r\nstring_weight_gr 5\r\nmeasured_speed_fps 0\r\n";

struct DamagedCase {
    const char* name;
    const char* file;
    std::string contents;
    const char* keys;     // after the title panel's key, up to the main screen
    const char* message;  // said when the file is read
    const char* written;  // the file after the keys
    const char* clean;    // a file of the good values alone (null: none), shown as the damaged one is
};
void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.name;
}

const char FIVE_BOW_LINES[] =
    "draw_weight_lb 45\r\ndraw_length_in 29\r\nspeed_rating_fps 0\r\nstring_weight_gr 5\r\nmeasured_speed_fps 0\r\n";

const DamagedCase DAMAGED_CASES[] = {
    {"BowTypo", "bow.cfg",
     "draw_weight_lb 45\r\ndraw_length_in 29\r\nspeed_ratng_fps 300\r\nstring_weight_gr 5\r\nmeasured_speed_fps 0\r\n",
     BOW_EDIT, "*** bow.cfg line 3: no such setting", BOW_EDITED, FIVE_BOW_LINES},
    {"BowValueOutOfRange", "bow.cfg",
     "draw_weight_lb 45\r\ndraw_length_in 29\r\nspeed_rating_fps 0\r\nstring_weight_gr 5000\r\nmeasured_speed_fps "
     "0\r\n",
     BOW_EDIT, "*** bow.cfg line 4: out of its range",
     "draw_weight_lb 60\r\ndraw_length_in 29\r\nspeed_rating_fps 0\r\nstring_weight_gr 0\r\nmeasured_speed_fps 0\r\n",
     "draw_weight_lb 45\r\ndraw_length_in 29\r\n"},
    {"BowCutOffLastLine", "bow.cfg",
     "draw_weight_lb 45\r\ndraw_length_in 29\r\nspeed_rating_fps 0\r\nstring_weight_gr 5\r\nmeasured_spe", BOW_EDIT,
     "*** bow.cfg line 5: no such setting", BOW_EDITED, FIVE_BOW_LINES},
    {"BowTenMegabytesOfTrailingBlanks", "bow.cfg", std::string(FIVE_BOW_LINES) + std::string(10 << 20, ' '), BOW_EDIT,
     "*** bow.cfg line 6: the file is too long", BOW_EDITED, FIVE_BOW_LINES},
    {"PortWithALineEnd", "port.cfg", "LPT3\r\n", "P 1 <shot opened> S 2 <Esc>",
     "*** port.cfg line 1: not one of LPT1 to LPT4", "LPT2", nullptr},
    {"DriverLineEditedByHand", "fws.cfg", "graphics laserjet /r\r\n", "P 2 <shot opened> d <Esc>",
     "*** fws.cfg line 1: not a printer driver's line", "graphics hpdefault /r", nullptr},
};

// Pixels that differ between two shots outside one console row.
int differentOutsideRow(const Image& a, const Image& b, int row) {
    if (a.width != b.width || a.height != b.height) return -1;
    int differ = 0;
    for (int y = 0; y < a.height; ++y) {
        if (y / 16 == row) continue;
        for (int x = 0; x < a.width; ++x) differ += a.at(x, y) != b.at(x, y);
    }
    return differ;
}

class DamagedSettings : public ProgramRun, public ::testing::WithParamInterface<DamagedCase> {};

// A damaged file says which line is bad, on a line of its own below the
// screen's text; its good values stand; the first write keeps it whole as
// FILE.bad, and writes the good values with the new one.
TEST_P(DamagedSettings, TheBadLineIsNamedAndTheFileKeptBeforeTheFirstWrite) {
    const DamagedCase& c = GetParam();
    put(c.file, c.contents);
    run(std::string("<Space> ") + c.keys + " <Esc> <Esc>");
    EXPECT_EQ(result.status, 1) << result.err;
    const std::string name = c.file;
    EXPECT_EQ(result.out.rfind(std::string("\n") + c.message + "\n", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("\n*** The damaged " + name + " is kept as " + name + ".bad"), std::string::npos)
        << result.out;
    Image opened = shot("opened");
    ASSERT_TRUE(opened.valid());
    EXPECT_EQ(consoleTextMismatches(opened, c.message, 0, SETTINGS_MESSAGE_ROW, vga(1)), 0);
    EXPECT_TRUE(file(name + ".bad") == c.contents) << "not kept byte for byte";
    EXPECT_EQ(file(name), c.written);

    // Its good values stand: the screen is the one a file of them alone gives.
    std::string cleanDir = makeScratchDir(std::string("settings_clean_") + c.name);
    if (c.clean) writeFile(cleanDir + "/" + name, c.clean);
    RunResult clean = runFletchwise(cleanDir, std::string("<Space> ") + c.keys + " <Esc> <Esc>");
    EXPECT_EQ(clean.status, 1) << clean.err;
    EXPECT_EQ(differentOutsideRow(opened, loadPng(cleanDir + "/opened.png"), SETTINGS_MESSAGE_ROW), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettings, ::testing::ValuesIn(DAMAGED_CASES),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

// --- The one writer -----------------------------------------------------------

struct WriterCase {
    const char* name;
    mode_t folderMode;  // the folder the program runs in
    mode_t fileMode;    // the file, or the one its link names; 0: no file
    bool linked;        // the file is a link to ../store/real
    mode_t storeMode;   // the folder of the linked file
    bool written;       // the new text is in place
    const char* said;   // what the program says of the write ("FILE" the file's name), or null
};
void PrintTo(const WriterCase& c, std::ostream* out) {
    *out << c.name;
}

const WriterCase WRITER_CASES[] = {
    {"Writable", 0777, 0666, false, 0, true, nullptr},
    {"Unreadable", 0777, 0200, false, 0, false, "\n*** Cannot read FILE: the change is not kept"},
    {"ReadOnlyFile", 0777, 0444, false, 0, false, "\n*** Cannot write FILE: it may not be written"},
    {"Link", 0777, 0666, true, 0777, true, nullptr},
    {"LinkIntoAReadOnlyFolder", 0777, 0666, true, 0555, true, nullptr},
    {"LinkToAReadOnlyFile", 0777, 0444, true, 0777, false, "\n*** Cannot write FILE: it may not be written"},
    {"ReadOnlyFolder", 0555, 0666, false, 0, true, nullptr},
    {"MissingInAReadOnlyFolder", 0555, 0, false, 0, false, "\n*** Cannot create FILE"},
};

// A settings file and the keys that write it.
struct Written {
    const char* file;
    const char* before;
    const char* keys;
    const char* after;
};
const Written WRITTEN_FILES[] = {
    {"bow.cfg", DEFAULT_BOW, "b <Down> E 60 <Enter> <Up> <Esc>",
     "draw_weight_lb 60\r\ndraw_length_in 28\r\nspeed_rating_fps 0\r\nstring_weight_gr 0\r\nmeasured_speed_fps 0\r\n"},
    {"port.cfg", "LPT1", "P 1 S 3 <Esc>", "LPT3"},
};

mode_t modeOf(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

ino_t inodeOf(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SettingsWriter : public ::testing::TestWithParam<WriterCase> {};

// Every settings file is written as the library is: refused where it may not
// be read or written (with a message naming it), through a link to the file
// it names, in place where the folder takes no new file; nothing is left
// beside it.
TEST_P(SettingsWriter, WritesWhereTheFileSystemAllowsIt) {
    const WriterCase& c = GetParam();
    for (const Written& w : WRITTEN_FILES) {
        SCOPED_TRACE(w.file);
        std::string dir =
            makeScratchDirFor(unprivilegedUser(), std::string("settings_writer_") + c.name + "_" + w.file);
        std::string work = dir + "/work", store = dir + "/store";
        fs::create_directories(work);
        std::string target = work + "/" + w.file;
        if (c.linked) {
            fs::create_directories(store);
            target = store + "/real";
            fs::create_symlink(std::string("../store/real"), work + "/" + w.file);
        }
        if (c.fileMode != 0) writeFile(target, w.before);
        writeFile(work + "/keys.txt", "");
        ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
        ASSERT_EQ(::chmod((work + "/keys.txt").c_str(), 0666), 0);
        if (c.fileMode != 0) {
            ASSERT_EQ(::chmod(target.c_str(), c.fileMode), 0);
        }
        const ino_t inode = inodeOf(target);
        ASSERT_EQ(::chmod(work.c_str(), c.folderMode), 0);
        if (c.linked) {
            ASSERT_EQ(::chmod(store.c_str(), c.storeMode), 0);
        }

        RunResult run = runFletchwise(work, std::string("<Space> ") + w.keys + " <Esc> <Esc>",
                                      {{"FLETCHWISE_SHOTS", dir}}, 60000, unprivilegedUser());
        ::chmod(work.c_str(), 0777);
        if (c.linked) ::chmod(store.c_str(), 0777);
        EXPECT_EQ(run.status, 1) << run.err;

        if (c.fileMode == 0) {
            EXPECT_FALSE(fileExists(target));
        } else {
            EXPECT_EQ(readFile(target), c.written ? w.after : w.before);
            EXPECT_EQ(modeOf(target), c.fileMode) << "the file keeps its rights";
        }
        if ((c.folderMode == 0555 || c.storeMode == 0555) && c.written) {
            EXPECT_EQ(inodeOf(target), inode) << "written in place";
        }
        if (c.said) {
            std::string said = c.said;
            said.replace(said.find("FILE"), 4, w.file);
            EXPECT_NE(run.out.find(said), std::string::npos) << run.out;
        } else {
            EXPECT_EQ(run.out, "");
        }
        std::vector<std::string> expected = {"keys.txt"};
        if (c.fileMode != 0 || c.linked) expected.push_back(w.file);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(namesIn(work), expected);
        if (c.linked) {
            EXPECT_TRUE(fs::is_symlink(work + "/" + w.file)) << "the link stays a link";
            EXPECT_EQ(namesIn(store), std::vector<std::string>{"real"});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsWriter, ::testing::ValuesIn(WRITER_CASES),
                         [](const ::testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

}  // namespace
