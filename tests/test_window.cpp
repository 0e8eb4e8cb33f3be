// The real window under Xvfb with a window manager: its picture at every
// size against the headless shot of the same keys, full screen, the mouse
// (and <click X Y> in headless key scripts), the wheel, the title, a quiet
// bell, a close during a long Delete or Save, and the window manager's
// "are you there" answered during long work.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e.h"
#include "fli_writer.h"
#include "library_fixtures.h"
#include "platform/host/backends/window_fit.h"
#include "xsession.h"

namespace {

// Whole factors 3 (and 2 once resized) fit this screen.
constexpr int DESKTOP_W = 2048, DESKTOP_H = 1536;
constexpr int PICTURE_TIMEOUT_MS = 8000;
// How long a window change may take to show: each wait ends as soon as it
// does, so only a machine loaded by other work ever waits this long.
constexpr int CHANGE_TIMEOUT_MS = 15000;

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string testName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Where the 640x480 screen must sit in a window of that size: the largest
// whole factor, or below 640x480 the largest 4:3 rectangle; centred.
struct Placement {
    int x, y, width, height;
};
Placement expectedPlacement(int width, int height) {
    int factor = std::min(width / 640, height / 480);
    int w = 640 * factor, h = 480 * factor;
    if (factor == 0) {
        w = std::min(width, height * 4 / 3);
        h = w * 3 / 4;
    }
    return Placement{(width - w) / 2, (height - h) / 2, w, h};
}

// Window pixels that are not the screen (640x480, or 320x200 stretched to
// the same place) as placed, on black. A whole factor must match pixel for
// pixel; otherwise a pixel may take any of the screen pixels round the one
// under it (nearest-pixel rounding).
long pictureMismatches(const Image& window, const Image& screen) {
    if (!window.valid() || !screen.valid()) return -1;
    Placement at = expectedPlacement(window.width, window.height);
    const int w = screen.width, h = screen.height;
    bool whole = at.width % w == 0 && at.height % h == 0;
    long bad = 0;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            uint32_t got = window.at(x, y);
            if (x < at.x || y < at.y || x >= at.x + at.width || y >= at.y + at.height) {
                if (got != 0) ++bad;
                continue;
            }
            int dx = x - at.x, dy = y - at.y;
            int sx = dx * w / at.width, sy = dy * h / at.height;
            if (whole) {
                if (got != screen.at(sx, sy)) ++bad;
                continue;
            }
            // The screen pixels this window pixel spans, and one more round.
            int lastX = ((dx + 1) * w - 1) / at.width, lastY = ((dy + 1) * h - 1) / at.height;
            bool near = false;
            for (int ny = std::max(sy - 1, 0); ny <= std::min(lastY + 1, h - 1) && !near; ++ny)
                for (int nx = std::max(sx - 1, 0); nx <= std::min(lastX + 1, w - 1) && !near; ++nx)
                    near = got == screen.at(nx, ny);
            if (!near) ++bad;
        }
    }
    return bad;
}

// The screen pixel's centre as a point of a window of that size.
std::pair<int, int> windowPoint(WindowSize size, int screenX, int screenY) {
    Placement at = expectedPlacement(size.width, size.height);
    return {at.x + (2 * screenX + 1) * at.width / 1280, at.y + (2 * screenY + 1) * at.height / 960};
}

class Window : public ::testing::Test {
protected:
    XSession x;
    BackgroundChild program;
    std::string dir, window;

    void SetUp() override {
        dir = makeScratchDir("window_" + testName());
        std::string why;
        ASSERT_TRUE(startXSession(x, DESKTOP_W, DESKTOP_H, &why)) << why;
    }
    void TearDown() override {
        stopChild(program);
        stopXSession(x);
    }

