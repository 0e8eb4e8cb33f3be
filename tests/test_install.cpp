// The installed tree: files under a scratch prefix, the desktop entry, the
// man page, the launcher run from elsewhere, and the Debian package.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e.h"

namespace fs = std::filesystem;

namespace {

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Exit status of a shell command, its output kept in log.
int shell(const std::string& command, const std::string& log) {
    int status = std::system((command + " >" + shellQuoted(log) + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool onPath(const char* tool) {
    return shell(std::string("command -v ") + tool, "/dev/null") == 0;
}

bool executable(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR);
}

std::string buildDir() { return fs::path(FLETCHWISE_BINARY).parent_path().string(); }

struct Installed : ::testing::Test {
    std::string scratch, prefix;
    void SetUp() override {
        scratch = makeScratchDir(std::string("install_") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        prefix = scratch + "/prefix";
        int status = shell("cmake --install " + shellQuoted(buildDir()) + " --prefix " + shellQuoted(prefix),
                           scratch + "/install.log");
        ASSERT_EQ(status, 0) << readFile(scratch + "/install.log");
    }
    std::string at(const std::string& relative) const { return prefix + "/" + relative; }
};

TEST_F(Installed, PutsEveryFileInPlace) {
    EXPECT_TRUE(executable(at("bin/fletchwise")));
    EXPECT_TRUE(executable(at("bin/fletchwise-launch")));
    EXPECT_EQ(readFile(at("share/fletchwise/fws.hlp")),
              readFile(std::string(FLETCHWISE_SOURCE_DIR) + "/data/fws.hlp"));
    EXPECT_FALSE(readFile(at("share/fletchwise/fws.hlp")).empty());

    std::string icon = readFile(at("share/icons/hicolor/scalable/apps/fletchwise.svg"));
    EXPECT_NE(icon.find("<svg"), std::string::npos);

    std::string entry = readFile(at("share/applications/fletchwise.desktop"));
    EXPECT_NE(entry.find("\nExec=fletchwise-launch"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=fletchwise\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nTerminal=false\n"), std::string::npos) << entry;
}

TEST_F(Installed, DesktopEntryValidates) {
    if (!onPath("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate not installed";
    std::string log = scratch + "/validate.log";
    EXPECT_EQ(shell("desktop-file-validate " + shellQuoted(at("share/applications/fletchwise.desktop")),
                    log),
              0)
        << readFile(log);
    EXPECT_EQ(readFile(log), "") << "no warnings either";
}

TEST_F(Installed, ManPageNamesFilesAndEnvironment) {
    std::string page = readFile(at("share/man/man6/fletchwise.6"));
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.rfind(".TH FLETCHWISE 6", 0), 0u);
    for (const char* name :
         {"fws.hlp", "SAVEFWS.DTA", "port.cfg", "fws.cfg", "*.FLI", "FLETCHWISE_VIDEO",
          "FLETCHWISE_ADAPTER", "FLETCHWISE_FONTS", "FLETCHWISE_KEYS", "FLETCHWISE_SHOTS",
          "FLETCHWISE_DOS_VERSION", "FLETCHWISE_LPT1", "FLETCHWISE_LPT4", "FLETCHWISE_LPT1_STATUS",
          "FLETCHWISE_LPT4_STATUS", "fletchwise\\-launch"})
        EXPECT_NE(page.find(name), std::string::npos) << name;
    if (onPath("man")) {
        std::string log = scratch + "/man.log";
        // Only the warnings reach the log.
        EXPECT_EQ(shell("{ MANWIDTH=80 man --warnings -l " +
                            shellQuoted(at("share/man/man6/fletchwise.6")) + " >/dev/null; }",
                        log),
                  0);
        EXPECT_EQ(readFile(log), "") << "roff warnings";
    }
}

// Runs the installed launcher from an unrelated directory with a scratch
// home and key script; returns its exit status.
int launch(const Installed& installed, const std::string& script, const std::string& xdgDataHome) {
    std::string elsewhere = installed.scratch + "/elsewhere";
    fs::create_directories(elsewhere);
    std::string keys = installed.scratch + "/keys.txt";
    writeFile(keys, script);
    std::string env = "env -i PATH=/usr/bin:/bin HOME=" + shellQuoted(installed.scratch + "/home") +
                      " FLETCHWISE_VIDEO=headless FLETCHWISE_KEYS=" + shellQuoted(keys);
    if (!xdgDataHome.empty()) env += " XDG_DATA_HOME=" + shellQuoted(xdgDataHome);
    return shell("cd " + shellQuoted(elsewhere) + " && " + env + " " +
                     shellQuoted(installed.at("bin/fletchwise-launch")),
                 installed.scratch + "/launch.log");
}

const char SAVE_ONE_RECORD[] = "<Space> f s Hunter <Enter> <Esc> <Esc> <Esc>";

TEST_F(Installed, LauncherRunsInTheUserDataDirectory) {
    std::string xdg = scratch + "/xdg";
    EXPECT_EQ(launch(*this, SAVE_ONE_RECORD, xdg), 1) << readFile(scratch + "/launch.log");
    std::string data = xdg + "/fletchwise";
    EXPECT_EQ(readFile(data + "/fws.hlp"), readFile(at("share/fletchwise/fws.hlp")));
    EXPECT_EQ(readFile(data + "/SAVEFWS.DTA").rfind("Hunter\r\n", 0), 0u)
        << "the library is written where the launcher went";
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

TEST_F(Installed, LauncherWorksThroughASymlinkedPrefix) {
    // A moved or linked tree still finds its program and help text.
    std::string moved = scratch + "/moved";
    fs::rename(prefix, moved);
    fs::create_directories(scratch + "/links");
    fs::create_symlink(moved + "/bin/fletchwise-launch", scratch + "/links/fletchwise-launch");
    std::string keys = scratch + "/keys.txt";
    writeFile(keys, SAVE_ONE_RECORD);
    std::string xdg = scratch + "/xdg";
    int status = shell("cd / && env -i PATH=/usr/bin:/bin HOME=" + shellQuoted(scratch + "/home") +
                           " XDG_DATA_HOME=" + shellQuoted(xdg) +
                           " FLETCHWISE_VIDEO=headless FLETCHWISE_KEYS=" + shellQuoted(keys) + " " +
                           shellQuoted(scratch + "/links/fletchwise-launch"),
                       scratch + "/launch.log");
    EXPECT_EQ(status, 1) << readFile(scratch + "/launch.log");
    EXPECT_TRUE(fileExists(xdg + "/fletchwise/fws.hlp"));
    EXPECT_TRUE(fileExists(xdg + "/fletchwise/SAVEFWS.DTA"));
}

TEST(DebianPackage, NamesItsRuntimeDependencies) {
    if (!onPath("cpack") || !onPath("dpkg-deb")) GTEST_SKIP() << "cpack or dpkg-deb missing";
    std::string scratch = makeScratchDir("install_deb");
    std::string log = scratch + "/cpack.log";
    ASSERT_EQ(shell("cpack -G DEB -B " + shellQuoted(scratch) + " --config " +
                        shellQuoted(buildDir() + "/CPackConfig.cmake"),
                    log),
              0)
        << readFile(log);
    std::string deb;
    for (const auto& item : fs::directory_iterator(scratch))
        if (item.path().extension() == ".deb") deb = item.path().string();
    ASSERT_FALSE(deb.empty()) << readFile(log);

    std::string fields = scratch + "/fields.txt";
    ASSERT_EQ(shell("dpkg-deb -f " + shellQuoted(deb) + " Package Depends Maintainer", fields), 0);
    std::string control = readFile(fields);
    EXPECT_NE(control.find("Package: fletchwise\n"), std::string::npos) << control;
    for (const char* dependency : {"libsdl2-2.0-0", "libpng16-16", "hershey-fonts-data"})
        EXPECT_NE(control.find(dependency), std::string::npos) << dependency;
    EXPECT_NE(control.find("Maintainer: FLETCHWISE PLUS developers"), std::string::npos);

    std::string contents = scratch + "/contents.txt";
    ASSERT_EQ(shell("dpkg-deb -c " + shellQuoted(deb), contents), 0);
    std::string listing = readFile(contents);
    for (const char* file :
         {"./usr/bin/fletchwise", "./usr/bin/fletchwise-launch", "./usr/share/fletchwise/fws.hlp",
          "./usr/share/applications/fletchwise.desktop", "./usr/share/man/man6/fletchwise.6"})
        EXPECT_NE(listing.find(file), std::string::npos) << file;
}

}  // namespace
