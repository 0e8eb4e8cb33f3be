// The installed tree: files under a scratch prefix, the desktop entry, the
// man pages, the licence and changelog, the launcher run from elsewhere, and
// the Debian package with Debian's checker run on it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e.h"

namespace fs = std::filesystem;

namespace {

// Drives the installed and packaged program through shell commands, then compares the files and
// logs they leave in a scratch directory with expected text. The two fixtures prepare that
// directory before each test body: Installed runs a fresh install beneath its own prefix,
// DebianPackage has cpack build a package. A test may therefore overwrite or move its tree without
// touching another's. Commands go through shell(), which reports an exit status and sends output
// to a log. The launcher tests reuse one log and one key script per scratch directory, so a log
// has to be read before the next start overwrites it.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // Nothing can be escaped inside single quotes, so a quote in the text closes the string,
        // adds an escaped quote and opens a new string: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Exit status of a shell command, its output kept in log.
int shell(const std::string& command, const std::string& log) {
    // The redirection is appended to the text, so in a list such as "a && b" it covers only b.
    // Callers that redirect a stream themselves wrap their command in braces, and this outer
    // redirection then collects what is left.
    int status = std::system((command + " >" + shellQuoted(log) + " 2>&1").c_str());
    // A shell ended by a signal, or one that could not be started, gives -1, which no real exit
    // status (0 to 255) can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Asks the shell itself, so no helper program is needed. The name goes in unquoted and must be a
// plain word.
bool onPath(const char* tool) {
    return shell(std::string("command -v ") + tool, "/dev/null") == 0;
}

// Follows symbolic links and looks at the owner's execute bit only; a missing file or a directory
// gives false.
bool executable(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR);
}

// Takes the folder of the program's binary as the top of the build tree, so the binary must be
// built there, beside the install script and CPackConfig.cmake that the fixtures need.
std::string buildDir() {
    return fs::path(FLETCHWISE_BINARY).parent_path().string();
}

// The text of a gzipped file; empty when it cannot be read.
std::string gunzipped(const std::string& path, const std::string& scratch) {
    // Each call overwrites the same scratch file. Texts returned earlier are copies and stay
    // valid.
    std::string out = scratch + "/gunzipped.txt";
    return shell("gzip -dc " + shellQuoted(path), out) == 0 ? readFile(out) : std::string();
}

// Without a newline, find gives npos and substr returns the whole text.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// The licence text of LICENSE from its permission notice on, as a plain
// text without trailing blank lines.
std::string licenceText() {
    std::string licence = readFile(std::string(FLETCHWISE_SOURCE_DIR) + "/LICENSE");
    size_t start = licence.find("Permission is hereby granted");
    // A licence without the notice gives an empty text, which the caller checks for separately, so
    // that two empty texts do not count as a match.
    if (start == std::string::npos) return std::string();
    licence.erase(0, start);
    while (!licence.empty() && licence.back() == '\n') licence.pop_back();
    return licence;
}

// Fixture giving each test its own installed tree. The paths are set in SetUp, so at() is
// meaningful only from there on.
struct Installed : ::testing::Test {
    std::string scratch, prefix;
    void SetUp() override {
        scratch =
            makeScratchDir(std::string("install_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        prefix = scratch + "/prefix";
        // The prefix given here overrides the one configured, so the install needs no special
        // rights. The install step does not build anything: the build tree must be complete
        // beforehand.
        int status = shell("cmake --install " + shellQuoted(buildDir()) + " --prefix " + shellQuoted(prefix),
                           scratch + "/install.log");
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // tree being there.
        ASSERT_EQ(status, 0) << readFile(scratch + "/install.log");
    }
    std::string at(const std::string& relative) const { return prefix + "/" + relative; }
};

TEST_F(Installed, PutsEveryFileInPlace) {
    EXPECT_TRUE(executable(at("bin/fletchwise")));
    EXPECT_TRUE(executable(at("bin/fletchwise-launch")));
    EXPECT_EQ(readFile(at("share/fletchwise/fws.hlp")), readFile(std::string(FLETCHWISE_SOURCE_DIR) + "/data/fws.hlp"));
    // The comparison above would also hold for two empty texts.
    EXPECT_FALSE(readFile(at("share/fletchwise/fws.hlp")).empty());

    std::string icon = readFile(at("share/icons/hicolor/scalable/apps/fletchwise.svg"));
    EXPECT_NE(icon.find("<svg"), std::string::npos);

    std::string entry = readFile(at("share/applications/fletchwise.desktop"));
    // The leading newline ties the key to the start of a line, so TryExec= would not match. No
    // newline follows the command, which leaves room for arguments.
    EXPECT_NE(entry.find("\nExec=fletchwise-launch"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=fletchwise\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nTerminal=false\n"), std::string::npos) << entry;

    // Section 1, user commands.
    for (const char* page : {"share/man/man1/fletchwise.1.gz", "share/man/man1/fletchwise-launch.1.gz"})
        EXPECT_FALSE(gunzipped(at(page), scratch).empty()) << page;
    // Section 6 is the one for games; the pages must not end up there.
    EXPECT_FALSE(fs::exists(at("share/man/man6")));
}

TEST_F(Installed, ShipsTheLicenceAsAMachineReadableCopyrightFile) {
    std::string copyright = readFile(at("share/doc/fletchwise/copyright"));
    // rfind with position 0 can match only at the very start, which makes it a "starts with" test.
    // The same idiom is used throughout these tests.
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u)
        << copyright;
    EXPECT_NE(copyright.find("\nFiles: *\nCopyright: 2026 FLETCHWISE PLUS developers\nLicense: Expat\n"),
              std::string::npos)
        << copyright;

    // The licence paragraph, unfolded, is the text of LICENSE.
    const std::string head = "\n\nLicense: Expat\n";
    size_t start = copyright.find(head);
    ASSERT_NE(start, std::string::npos) << copyright;
    std::string unfolded;
    std::string rest = copyright.substr(start + head.size());
    // Walks the rest line by line. A last line without a newline ends at the text's end, and at
    // then lies past it, which stops the loop.
    for (size_t at = 0; at < rest.size();) {
        size_t end = rest.find('\n', at);
        if (end == std::string::npos) end = rest.size();
        std::string line = rest.substr(at, end - at);
        at = end + 1;
        // Must come before the substr(1) below, which throws on an empty line. It also means the
        // licence paragraph has to be the last one, since a blank line after it fails here.
        ASSERT_EQ(line.rfind(' ', 0), 0u) << "a continuation line starts with a space: " << line;
        unfolded += (line == " ." ? std::string() : line.substr(1)) + "\n";
    }
    // The loop ends each line with a newline, while licenceText() has none at its end.
    unfolded.pop_back();
    EXPECT_FALSE(licenceText().empty());
    EXPECT_EQ(unfolded, licenceText());
}

TEST_F(Installed, ChangelogAndManPageNameTheProjectVersion) {
    std::string changelog = gunzipped(at("share/doc/fletchwise/changelog.gz"), scratch);
    // The closing bracket and space belong to the match, so a project version 1.2 is not satisfied
    // by an entry for 1.20.
    EXPECT_EQ(firstLine(changelog).rfind(std::string("fletchwise (") + FLETCHWISE_VERSION + ") ", 0), 0u)
        << firstLine(changelog);
    // Debian's changelog format wants two spaces between the address and the date.
    EXPECT_NE(changelog.find("\n -- FLETCHWISE PLUS developers <maintainers@fletchwise.example.org>  "),
              std::string::npos)
        << changelog;

    std::string page = gunzipped(at("share/man/man1/fletchwise.1.gz"), scratch);
    EXPECT_NE(firstLine(page).find(std::string("\"fletchwise ") + FLETCHWISE_VERSION + "\""), std::string::npos)
        << firstLine(page);
}

TEST_F(Installed, DesktopEntryValidates) {
    // A missing validator skips the test, unlike strace and lintian below, whose absence is a
    // failure.
    if (!onPath("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate not installed";
    std::string log = scratch + "/validate.log";
    EXPECT_EQ(shell("desktop-file-validate " + shellQuoted(at("share/applications/fletchwise.desktop")), log), 0)
        << readFile(log);
    EXPECT_EQ(readFile(log), "") << "no warnings either";
}

TEST_F(Installed, ManPageNamesFilesAndEnvironment) {
    std::string page = gunzipped(at("share/man/man1/fletchwise.1.gz"), scratch);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.rfind(".TH FLETCHWISE 1 ", 0), 0u);
    // The names are sought in the roff source, not in the formatted page, which is why the hyphen
    // of the last one carries a backslash.
    for (const char* name :
         {"fws.hlp", "SAVEFWS.DTA", "port.cfg", "fws.cfg", "*.FLI", "FLETCHWISE_VIDEO", "FLETCHWISE_ADAPTER",
          "FLETCHWISE_FONTS", "FLETCHWISE_KEYS", "FLETCHWISE_SHOTS", "FLETCHWISE_DOS_VERSION", "FLETCHWISE_LPT1",
          "FLETCHWISE_LPT4", "FLETCHWISE_LPT1_STATUS", "FLETCHWISE_LPT4_STATUS", "fletchwise\\-launch"})
        EXPECT_NE(page.find(name), std::string::npos) << name;
    if (onPath("man")) {
        std::string log = scratch + "/man.log";
        // Only the warnings reach the log.
        std::string text = scratch + "/page.txt";
        // The page text is redirected inside the braces, leaving standard error for the log. The
        // fixed locale and width keep the wording and line breaks the same on each machine.
        EXPECT_EQ(shell("{ LC_ALL=C MANWIDTH=80 man --warnings -l " +
                            shellQuoted(at("share/man/man1/fletchwise.1.gz")) + " >" + shellQuoted(text) + "; }",
                        log),
                  0);
        EXPECT_EQ(readFile(log), "") << "roff warnings";
        // The window's own keys and the mouse, as the page reads, with
        // the spaces of justified lines taken as one.
        std::string read;
        // Line breaks count as spaces too, so a phrase wrapped over two lines still matches:
        // "full\n   screen" reads "full screen". The cast is needed because isspace must not get a
        // negative value, and read.empty() guards back().
        for (char c : readFile(text))
            if (!std::isspace(static_cast<unsigned char>(c)) || read.empty() || read.back() != ' ')
                read += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
        for (const char* words : {"THE WINDOW", "F11, Alt+Enter", "Switch full screen on and off", "Left mouse button",
                                  "Middle mouse button", "Ctrl+V, Shift+Insert"})
            EXPECT_NE(read.find(words), std::string::npos) << words << "\n" << read;

        // The launcher's page is the program's, found through the manual path.
        std::string shown = scratch + "/launch_page.txt";
        // -M limits the search to the scratch tree, so a page already installed on the system
        // cannot be shown instead.
        EXPECT_EQ(shell("{ LC_ALL=C MANWIDTH=80 man --warnings -M " + shellQuoted(at("share/man")) +
                            " 1 fletchwise-launch >" + shellQuoted(shown) + "; }",
                        log),
                  0);
        EXPECT_EQ(readFile(log), "") << "roff warnings";
        EXPECT_NE(readFile(shown).find("fletchwise, fletchwise-launch - arrow balance"), std::string::npos)
            << readFile(shown);
    }
}

// Runs the installed launcher from an unrelated directory with a scratch
// home and key script; returns its exit status.
int launch(const Installed& installed, const std::string& script, const std::string& xdgDataHome) {
    std::string elsewhere = installed.scratch + "/elsewhere";
    fs::create_directories(elsewhere);
    std::string keys = installed.scratch + "/keys.txt";
    writeFile(keys, script);
    // env -i drops the caller's environment, so a developer's own XDG_DATA_HOME or FLETCHWISE_
    // settings cannot reach the program.
    std::string env = "env -i PATH=/usr/bin:/bin HOME=" + shellQuoted(installed.scratch + "/home") +
                      " FLETCHWISE_VIDEO=headless FLETCHWISE_KEYS=" + shellQuoted(keys);
    // An empty argument leaves the variable unset rather than set to nothing, which is how a test
    // asks for the fallback to HOME.
    if (!xdgDataHome.empty()) env += " XDG_DATA_HOME=" + shellQuoted(xdgDataHome);
    return shell(
        "cd " + shellQuoted(elsewhere) + " && " + env + " " + shellQuoted(installed.at("bin/fletchwise-launch")),
        installed.scratch + "/launch.log");
}

// Key script for a run that ends with a saved library; the tests then look for the typed name as
// the first line of SAVEFWS.DTA.
const char SAVE_ONE_RECORD[] = "<Space> f s Hunter <Enter> <Esc> <Esc> <Esc>";

TEST_F(Installed, LauncherRunsInTheUserDataDirectory) {
    std::string xdg = scratch + "/xdg";
    // A completed run ends with 1 here, not 0, and the other launcher tests expect the same. The
    // status alone proves little, so the files are checked as well.
    EXPECT_EQ(launch(*this, SAVE_ONE_RECORD, xdg), 1) << readFile(scratch + "/launch.log");
    std::string data = xdg + "/fletchwise";
    EXPECT_EQ(readFile(data + "/fws.hlp"), readFile(at("share/fletchwise/fws.hlp")));
    EXPECT_EQ(readFile(data + "/SAVEFWS.DTA").rfind("Hunter\r\n", 0), 0u)
        << "the library is written where the launcher went";
    // launch() starts from this empty folder, so any file written relative to the caller's
    // directory would show up in it.
    EXPECT_TRUE(fs::is_empty(scratch + "/elsewhere")) << "nothing lands in the caller's directory";
}

TEST_F(Installed, LauncherFallsBackToHomeAndKeepsTheUsersHelpText) {
    std::string data = scratch + "/home/.local/share/fletchwise";
    fs::create_directories(data);
    writeFile(data + "/fws.hlp", "my own notes\n");
    EXPECT_EQ(launch(*this, SAVE_ONE_RECORD, ""), 1) << readFile(scratch + "/launch.log");
    EXPECT_EQ(readFile(data + "/fws.hlp"), "my own notes\n");
    EXPECT_TRUE(fileExists(data + "/SAVEFWS.DTA"));
}

// The help text in the data directory against the installed one. The
// launcher replaces only a copy that is byte for byte one it made itself
// (whatever the files' times say); a copy changed by hand stays, the new text
// goes beside it as fws.hlp.new, and the launcher says so once.
struct HelpCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* handCopy;  // fws.hlp written before the first start; nullptr: none
    const char* edit;      // written over the copy after the first start; nullptr: left
    bool upgrade;          // then the installed text changes, with a later time
    // After the second start:
    const char* copy;     // what fws.hlp holds; nullptr: the installed text
    bool newBeside;       // fws.hlp.new holds the installed text
    int secondStartSaid;  // lines of the launcher's own on standard error
};

// One row traced: in the third, the first start makes the copy, "my own notes" is written over it
// and the installed text changes. The second start must then keep the notes, put the new text in
// fws.hlp.new and say one line. The fourth differs only in having no upgrade, so there is neither
// a new file nor a line.
const HelpCase HELP_CASES[] = {
    {"TheLaunchersCopyIsReplacedAfterAnUpgrade", nullptr, nullptr, true, nullptr, false, 0},
    {"TheLaunchersCopyStaysWithoutAnUpgrade", nullptr, nullptr, false, nullptr, false, 0},
    {"AnEditedCopyIsKeptAfterAnUpgradeBuiltLater", nullptr, "my own notes\n", true, "my own notes\n", true, 1},
    {"AnEditedCopyIsKeptWithNothingNewToGive", nullptr, "my own notes\n", false, "my own notes\n", false, 0},
    {"AHandMadeCopyIsKept", "my own help\n", nullptr, true, "my own help\n", true, 1},
    {"AHandMadeCopyOfTheSameBytesIsTheLaunchers", "", nullptr, true, nullptr, false, 0},
};

// GoogleTest finds this through the namespace of HelpCase, so it has to stay in the same one.
// Without it a failing case is printed as raw bytes.
void PrintTo(const HelpCase& c, std::ostream* out) {
    *out << c.name;
}

// Installed is already a Test, so only the parameter interface is added. Each case gets its own
// tree, which matters because an upgrade overwrites the installed help text.
class LauncherHelp : public Installed, public ::testing::WithParamInterface<HelpCase> {};

// Counts occurrences of the launcher's prefix, so output of the program itself that lands in the
// same log is not counted.
int launcherLines(const std::string& log) {
    int lines = 0;
    for (size_t at = log.find("fletchwise-launch:"); at != std::string::npos;
         at = log.find("fletchwise-launch:", at + 1))
        ++lines;
    return lines;
}

TEST_P(LauncherHelp, ReplacesOnlyItsOwnCopy) {
    const HelpCase& c = GetParam();
    const std::string installed = at("share/fletchwise/fws.hlp");
    const std::string xdg = scratch + "/xdg", data = xdg + "/fletchwise", copy = data + "/fws.hlp";
    const std::string log = scratch + "/launch.log";
    if (c.handCopy) {
        fs::create_directories(data);
        // An empty hand-made copy stands for the installed text's own bytes.
        writeFile(copy, *c.handCopy ? c.handCopy : readFile(installed));
    }
    ASSERT_EQ(launch(*this, SAVE_ONE_RECORD, xdg), 1) << readFile(log);
    // The edit has to follow the first start, when the launcher has already made its copy, and
    // precede the upgrade, whose time is taken from the edited file.
    if (c.edit) writeFile(copy, c.edit);
    if (c.upgrade) {
        fs::file_time_type edited = fs::last_write_time(copy);
        writeFile(installed, "the help text of the next version\n");
        // An hour past the edit makes the installed text clearly the newer file. A launcher that
        // went by times alone would overwrite the user's edit.
        fs::last_write_time(installed, edited + std::chrono::hours(1));
    }
    // Read after the upgrade, so a row with nullptr expects the new text if there was one and the
    // original text otherwise.
    const std::string expectedCopy = c.copy ? c.copy : readFile(installed);
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        // This script types no record and saves nothing new, so the library checked after the loop
        // must still be the one from the first start.
        ASSERT_EQ(launch(*this, "<Space> <Esc> <Esc>", xdg), 1) << readFile(log);
        EXPECT_EQ(readFile(copy), expectedCopy);
        EXPECT_EQ(fileExists(copy + ".new"), c.newBeside);
        if (c.newBeside) {
            EXPECT_EQ(readFile(copy + ".new"), readFile(installed));
        }
        // Said once: the third start is silent.
        EXPECT_EQ(launcherLines(readFile(log)), start == 2 ? c.secondStartSaid : 0) << readFile(log);
        if (c.secondStartSaid > 0 && start == 2) {
            EXPECT_NE(readFile(log).find(copy + ".new"), std::string::npos) << readFile(log);
        }
    }
    EXPECT_EQ(readFile(data + "/SAVEFWS.DTA").rfind("Hunter\r\n", 0), 0u) << "the library stays";
    // Names starting with .fws.hlp. are the launcher's unfinished parts, which it renames into
    // place; none may remain.
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_NE(entry.path().filename().string().rfind(".fws.hlp.", 0), 0u) << "left aside: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherHelp, ::testing::ValuesIn(HELP_CASES),
                         [](const ::testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

// The copy is synced before it is renamed into place, and the folder after.
TEST_F(Installed, LauncherSyncsItsCopyAndTheFolder) {
    ASSERT_TRUE(onPath("strace")) << "scripts/setup.sh installs strace";
    const std::string data = scratch + "/xdg/fletchwise";
    const std::string trace = scratch + "/trace.txt", keys = scratch + "/keys.txt";
    writeFile(keys, "<Space> <Esc> <Esc>");
    fs::create_directories(scratch + "/home");
    // Built by hand instead of through launch(), because strace has to stand between env and the
    // launcher. It passes on the traced program's exit status. -f follows child processes, and -y
    // prints the path behind each descriptor, which the searches below rely on.
    int status = shell("cd / && env -i PATH=/usr/bin:/bin HOME=" + shellQuoted(scratch + "/home") +
                           " XDG_DATA_HOME=" + shellQuoted(scratch + "/xdg") +
                           " FLETCHWISE_VIDEO=headless FLETCHWISE_KEYS=" + shellQuoted(keys) + " strace -f -qq -y -o " +
                           shellQuoted(trace) + " -e trace=fsync,fdatasync,rename,renameat,renameat2 " +
                           shellQuoted(at("bin/fletchwise-launch")),
                       scratch + "/launch.log");
    EXPECT_EQ(status, 1) << readFile(scratch + "/launch.log");
    ASSERT_EQ(readFile(data + "/fws.hlp"), readFile(at("share/fletchwise/fws.hlp")));
    // In the trace's order: the part synced, renamed to fws.hlp, the folder synced.
    std::vector<std::string> lines;
    std::istringstream traced(readFile(trace));
    for (std::string line; std::getline(traced, line);) lines.push_back(line);
    // Index of the first trace line for which the test holds, or -1. Comparing indexes is
    // comparing the order of the calls.
    auto first = [&](auto holds) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (holds(lines[i])) return static_cast<int>(i);
        return -1;
    };
    // The quotes around the full path pick the rename whose name is exactly fws.hlp; one to
    // fws.hlp.new would not match.
    int renamed = first([&](const std::string& l) {
        return l.find("rename") != std::string::npos && l.find("\"" + data + "/fws.hlp\"") != std::string::npos;
    });
    ASSERT_GE(renamed, 0) << readFile(trace);
    // Cuts the temporary name out of the rename itself, as it is not known beforehand: from
    // rename("/d/.fws.hlp.X", "/d/fws.hlp") it takes /d/.fws.hlp.X, up to the closing quote.
    size_t part = lines[renamed].find(data + "/.fws.hlp.");
    ASSERT_NE(part, std::string::npos) << lines[renamed];
    std::string partPath = lines[renamed].substr(part, lines[renamed].find('"', part) - part);
    int partSynced = first([&](const std::string& l) {
        return l.find("fsync(") != std::string::npos && l.find("<" + partPath + ">)") != std::string::npos;
    });
    // The bracket right after the folder's path excludes files inside it. Since the first such
    // sync is taken, one made before the rename would fail the order check.
    int folderSynced = first([&](const std::string& l) {
        return l.find("fsync(") != std::string::npos && l.find("<" + data + ">) = 0") != std::string::npos;
    });
    // Needed beside the next check, because a missing sync gives -1, which is also less than
    // renamed.
    EXPECT_GE(partSynced, 0) << readFile(trace);
    EXPECT_LT(partSynced, renamed) << readFile(trace);
    EXPECT_GT(folderSynced, renamed) << readFile(trace);
}

TEST_F(Installed, LauncherBringsTheNewHelpTextAfterAnUpgrade) {
    std::string xdg = scratch + "/xdg";
    std::string data = xdg + "/fletchwise";
    std::string installed = at("share/fletchwise/fws.hlp");
    ASSERT_EQ(launch(*this, SAVE_ONE_RECORD, xdg), 1) << readFile(scratch + "/launch.log");
    ASSERT_EQ(readFile(data + "/fws.hlp"), readFile(installed));

    // As a package upgrade leaves it: a new file with a later time.
    fs::file_time_type before = fs::last_write_time(installed);
    writeFile(installed, "the help text of the next version\n");
    // Set explicitly, since two files written moments apart could otherwise carry nearly equal
    // times.
    fs::last_write_time(installed, before + std::chrono::hours(1));

    EXPECT_EQ(launch(*this, "<Space> <Esc> <Esc>", xdg), 1) << readFile(scratch + "/launch.log");
    EXPECT_EQ(readFile(data + "/fws.hlp"), "the help text of the next version\n");
    EXPECT_EQ(readFile(data + "/SAVEFWS.DTA").rfind("Hunter\r\n", 0), 0u) << "the library stays";
}

TEST_F(Installed, LauncherWorksThroughASymlinkedPrefix) {
    // A moved or linked tree still finds its program and help text.
    std::string moved = scratch + "/moved";
    // The path given at install time no longer exists after this, so a launcher relying on it
    // would fail. at() is of no use in the rest of this test either.
    fs::rename(prefix, moved);
    fs::create_directories(scratch + "/links");
    // The links folder holds nothing but the link, so the launcher has to resolve it to find the
    // program and the help text.
    fs::create_symlink(moved + "/bin/fletchwise-launch", scratch + "/links/fletchwise-launch");
    std::string keys = scratch + "/keys.txt";
    writeFile(keys, SAVE_ONE_RECORD);
    std::string xdg = scratch + "/xdg";
    int status = shell("cd / && env -i PATH=/usr/bin:/bin HOME=" + shellQuoted(scratch + "/home") + " XDG_DATA_HOME=" +
                           shellQuoted(xdg) + " FLETCHWISE_VIDEO=headless FLETCHWISE_KEYS=" + shellQuoted(keys) + " " +
                           shellQuoted(scratch + "/links/fletchwise-launch"),
                       scratch + "/launch.log");
    EXPECT_EQ(status, 1) << readFile(scratch + "/launch.log");
    EXPECT_TRUE(fileExists(xdg + "/fletchwise/fws.hlp"));
    EXPECT_TRUE(fileExists(xdg + "/fletchwise/SAVEFWS.DTA"));
}

// The package cpack builds from this tree, in a scratch directory of the
// test's own (ctest runs each test as a process of its own, side by side).
struct DebianPackage : ::testing::Test {
    std::string scratch, deb;
    void SetUp() override {
        scratch = makeScratchDir(std::string("install_deb_") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::string log = scratch + "/cpack.log";
        // -B sends the package to the scratch directory instead of the build tree, so tests
        // running at the same time do not overwrite each other's.
        ASSERT_EQ(shell("cpack -G DEB -B " + shellQuoted(scratch) + " --config " +
                            shellQuoted(buildDir() + "/CPackConfig.cmake"),
                        log),
                  0)
            << readFile(log);
        // The file is found by its extension, so the test need not know how the package name is
        // put together. Only the top level is searched.
        for (const auto& item : fs::directory_iterator(scratch))
            if (item.path().extension() == ".deb") deb = item.path().string();
        ASSERT_FALSE(deb.empty()) << readFile(log);
    }
};

TEST_F(DebianPackage, NamesItsRuntimeDependencies) {
    std::string fields = scratch + "/fields.txt";
    // Asked for several fields, dpkg-deb prints each with its name; for a single one it would
    // print the bare value, and the searches below would fail.
    ASSERT_EQ(shell("dpkg-deb -f " + shellQuoted(deb) + " Package Version Depends Maintainer", fields), 0);
    std::string control = readFile(fields);
    EXPECT_NE(control.find("Package: fletchwise\n"), std::string::npos) << control;
    EXPECT_NE(control.find(std::string("\nVersion: ") + FLETCHWISE_VERSION + "\n"), std::string::npos) << control;
    // What the binary links, as dpkg-shlibdeps finds it, and the font data.
    for (const char* dependency :
         {"libc6 (>=", "libstdc++6 (>=", "libsdl2-2.0-0 (>=", "libpng16-16", "libcups2 (>=", "hershey-fonts-data"})
        EXPECT_NE(control.find(dependency), std::string::npos) << dependency;
    EXPECT_NE(control.find("Maintainer: FLETCHWISE PLUS developers <maintainers@fletchwise.example.org>\n"),
              std::string::npos)
        << control;
}

TEST_F(DebianPackage, HoldsTheInstalledTree) {
    std::string contents = scratch + "/contents.txt";
    // Lists the package without unpacking it, one entry a line with the name at the end. The
    // newline in each name below therefore keeps fletchwise-launch from passing for fletchwise.
    ASSERT_EQ(shell("dpkg-deb -c " + shellQuoted(deb), contents), 0);
    std::string listing = readFile(contents);
    for (const char* file : {"./usr/bin/fletchwise\n", "./usr/bin/fletchwise-launch\n",
                             "./usr/share/fletchwise/fws.hlp\n", "./usr/share/applications/fletchwise.desktop\n",
                             "./usr/share/man/man1/fletchwise.1.gz\n", "./usr/share/man/man1/fletchwise-launch.1.gz\n",
                             "./usr/share/doc/fletchwise/copyright\n", "./usr/share/doc/fletchwise/changelog.gz\n"})
        EXPECT_NE(listing.find(file), std::string::npos) << file << listing;
}

// Debian's package checker: no errors and no warnings.
TEST_F(DebianPackage, LintianFindsNothing) {
    // Fails rather than skips when the tool is absent, so the check cannot drop out unnoticed.
    ASSERT_TRUE(onPath("lintian")) << "scripts/setup.sh installs lintian";
    std::string tags = scratch + "/lintian.txt", messages = scratch + "/lintian_messages.txt";
    // Tags go to standard output, notes such as running as root to standard error.
    int status =
        shell("{ lintian --fail-on error,warning " + shellQuoted(deb) + " 2>" + shellQuoted(messages) + "; }", tags);
    EXPECT_EQ(status, 0) << readFile(tags) << readFile(messages);
    // Stricter than the status, which covers errors and warnings only: a printed tag of any other
    // level fails here.
    EXPECT_EQ(readFile(tags), "");
}

}  // namespace