    // The program in the window with the script, which ends with <shot
    // ready>: once that is written, the script is used up and the window
    // takes over.
    void start(const std::string& script, const EnvList& extra = {}) {
        launch(script, extra);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitForFile("ready.png", 20000)) << readFile(dir + "/err.txt");
        ASSERT_EQ(runXTool(x, "xdotool", {"windowactivate", "--sync", window}).status, 0);
    }

    // The program in the window, found but not waited for.
    void launch(const std::string& script, const EnvList& extra = {}) {
        writeFile(dir + "/keys.txt", script + "<shot ready>");
        ChildRun run;
        run.program = FLETCHWISE_BINARY;
        run.dir = dir;
        run.env = {{"FLETCHWISE_VIDEO", "sdl"},   {"FLETCHWISE_KEYS", dir + "/keys.txt"},
                   {"FLETCHWISE_SHOTS", dir},     {"FLETCHWISE_ADAPTER", ""},
                   {"FLETCHWISE_FONTS", ""},      {"FLETCHWISE_DOS_VERSION", ""},
                   {"FLETCHWISE_TEST_FAULT", ""}, {"DISPLAY", x.display},
                   {"WAYLAND_DISPLAY", ""},       {"SDL_VIDEODRIVER", ""}};
        for (int port = 1; port <= 4; ++port)
            run.env.push_back({"FLETCHWISE_LPT" + std::to_string(port), dir + "/lpt" + std::to_string(port) + ".out"});
        // The X, GL and D-Bus libraries keep what they allocate to the end,
        // some from libraries unloaded by then, which no suppression can
        // name; the headless runs look for the program's own leaks.
        const char* asan = std::getenv("ASAN_OPTIONS");
        run.env.push_back({"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"});
        run.env.insert(run.env.end(), extra.begin(), extra.end());
        program = startChild(run, dir + "/out.txt", dir + "/err.txt");
        ASSERT_GT(program.pid, 0);
        window = findWindowOf(x, program.pid, 20000);
        ASSERT_FALSE(window.empty()) << "no window; standard error: " << readFile(dir + "/err.txt");
    }

    bool waitForFile(const std::string& name, int timeoutMs) {
        for (int waited = 0; waited <= timeoutMs; waited += 10) {
            if (fileExists(dir + "/" + name)) return true;
            if (childEnded(program, 0)) return false;
            pause(10);
        }
        return false;
    }

    // Waits for the window to show the screen as placed for its size; the
    // last capture is kept under name for a look when it never does.
    ::testing::AssertionResult shows(const Image& screen, const std::string& name) {
        long bad = -1;
        WindowSize size;
        for (int waited = 0; waited <= PICTURE_TIMEOUT_MS; waited += 100) {
            size = windowSize(x, window);
            Image seen = captureWindow(x, window, dir + "/window_" + name + ".png");
            bad = pictureMismatches(seen, screen);
            if (bad == 0 && seen.width == size.width && seen.height == size.height)
                return ::testing::AssertionSuccess();
            pause(100);
        }
        return ::testing::AssertionFailure() << name << ": " << bad << " pixels differ in the " << size.width << "x"
                                             << size.height << " window (see " << dir << "/window_" << name << ".png)";
    }

    void resize(int width, int height) {
        ChildResult sized =
            runXTool(x, "xdotool", {"windowsize", window, std::to_string(width), std::to_string(height)});
        ASSERT_EQ(sized.status, 0);
        for (int waited = 0; waited < CHANGE_TIMEOUT_MS; waited += 20) {
            WindowSize size = windowSize(x, window);
            if (size.width == width && size.height == height) return;
            pause(20);
        }
        FAIL() << "the window did not take " << width << "x" << height;
    }

    // Waits until the window has that size (full screen and back).
    ::testing::AssertionResult sized(int width, int height) {
        WindowSize size;
        for (int waited = 0; waited < CHANGE_TIMEOUT_MS; waited += 20) {
            size = windowSize(x, window);
            if (size.width == width && size.height == height) return ::testing::AssertionSuccess();
            pause(20);
        }
        return ::testing::AssertionFailure()
               << "window is " << size.width << "x" << size.height << ", not " << width << "x" << height;
    }

    void clickScreen(int screenX, int screenY) {
        auto [wx, wy] = windowPoint(windowSize(x, window), screenX, screenY);
        ASSERT_EQ(runXTool(x, "xdotool",
                           {"mousemove", "--window", window, std::to_string(wx), std::to_string(wy), "click", "1"})
                      .status,
                  0);
    }

    void key(const std::string& keys) {
        ASSERT_EQ(runXTool(x, "xdotool", {"key", "--clearmodifiers", keys}).status, 0);
    }

    ::testing::AssertionResult endsWith(int status) {
        if (!childEnded(program, 60000)) return ::testing::AssertionFailure() << "the program did not end";
        if (program.result.status != status)
            return ::testing::AssertionFailure() << "status " << program.result.status << " signal "
                                                 << program.result.signal << "; " << readFile(dir + "/err.txt");
        return ::testing::AssertionSuccess();
    }
};

// The headless shot at the end of a script, with the help text when asked.
Image headlessShot(const std::string& name, const std::string& script, const std::string& library = "",
                   const std::string& helpText = "") {
    std::string shotDir = makeScratchDir("window_headless_" + testName() + "_" + name);
    if (!library.empty()) writeFile(shotDir + "/SAVEFWS.DTA", library);
    if (!helpText.empty()) writeFile(shotDir + "/fws.hlp", helpText);
    RunResult run = runFletchwise(shotDir, script + "<shot screen>");
    EXPECT_EQ(run.status, 2) << run.err;
    Image image = loadPng(shotDir + "/screen.png");
    EXPECT_TRUE(image.valid()) << name;
    return image;
}

}  // namespace

// The backends' placement of the screen and the way back from a point of
// the window to a screen pixel.
TEST(WindowFit, WholeFactorsCentredAndSmallAreasIn43) {
    struct Case {
        int width, height;
        FitRect fit;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1279, 959, {319, 239, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1300, 1000, {10, 20, 1280, 960}},
        {2048, 1536, {64, 48, 1920, 1440}},
        {3000, 500, {1180, 10, 640, 480}},
        {639, 480, {0, 0, 639, 479}},
        {500, 400, {0, 12, 500, 375}},
        {300, 400, {0, 87, 300, 225}},
        {700, 300, {150, 0, 400, 300}},
        {1, 1, {0, 0, 1, 0}},
        {0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        FitRect got = screenFitRect(c.width, c.height);
        EXPECT_EQ(got.x, c.fit.x) << c.width << "x" << c.height;
        EXPECT_EQ(got.y, c.fit.y) << c.width << "x" << c.height;
        EXPECT_EQ(got.width, c.fit.width) << c.width << "x" << c.height;
        EXPECT_EQ(got.height, c.fit.height) << c.width << "x" << c.height;
    }
    FitRect twice{10, 20, 1280, 960};
    int sx = -1, sy = -1;
    EXPECT_TRUE(screenPointIn(twice, 10, 20, &sx, &sy));
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 0);
    EXPECT_TRUE(screenPointIn(twice, 1289, 979, &sx, &sy));
    EXPECT_EQ(sx, 639);
    EXPECT_EQ(sy, 479);
    EXPECT_TRUE(screenPointIn(twice, 311, 969, &sx, &sy));
    EXPECT_EQ(sx, 150);
    EXPECT_EQ(sy, 474);
    for (auto [px, py] : {std::pair{9, 500}, std::pair{1290, 500}, std::pair{600, 19}, std::pair{600, 980}})
        EXPECT_FALSE(screenPointIn(twice, px, py, &sx, &sy)) << px << "," << py;
    EXPECT_FALSE(screenPointIn(FitRect{0, 0, 0, 0}, 0, 0, &sx, &sy));
}

