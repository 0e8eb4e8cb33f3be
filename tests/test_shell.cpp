// Start-up, the title panel, the command loop's bell and the Quit panel,
// driven end to end through the real binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e.h"
#include "program_run.h"

namespace {

// Screen point of a drawing-area point.
uint32_t areaPixel(const Image& image, int x, int y) {
    return image.at(areaX(x), areaY(y));
}

int countChar(const std::string& text, char c) {
    return static_cast<int>(std::count(text.begin(), text.end(), c));
}

using ShellRun = ProgramRun;

TEST_F(ShellRun, TitlePanelIsDrawnBeforeTheFirstKey) {
    RunResult r = run("<shot title> <Space> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1);
    Image title = shot("title");
    ASSERT_TRUE(title.valid());

    // Face, both lines of each edge, and the corners where edges meet.
    EXPECT_EQ(title.at(320, 250), vga(7));
    for (int inset = 0; inset < 2; ++inset) {
        EXPECT_EQ(title.at(300, 120 + inset), vga(15)) << "top " << inset;
        EXPECT_EQ(title.at(100 + inset, 200), vga(15)) << "left " << inset;
        EXPECT_EQ(title.at(300, 310 - inset), vga(8)) << "bottom " << inset;
        EXPECT_EQ(title.at(540 - inset, 200), vga(8)) << "right " << inset;
    }
    EXPECT_EQ(title.at(100, 120), vga(15));
    EXPECT_EQ(title.at(540, 120), vga(15));  // top drawn after right
    EXPECT_EQ(title.at(100, 310), vga(15));  // left drawn after bottom
    EXPECT_EQ(title.at(540, 310), vga(8));
    EXPECT_EQ(title.at(99, 200), vga(0));
    EXPECT_EQ(title.at(541, 200), vga(0));

    // The prompt: red, centred, somewhere below the title.
    int promptY = -1;
    for (int y = 160; y < 305 && promptY < 0; ++y)
        if (textMismatches(title, "Press any key to begin", 320, y, H_CENTRE, V_CENTRE, vga(4)) == 0) promptY = y;
    EXPECT_GT(promptY, 0) << "red prompt not found";

    // The gothic title: yellow strokes centred on x 320 above the prompt.
    int left = 640, right = -1, yellow = 0;
    for (int y = 122; y < std::max(promptY - 4, 123); ++y)
        for (int x = 102; x < 539; ++x)
            if (title.at(x, y) == vga(14)) {
                ++yellow;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(yellow, 200);
    EXPECT_NEAR((left + right) / 2.0, 320.0, 4.0);
    EXPECT_GT(right - left, 15 * 8) << "gothic title should be wider than small text";
}

TEST_F(ShellRun, UnknownKeysOnlyRingTheBell) {
    RunResult r = run("<Space> <shot s0> x <shot s1> <F2> <shot s2> <PgUp> <shot s3> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(countChar(r.out, '\a'), 3);
    Image s0 = shot("s0");
    ASSERT_TRUE(s0.valid());
    for (const char* name : {"s1", "s2", "s3"}) {
        Image after = shot(name);
        ASSERT_TRUE(after.valid()) << name;
        EXPECT_EQ(countDifferent(s0, after), 0) << name;
    }
}

TEST_F(ShellRun, EscOpensTheQuitPanelAndEnterReturns) {
    RunResult r = run("<Space> <shot main> <Esc> <shot quit> <Enter> <shot back> <Esc> q");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(countChar(r.out, '\a'), 0);
    Image main = shot("main"), quit = shot("quit"), back = shot("back");
    ASSERT_TRUE(main.valid() && quit.valid() && back.valid());

    const uint32_t black = vga(0);  // colour 5 shows black
    EXPECT_EQ(areaPixel(quit, 320, 200), vga(7));
    for (int inset = 0; inset < 2; ++inset) {
        EXPECT_EQ(areaPixel(quit, 200 + inset, 200), vga(15)) << "left " << inset;
        EXPECT_EQ(areaPixel(quit, 300, 160 + inset), vga(15)) << "top " << inset;
        EXPECT_EQ(areaPixel(quit, 300, 240 - inset), black) << "bottom " << inset;
        EXPECT_EQ(areaPixel(quit, 440 - inset, 200), black) << "right " << inset;
    }
    EXPECT_EQ(areaPixel(quit, 200, 240), black);  // bottom drawn after left
    EXPECT_EQ(areaPixel(quit, 440, 160), black);  // right drawn after top
    EXPECT_EQ(areaPixel(quit, 200, 160), vga(15));
    EXPECT_EQ(textMismatches(quit, "Press Esc to quit", areaX(320), areaY(180), H_CENTRE, V_CENTRE, vga(4)), 0);
    EXPECT_EQ(textMismatches(quit, "any other key to continue", areaX(320), areaY(220), H_CENTRE, V_CENTRE, black), 0);
    // Outside the panel the main screen is untouched.
    EXPECT_EQ(quit.at(areaX(100), areaY(170)), main.at(areaX(100), areaY(170)));

    EXPECT_EQ(countDifferent(main, back), 0);
}

struct QuitKey {
    const char* name;
    const char* key;
};
class QuitKeys : public ShellRun, public ::testing::WithParamInterface<QuitKey> {};

TEST_P(QuitKeys, EndTheProgramWithStatusOne) {
    RunResult r = run(std::string("<Space> <Esc> ") + GetParam().key);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find("key script ended"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Shell, QuitKeys,
                         ::testing::Values(QuitKey{"Esc", "<Esc>"}, QuitKey{"q", "q"}, QuitKey{"Q", "Q"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The graphic printout leaves the loop for start-up and comes back to its
// continuation panel; a new driver choice there hands over again, while Esc
// stays in the loop.
TEST_F(ShellRun, GraphicPrintHandsOverAndComesBack) {
    RunResult r = run("<Space> p 2 A <shot first> S B <shot second> <Esc> <shot main> x <Esc> <Esc>");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(countChar(r.out, '\a'), 1) << "x at the main screen rings once";
    EXPECT_EQ(readFile(dir + "/fws.cfg").rfind("graphics ", 0), 0u);
    for (const char* name : {"first", "second"}) {
        Image panel = shot(name);
        ASSERT_TRUE(panel.valid()) << name;
        EXPECT_EQ(textMismatches(panel, " to begin printing", areaX(208), areaY(260), H_LEFT, V_CENTRE, vga(14)), 0)
            << name;
    }
    Image main = shot("main");
    ASSERT_TRUE(main.valid());
    EXPECT_EQ(textMismatches(main, "Front of Center percent", areaX(360), areaY(333), H_LEFT, V_CENTRE, vga(11)), 0);
}

TEST_F(ShellRun, OtherAdaptersAreRefused) {
    RunResult r = run("", {{"FLETCHWISE_ADAPTER", "EGA"}});
    EXPECT_EQ(r.status, 1);
    const std::string first = "ERROR only VGA 640x480 is supported\nThis is a ";
    EXPECT_EQ(r.out.substr(0, first.size()), first);
    const std::string tail = " 640 x 350";
    ASSERT_GE(r.out.size(), first.size() + tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
    EXPECT_EQ(countChar(r.out, '\n'), 1);
}

TEST_F(ShellRun, MissingGothicFontIsFatal) {
    std::string fonts = makeScratchDir("shell_no_fonts");
    RunResult r = run("<Space>", {{"FLETCHWISE_FONTS", fonts}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind(" Graphics System Error: ", 0), 0u) << r.out;
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.back(), '\n');
}

// The program's own message, one line on what to do, and nothing from the
// libraries that looked for a display (Wayland's complains of a missing
// XDG_RUNTIME_DIR).
TEST_F(ShellRun, MissingDisplayIsFatal) {
    RunResult r = run("",
                      {{"FLETCHWISE_VIDEO", "sdl"},
                       {"DISPLAY", ""},
                       {"WAYLAND_DISPLAY", ""},
                       {"SDL_VIDEODRIVER", ""},
                       {"XDG_RUNTIME_DIR", ""}},
                      10000);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, " Graphics System Error: Graphics hardware not detected\n");
    EXPECT_EQ(r.err, "fletchwise: no display found: set DISPLAY, or FLETCHWISE_VIDEO=headless for scripts\n");
}

// The window's and the print queue's libraries are loaded when first wanted:
// a headless run that prints nothing maps neither, as the loader's own record
// of the files it opens shows.
TEST_F(ShellRun, HeadlessRunLoadsNoWindowNorPrintLibrary) {
    RunResult r = run("<Space>", {{"LD_DEBUG", "files"}});
    EXPECT_EQ(r.status, 2);
    ASSERT_NE(r.err.find("file=libc.so"), std::string::npos) << "no record from the loader";
    EXPECT_EQ(r.err.find("libSDL2"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("libcups"), std::string::npos) << r.err;
}

TEST_F(ShellRun, ChosenWindowLoadsItsLibrary) {
    RunResult r = run("",
                      {{"FLETCHWISE_VIDEO", "sdl"},
                       {"DISPLAY", ""},
                       {"WAYLAND_DISPLAY", ""},
                       {"SDL_VIDEODRIVER", ""},
                       {"LD_DEBUG", "files"}},
                      10000);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("file=libSDL2"), std::string::npos);
    EXPECT_EQ(r.err.find("no window:"), std::string::npos) << "every function is found in the library";
    EXPECT_EQ(r.out.rfind(" Graphics System Error: ", 0), 0u) << r.out;
}

TEST_F(ShellRun, ScriptRunningOutEndsWithStatusTwo) {
    RunResult r = run("<Space>");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("key script ended"), std::string::npos);
}

}  // namespace