TEST_F(Window, OpensAtAWholeFactorAndScalesWhenResizedMaximisedAndSmall) {
    Image main = headlessShot("main", "<Space>");
    start("<Space>");
    WindowSize opened = windowSize(x, window);
    EXPECT_EQ(opened.width % 640, 0);
    EXPECT_EQ(opened.width * 3, opened.height * 4);
    EXPECT_TRUE(shows(main, "opened"));

    resize(1300, 1000);
    EXPECT_TRUE(shows(main, "1300x1000"));
    // Factor 2, centred: 10 and 20 pixels of black round it.
    Image seen = captureWindow(x, window, dir + "/factor2.png");
    ASSERT_TRUE(seen.valid());
    EXPECT_EQ(seen.at(9, 500), 0u);
    EXPECT_EQ(seen.at(10, 20), main.at(0, 0));
    EXPECT_EQ(seen.at(1289, 979), main.at(639, 479));
    EXPECT_EQ(seen.at(1290, 979), 0u);

    ASSERT_EQ(runXTool(x, "wmctrl", {"-ir", window, "-b", "add,maximized_vert,maximized_horz"}).status, 0);
    for (int waited = 0; waited < CHANGE_TIMEOUT_MS && windowSize(x, window).width != DESKTOP_W; waited += 20)
        pause(20);
    WindowSize maximised = windowSize(x, window);
    EXPECT_EQ(maximised.width, DESKTOP_W);
    EXPECT_EQ(expectedPlacement(maximised.width, maximised.height).width, 3 * 640);
    EXPECT_TRUE(shows(main, "maximised"));
    ASSERT_EQ(runXTool(x, "wmctrl", {"-ir", window, "-b", "remove,maximized_vert,maximized_horz"}).status, 0);

    resize(500, 400);
    EXPECT_TRUE(shows(main, "500x400"));
    resize(300, 400);
    EXPECT_TRUE(shows(main, "300x400"));
}

// The intro's 320x200 screen is stretched over the same 4:3 place.
TEST_F(Window, IntroFillsTheSameFourByThreePlace) {
    FliFixtureFrame frame;
    Image expected;
    expected.width = 320;
    expected.height = 200;
    const uint8_t components[4][3] = {{63, 0, 0}, {0, 42, 0}, {0, 0, 63}, {63, 63, 21}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k) frame.picture.palette[(c + 1) * 3 + k] = components[c][k];
    auto shown = [](uint8_t c) { return static_cast<uint32_t>((c << 2) | (c >> 4)); };
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            int colour = 1 + (x / 40 + y / 25) % 4;
            frame.picture.pixels[static_cast<size_t>(y) * 320 + x] = static_cast<uint8_t>(colour);
            const uint8_t* rgb = components[colour - 1];
            expected.rgb.push_back((shown(rgb[0]) << 16) | (shown(rgb[1]) << 8) | shown(rgb[2]));
        }
    // Each frame stays up for a minute.
    writeFile(dir + "/INTRO.FLI", writeFli({frame, frame}, 4200));
    launch("");
    EXPECT_TRUE(shows(expected, "intro"));
    resize(1000, 1000);
    EXPECT_TRUE(shows(expected, "intro_1000x1000"));
    resize(400, 500);
    EXPECT_TRUE(shows(expected, "intro_400x500"));
}

TEST_F(Window, F11AndAltEnterToggleFullScreenAndNeverReachTheProgram) {
    Image main = headlessShot("main", "<Space>");
    start("<Space>");
    resize(1300, 1000);
    for (const char* keys : {"F11", "alt+Return"}) {
        key(keys);
        EXPECT_TRUE(sized(DESKTOP_W, DESKTOP_H)) << keys;
        EXPECT_TRUE(shows(main, std::string("full_") + keys)) << keys;
        key(keys);
        EXPECT_TRUE(sized(1300, 1000)) << keys;
        EXPECT_TRUE(shows(main, std::string("back_") + keys)) << keys;
    }
    // The program saw none of them: no bell, no Edit panel for the Enter.
    EXPECT_EQ(readFile(dir + "/out.txt"), "");
    ASSERT_EQ(runXTool(x, "wmctrl", {"-ic", window}).status, 0);
    EXPECT_TRUE(endsWith(1));
}

namespace {

// One step of a walk through the screens by mouse: a click on a screen
// pixel, or keys typed. A click stands for keys (what a key script types to
// the same effect), or for none when it only marks a row.
struct Step {
    const char* what;
    int x, y;             // the click; x < 0 for keys
    const char* keys;     // script keys the click stands for, or the keys typed; nullptr: none
    const char* xdoKeys;  // the typed keys as xdotool names them
};

Step click(const char* what, int x, int y, const char* keys) {
    return Step{what, x, y, keys, nullptr};
}
Step typed(const char* what, const char* keys, const char* xdoKeys) {
    return Step{what, -1, -1, keys, xdoKeys};
}

struct Walk {
    const char* name;
    std::vector<Step> steps;
    const char* title;  // the window's title at the end; nullptr: not checked
};
void PrintTo(const Walk& walk, std::ostream* out) {
    *out << walk.name;
}

std::string fiveRecords() {
    std::string library;
    for (int k = 1; k <= 5; ++k)
        library += withCrLf(libraryRecord("Arrow number " + std::to_string(k), countingValues(k)));
    return library;
}

// Menu-bar words sit at y 474; the File menu at 392 and Make's at 433.
const Walk WALKS[] = {
    {"MenuMakeAndQuit",
     {click("menu Calculate", 150, 474, "c"), click("Press any key to continue", 149, 413, "<Space>"),
      click("menu Make", 330, 474, "m"), click("Make's Edit", 420, 433, "e"),
      typed("Esc ends the entry", "<Esc>", "Escape"), click("Make's Calculate", 210, 433, "c"),
      click("Press P to place", 320, 425, "P"), click("field 3 of the main screen", 400, 376, "<Down><Down>"),
      click("menu Quit", 600, 474, "q"), click("any other key to continue", 320, 233, "<Space>"),
      click("a gap in the menu bar", 60, 474, ""), click("the arrow picture", 300, 180, "")},
     "FLETCHWISE PLUS"},
    {"FileSaveDeleteOpen",
     {click("menu File", 400, 474, "f"), click("File's Save", 200, 392, "s"),
      typed("Esc ends the description", "<Esc>", "Escape"), click("File's Delete", 430, 392, "d"),
      typed("Esc ends the number", "<Esc>", "Escape"), click("list row 3", 200, 128, nullptr),
      click("File's Open", 310, 392, "o3<Enter>"), click("Press any key to continue", 149, 413, "<Space>")},
     "FLETCHWISE PLUS - Arrow number 3"},
    {"PrintPanels",
     {click("menu Print", 470, 474, "p"), click("1. Text printout", 250, 223, "1"),
      click("ESC to abort", 250, 258, "<Esc>"), click("menu Print", 470, 474, "p"),
      click("2. Graphic printout", 250, 243, "2"), click("driver D.", 42, 183, "d"),
      click("the continuation's ESC to abort", 220, 293, "<Esc>")},
     nullptr},
};

std::string clickScript(const std::vector<Step>& steps, size_t upTo) {
    std::string script = "<Space>";
    for (size_t i = 0; i < upTo; ++i) {
        const Step& s = steps[i];
        script += s.x >= 0 ? "<click " + std::to_string(s.x) + " " + std::to_string(s.y) + ">" : std::string(s.keys);
    }
    return script;
}

// The keys of the steps, or empty when one of them stands for no key.
bool keyScript(const std::vector<Step>& steps, size_t upTo, std::string* script) {
    *script = "<Space>";
    for (size_t i = 0; i < upTo; ++i) {
        if (!steps[i].keys) return false;
        *script += steps[i].keys;
    }
    return true;
}

std::string libraryOf(const Walk& walk) {
    return std::string(walk.name) == "FileSaveDeleteOpen" ? fiveRecords() : "";
}

class HeadlessClicks : public ::testing::TestWithParam<Walk> {};
class MouseWalk : public Window, public ::testing::WithParamInterface<Walk> {};

}  // namespace

// <click X Y> in a headless key script does what the keys of the place
// clicked do; clicks elsewhere do nothing.
TEST_P(HeadlessClicks, ActAsTheKeysOnScreen) {
    const Walk& walk = GetParam();
    for (size_t i = 1; i <= walk.steps.size(); ++i) {
        // Rows are marked only by the mouse: the keys catch up at Open.
        std::string keys;
        if (!walk.steps[i - 1].keys || !keyScript(walk.steps, i, &keys)) continue;
        std::string name = std::string(walk.name) + "_" + std::to_string(i);
        Image clicked = headlessShot(name + "_click", clickScript(walk.steps, i), libraryOf(walk));
        EXPECT_EQ(countDifferent(clicked, headlessShot(name + "_keys", keys, libraryOf(walk))), 0)
            << walk.steps[i - 1].what;
    }
}

// In the window each click does what it does in a headless key script.
TEST_P(MouseWalk, ClicksActAsInTheKeyScript) {
    const Walk& walk = GetParam();
    std::vector<Image> expected;
    for (size_t i = 1; i <= walk.steps.size(); ++i)
        expected.push_back(headlessShot(std::string(walk.name) + "_" + std::to_string(i), clickScript(walk.steps, i),
                                        libraryOf(walk)));

    if (!libraryOf(walk).empty()) writeFile(dir + "/SAVEFWS.DTA", libraryOf(walk));
    start("<Space>");
    resize(1300, 1000);
    for (size_t i = 0; i < walk.steps.size(); ++i) {
        const Step& s = walk.steps[i];
        if (s.x >= 0)
            clickScreen(s.x, s.y);
        else
            key(s.xdoKeys);
        ASSERT_TRUE(shows(expected[i], std::to_string(i + 1))) << s.what;
    }
    if (walk.title) {
        EXPECT_EQ(windowTitle(x, window), walk.title);
    }
    EXPECT_EQ(readFile(dir + "/err.txt"), "");
}

INSTANTIATE_TEST_SUITE_P(Walks, HeadlessClicks, ::testing::ValuesIn(WALKS),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Walks, MouseWalk, ::testing::ValuesIn(WALKS),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A screen that scrolls by the wheel as by Up and Down.
struct WheelCase {
    const char* name;
    const char* opening;  // keys after the title panel's
    int x, y;             // a screen point over the scrolling text
};
void PrintTo(const WheelCase& c, std::ostream* out) {
    *out << c.name;
}

class WheelScrolls : public Window, public ::testing::WithParamInterface<WheelCase> {
protected:
    // Turns of the wheel (X buttons 4 up, 5 down) over a screen point.
    void turn(int screenX, int screenY, int button, int times) {
        auto [wx, wy] = windowPoint(windowSize(x, window), screenX, screenY);
        ASSERT_EQ(runXTool(x, "xdotool",
                           {"mousemove", "--window", window, std::to_string(wx), std::to_string(wy), "click",
                            "--repeat", std::to_string(times), "--delay", "30", std::to_string(button)})
                      .status,
                  0);
    }
};

}  // namespace

// In the window the wheel scrolls Help and the File list as the keys do
// (as on the web page); turned anywhere else it does nothing.
TEST_P(WheelScrolls, AsUpAndDownDo) {
    const WheelCase& c = GetParam();
    const std::string library = fiveRecords();
    const std::string help = readFile(std::string(FLETCHWISE_SOURCE_DIR) + "/data/fws.hlp");
    const std::string keys = std::string("<Space>") + c.opening;
    const Image opened = headlessShot("opened", keys, library, help);
    const Image down = headlessShot("down", keys + "<Down><Down><Down>", library, help);
    const Image back = headlessShot("back", keys + "<Down><Down><Down><Up>", library, help);
    const Image typedDown = headlessShot("key", keys + "<Down><Down><Down><Up><Down>", library, help);
    ASSERT_GT(countDifferent(opened, down), 0) << "Down scrolls nothing here";
    writeFile(dir + "/SAVEFWS.DTA", library);
    writeFile(dir + "/fws.hlp", help);
    start(keys);
    ASSERT_TRUE(shows(opened, "opened"));
    turn(c.x, c.y, 5, 3);
    EXPECT_TRUE(shows(down, "down"));
    turn(c.x, c.y, 4, 1);
    EXPECT_TRUE(shows(back, "back"));
    // Over the status bar the wheel is nothing: the next Down is the one.
    turn(320, 474, 5, 2);
    key("Down");
    EXPECT_TRUE(shows(typedDown, "key"));
}

INSTANTIATE_TEST_SUITE_P(Screens, WheelScrolls,
                         ::testing::Values(WheelCase{"Help", "h", 320, 200}, WheelCase{"FileList", "f", 320, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window is drawn by SDL's software renderer: it maps no OpenGL stack
// (Mesa, LLVM and their threads), whose loading under a busy machine kept
// the window from appearing for seconds, and what the environment asks for
// still goes.
TEST_F(Window, DrawsWithoutTheOpenGlStack) {
    auto mapped = [](int pid) { return readFile("/proc/" + std::to_string(pid) + "/maps"); };
    start("<Space>");
    const std::string maps = mapped(program.pid);
    ASSERT_NE(maps.find("libSDL2"), std::string::npos) << "no SDL in the window's program";
    for (const char* library : {"libGL", "libEGL", "libLLVM", "/dri/"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library;
    ASSERT_EQ(runXTool(x, "wmctrl", {"-ic", window}).status, 0);
    EXPECT_TRUE(endsWith(1));

    stopChild(program);
    std::remove((dir + "/ready.png").c_str());
    start("<Space>", {{"SDL_RENDER_DRIVER", "opengl"}});
    EXPECT_NE(mapped(program.pid).find("libGL"), std::string::npos) << "the environment's choice";
}

TEST_F(Window, QuitByMouseEndsTheProgram) {
    RunResult headless = runFletchwise(makeScratchDir("window_quit_headless"), "<Space><click 600 474><click 320 193>");
    EXPECT_EQ(headless.status, 1) << headless.err;
    start("<Space>");
    clickScreen(600, 474);
    clickScreen(320, 193);
    EXPECT_TRUE(endsWith(1));
}

TEST_F(Window, TitleNamesTheSetUpOnceItHasADescription) {
    writeFile(dir + "/SAVEFWS.DTA", fiveRecords());
    start("<Space>");
    EXPECT_EQ(windowTitle(x, window), "FLETCHWISE PLUS");
    // Open record 2, then change a value: untitled again.
    key("f");
    key("o");
    key("2");
    key("Return");
    key("space");
    for (int waited = 0; waited < CHANGE_TIMEOUT_MS && windowTitle(x, window) != "FLETCHWISE PLUS - Arrow number 2";
         waited += 50)
        pause(50);
    EXPECT_EQ(windowTitle(x, window), "FLETCHWISE PLUS - Arrow number 2");
    key("e");
    key("9");
    key("Return");
    for (int waited = 0; waited < CHANGE_TIMEOUT_MS && windowTitle(x, window) != "FLETCHWISE PLUS"; waited += 50)
        pause(50);
    EXPECT_EQ(windowTitle(x, window), "FLETCHWISE PLUS");
}

// The library's code page 437 letters are letters in the title, and bytes
// no title can show are question marks.
TEST_F(Window, TitleShowsTheDescriptionsLetters) {
    writeFile(dir + "/SAVEFWS.DTA", withCrLf(libraryRecord("Fl\x81gel \xE1 \x01", countingValues(1))));
    start("<Space>");
    key("f");
    key("o");
    key("1");
    key("Return");
    const std::string wanted = "FLETCHWISE PLUS - Fl\u00fcgel \u00df ?";
    for (int waited = 0; waited < CHANGE_TIMEOUT_MS && windowTitle(x, window) != wanted; waited += 50) pause(50);
    EXPECT_EQ(windowTitle(x, window), wanted);
}

// No sound card: ALSA is pointed at a card that does not exist, whatever the
// machine has.
TEST_F(Window, BellWithoutAnAudioDeviceLeavesStandardErrorEmpty) {
    start("<Space>zz", {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CARD", "NoSuchCard"}});
    key("x");
    for (int waited = 0; waited < CHANGE_TIMEOUT_MS && readFile(dir + "/out.txt").size() < 3; waited += 20) pause(20);
    ASSERT_EQ(runXTool(x, "wmctrl", {"-ic", window}).status, 0);
    EXPECT_TRUE(endsWith(1));
    EXPECT_EQ(readFile(dir + "/out.txt"), "\a\a\a");
    EXPECT_EQ(readFile(dir + "/err.txt"), "");
}

namespace {

// How the window goes away in the middle of a file operation.
struct CloseCase {
    const char* name;
    const char* script;    // after the title panel's key, up to the operation's last key (Enter)
    bool byWindowManager;  // else SIGTERM, as a manager's force-quit sends it
    bool deletes;          // Delete of record 1, else Save of the default set-up as "Mouse"
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

class CloseDuringFileWork : public Window, public ::testing::WithParamInterface<CloseCase> {};

constexpr int BIG_LIBRARY = 200000;

}  // namespace

// The close is acted on once the operation has ended: the library is as the
// operation leaves it, whole, with no stray file beside it.
TEST_P(CloseDuringFileWork, LeavesAWholeLibrary) {
    const CloseCase& c = GetParam();
    std::string first = withCrLf(libraryRecord("record 1", countingValues(1))), rest;
    for (int k = 2; k <= BIG_LIBRARY; ++k)
        rest += withCrLf(libraryRecord("record " + std::to_string(k), countingValues(k)));
    writeFile(dir + "/SAVEFWS.DTA", first + rest);

    // The shot is taken as the operation's last key is read; the close
    // follows at once, while the file is being rewritten or appended to.
    launch(std::string("<Space>") + c.script + "<shot working><Enter>");
    ASSERT_TRUE(waitForFile("working.png", 60000)) << readFile(dir + "/err.txt");
    if (c.byWindowManager)
        ASSERT_EQ(runXTool(x, "wmctrl", {"-ic", window}).status, 0);
    else
        kill(program.pid, SIGTERM);
    EXPECT_TRUE(endsWith(1));

    std::string expected = c.deletes ? rest : first + rest + withCrLf(libraryRecord("Mouse", DEFAULT_LIBRARY_VALUES));
    std::string library = readFile(dir + "/SAVEFWS.DTA");
    EXPECT_EQ(library.size(), expected.size());
    EXPECT_TRUE(library == expected) << "the library is not what the operation makes of it";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "SAVEFWS.DTA" || name == "keys.txt" || name == "out.txt" || name == "err.txt" ||
                    name == "working.png" || name == "ready.png")
            << "left beside the library: " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Closes, CloseDuringFileWork,
                         ::testing::Values(CloseCase{"DeleteClosedByTheManager", "fd1", true, true},
                                           CloseCase{"DeleteEndedBySigterm", "fd1", false, true},
                                           CloseCase{"SaveClosedByTheManager", "fsMouse", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Long work during which the program reads no keys: how it starts and how
// the test sees that it is still under way.
struct BusyCase {
    const char* name;
    const char* printCommand;  // LPT1's command ("DIR" the test's folder); null: none
    bool lockHeld;             // another program holds the library's lock
    const char* keys;          // xdotool's names of the keys that start it
    const char* startedFile;   // made once the work is under way; null: a moment after the keys
    const char* endedFile;     // made once it is over; null: endedText tells
    const char* endedText;     // on standard output once it is over
};
void PrintTo(const BusyCase& c, std::ostream* out) {
    *out << c.name;
}

class AnswersWhileBusy : public Window, public ::testing::WithParamInterface<BusyCase> {
protected:
    // The window manager's "are you there" to the window; true once answered.
    bool answers(int timeoutMs) {
        ChildRun ping;
        ping.program = FLETCHWISE_X_PING;
        ping.args = {window, std::to_string(timeoutMs)};
        ping.env = {{"DISPLAY", x.display}};
        ping.timeoutMs = timeoutMs + 10000;
        return runChild(ping).status == 0;
    }
};

// Holds a file's lock as another copy of the program would.
struct LockHolder {
    int fd;
    explicit LockHolder(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd >= 0) ::flock(fd, LOCK_EX);
    }
    ~LockHolder() {
        if (fd >= 0) ::close(fd);
    }
};

std::string withFolder(std::string text, const std::string& dir) {
    for (size_t at; (at = text.find("DIR")) != std::string::npos;) text.replace(at, 3, dir);
    return text;
}

}  // namespace

// A program busy with long work (a print command that takes its time, a
// Save that waits for another program's lock) still answers the window
// manager's "are you there": the answer comes while the work is under way,
// not once it is over, so the manager never takes the window for one that
// does not respond.
TEST_P(AnswersWhileBusy, TheWindowManagersPing) {
    const BusyCase& c = GetParam();
    writeFile(dir + "/SAVEFWS.DTA", fiveRecords());
    EnvList env;
    if (c.printCommand) env.push_back({"FLETCHWISE_LPT1", std::string("|") + withFolder(c.printCommand, dir)});
    std::unique_ptr<LockHolder> lock;
    if (c.lockHeld) lock = std::make_unique<LockHolder>(dir + "/SAVEFWS.DTA");
    start("<Space>", env);
    ASSERT_TRUE(answers(5000)) << "no answer while waiting for keys";

    for (const char* k = c.keys; *k != '\0';) {
        const char* end = std::strchr(k, ' ');
        std::string name = end ? std::string(k, end) : std::string(k);
        key(name);
        k = end ? end + 1 : k + name.size();
    }
    if (c.startedFile) {
        ASSERT_TRUE(waitForFile(c.startedFile, 10000)) << "the work did not start";
    } else {
        pause(300);
    }
    bool answered = answers(20000);
    bool over = c.endedFile ? fileExists(dir + "/" + c.endedFile)
                            : readFile(dir + "/out.txt").find(c.endedText) != std::string::npos;
    EXPECT_TRUE(answered) << "no answer at all";
    EXPECT_FALSE(over) << "the answer came only once the work was over";
    ASSERT_EQ(runXTool(x, "wmctrl", {"-ic", window}).status, 0);
    EXPECT_TRUE(endsWith(1));
}

INSTANTIATE_TEST_SUITE_P(Work, AnswersWhileBusy,
                         ::testing::Values(BusyCase{"PrintCommandTakingItsTime",
                                                    "touch DIR/started; sleep 3; touch DIR/ended", false, "p 1 p",
                                                    "started", "ended", nullptr},
                                           BusyCase{"SaveWaitingForTheLibrarysLock", nullptr, true,
                                                    "f s B u s y Return", nullptr, nullptr, "File is busy"}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Text held on an X selection ("clipboard" or "primary") by xclip, which
// serves it until it is stopped.
BackgroundChild holdSelection(const XSession& x, const std::string& dir, const std::string& selection,
                              const std::string& text) {
    std::string file = dir + "/" + selection + ".txt";
    writeFile(file, text);
    ChildRun run;
    run.program = findProgram("xclip");
    run.args = {"-quiet", "-selection", selection, "-i", file};
    run.env = {{"DISPLAY", x.display}};
    BackgroundChild owner = startChild(run, "", "");
    for (int waited = 0; waited < CHANGE_TIMEOUT_MS; waited += 20) {
        if (runXTool(x, "xclip", {"-o", "-selection", selection}).out == text) break;
        pause(20);
    }
    return owner;
}

}  // namespace

// Ctrl+V, Shift+Insert and a middle click type the clipboard's or the
// selection's text into the entry field being read, as typing would (what
// the field does not take is dropped, and so are line ends); elsewhere a
// paste does nothing.
// Two copies on the dozen screen in one folder, taking turns: the window's
// copy has read DOZENS.DTA before the other (headless) types arrow 2; its own
// arrow 1 then keeps the other's, and its next draw shows a later change of
// the other's, as the headless screen of the file shows it.
TEST_F(Window, TwoCopiesOnTheDozenScreenKeepAndShowEachOthersChanges) {
    start("<Space> d");
    const std::string other = "<Space> d <Down><Enter>399<Enter> <Esc> <Esc> <Esc>";
    RunResult first = runFletchwise(dir, other);
    ASSERT_EQ(first.status, 1) << first.err;
    ASSERT_NE(readFile(dir + "/DOZENS.DTA").find("arrow 2,399,,,"), std::string::npos);
    key("Return");
    for (const char* digit : {"4", "0", "1"}) key(digit);
    key("Return");
    auto kept = [&](const std::string& line) {
        for (int waited = 0; waited < 10000; waited += 20) {
            if (readFile(dir + "/DOZENS.DTA").find(line) != std::string::npos) return true;
            pause(20);
        }
        return false;
    };
    ASSERT_TRUE(kept("arrow 1,401,,,")) << readFile(dir + "/DOZENS.DTA");
    EXPECT_NE(readFile(dir + "/DOZENS.DTA").find("arrow 2,399,,,"), std::string::npos) << "the other's arrow kept";

    RunResult second = runFletchwise(dir, "<Space> d <Down><Down><Enter>398<Enter> <Esc> <Esc> <Esc>");
    ASSERT_EQ(second.status, 1) << second.err;
    key("v");  // the set's values' panel, and Esc draws the screen again
    key("Escape");
    const std::string fresh = makeScratchDir("window_dozen_fresh");
    writeFile(fresh + "/DOZENS.DTA", readFile(dir + "/DOZENS.DTA"));
    RunResult look = runFletchwise(fresh, "<Space> d <Down> <shot screen>");
    EXPECT_EQ(look.status, 2) << look.err;
    Image expected = loadPng(fresh + "/screen.png");
    ASSERT_TRUE(expected.valid());
    EXPECT_TRUE(shows(expected, "dozen"));
    key("Escape");
    key("Escape");
    key("Escape");
    EXPECT_TRUE(endsWith(1));
    EXPECT_EQ(readFile(dir + "/out.txt").find("***"), std::string::npos) << readFile(dir + "/out.txt");
}

TEST_F(Window, PasteTypesIntoAnEntryFieldAndNowhereElse) {
    ASSERT_FALSE(findProgram("xclip").empty()) << "scripts/setup.sh installs xclip";
    const Image field = headlessShot("field", "<Space>e");
    const Image pasted[] = {headlessShot("pasted1", "<Space>e1.25"), headlessShot("pasted2", "<Space>e1.250"),
                            headlessShot("pasted3", "<Space>e1.2507")};
    const Image entered = headlessShot("entered", "<Space>e1.2507<Enter>");
    start("<Space>");

    // At the main screen a pasted "c" is no Calculate: the next key opens
    // the field.
    BackgroundChild clipboard = holdSelection(x, dir, "clipboard", "c\n");
    key("ctrl+v");
    key("shift+Insert");
    key("e");
    EXPECT_TRUE(shows(field, "field"));
    stopChild(clipboard);

    clipboard = holdSelection(x, dir, "clipboard", "1.2a5\r\n");
    key("ctrl+v");
    EXPECT_TRUE(shows(pasted[0], "ctrl_v"));
    stopChild(clipboard);
    clipboard = holdSelection(x, dir, "clipboard", "0");
    key("shift+Insert");
    EXPECT_TRUE(shows(pasted[1], "shift_insert"));
    stopChild(clipboard);
    BackgroundChild selection = holdSelection(x, dir, "primary", "7");
    auto [wx, wy] = windowPoint(windowSize(x, window), 320, 240);
    ASSERT_EQ(
        runXTool(x, "xdotool", {"mousemove", "--window", window, std::to_string(wx), std::to_string(wy), "click", "2"})
            .status,
        0);
    EXPECT_TRUE(shows(pasted[2], "middle_click"));
    stopChild(selection);

    key("Return");
    EXPECT_TRUE(shows(entered, "entered"));
    ASSERT_EQ(runXTool(x, "wmctrl", {"-ic", window}).status, 0);
    EXPECT_TRUE(endsWith(1));
    EXPECT_EQ(readFile(dir + "/err.txt"), "");
}

// Letters that code page 437 has are typed and pasted as its codes; a
// character it lacks rings the bell when typed (SDL's disk driver keeps the
// sound in a file) and is dropped from a paste. The display's keyboard is
// German, which has the letters on keys of their own.
TEST_F(Window, LettersOfCodePage437AreTypedAndOthersRingTheBell) {
    ASSERT_FALSE(findProgram("xclip").empty()) << "scripts/setup.sh installs xclip";
    ASSERT_EQ(runXTool(x, "setxkbmap", {"de"}).status, 0);
    const std::string sound = dir + "/bell.raw";
    // "Über öß", then " Flügel é" pasted.
    const std::string typedText =
        "\xc3\x9c"
        "ber<Space>\xc3\xb6\xc3\x9f";
    const std::string pastedText =
        "<Space>Fl\xc3\xbc"
        "gel<Space>\xc3\xa9";
    const Image typed = headlessShot("typed", "<Space>fs" + typedText);
    const Image pasted = headlessShot("pasted", "<Space>fs" + typedText + pastedText);
    start("<Space>fs", {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", sound}, {"SDL_DISKAUDIODELAY", "10"}});

    ASSERT_EQ(runXTool(x, "xdotool",
                       {"type", "--delay", "30",
                        "\xc3\x9c"
                        "ber \xc3\xb6\xc3\x9f"})
                  .status,
              0);
    EXPECT_TRUE(shows(typed, "typed"));
    EXPECT_FALSE(fileExists(sound)) << "no bell yet";

    BackgroundChild clipboard = holdSelection(x, dir, "clipboard", " Fl\xc3\xbcgel \xc3\xa9\xe2\x82\xac\n");
    key("ctrl+v");
    EXPECT_TRUE(shows(pasted, "pasted"));
    stopChild(clipboard);
    EXPECT_FALSE(fileExists(sound)) << "a paste rings no bell";

    // The section sign (Shift+3 here): not in the code page.
    ASSERT_EQ(runXTool(x, "xdotool", {"type", "\xc2\xa7"}).status, 0);
    bool rang = false;
    for (int waited = 0; waited < CHANGE_TIMEOUT_MS && !rang; waited += 20) {
        rang = readFile(sound).find_first_not_of('\x80') != std::string::npos;
        pause(20);
    }
    EXPECT_TRUE(rang) << "the bell's tone in " << sound;
    EXPECT_TRUE(shows(pasted, "nothing typed"));

    key("Return");
    for (int waited = 0; waited < CHANGE_TIMEOUT_MS && !fileExists(dir + "/SAVEFWS.DTA"); waited += 20) pause(20);
    ASSERT_EQ(runXTool(x, "wmctrl", {"-ic", window}).status, 0);
    EXPECT_TRUE(endsWith(1));
    const std::string stored =
        "\x9a"
        "ber \x94\xe1 Fl\x81"
        "gel \x82";
    EXPECT_EQ(readFile(dir + "/SAVEFWS.DTA"), withCrLf(libraryRecord(stored, DEFAULT_LIBRARY_VALUES)));
}

// Shift+Tab is a key of its own in the window, as the BIOS gives it (no
// character, Tab's scan code): the dozen screen's marker steps back a cell
// on it and on along the row on Tab.
TEST_F(Window, ShiftTabStepsBackWhereTabStepsOn) {
    const Image twoOn = headlessShot("two_on", "<Space>d<Tab><Tab>");
    const Image oneBack = headlessShot("one_back", "<Space>d<Tab><Tab><Shift-Tab>");
    start("<Space>d");
    key("Tab");
    key("Tab");
    EXPECT_TRUE(shows(twoOn, "two_on"));
    key("shift+Tab");
    EXPECT_TRUE(shows(oneBack, "one_back"));
    ASSERT_EQ(runXTool(x, "wmctrl", {"-ic", window}).status, 0);
    EXPECT_TRUE(endsWith(1));
}
