// The help viewer and the About screen, end to end through the real binary
// with fws.hlp fixtures written into each test's directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "e2e.h"
#include "program_run.h"

namespace {

// The text window's corner on the screen; text starts 15 pixels in.
constexpr int WINDOW_X = 103, WINDOW_Y = 83;
constexpr int WINDOW_RIGHT = 538, WINDOW_BOTTOM = 384;
constexpr int TEXT_X = WINDOW_X + 15;
constexpr int VISIBLE_CHARS = 52;  // what fits between x 118 and the right edge
const char* const HELP_STATUS = "Up & Down arrow keys     PgUp     PgDn     Esc to abort...";

std::string numberedLine(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "Line %04d of the help text", n);
    return text;
}

std::string numberedFile(int lines, const char* lineEnd = "\n") {
    std::string text;
    for (int n = 1; n <= lines; ++n) text += numberedLine(n) + lineEnd;
    return text;
}

// A key token typed `times` times, each with a space before it.
std::string pressed(const char* key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += std::string(" ") + key;
    return keys;
}

struct HelpViewer : ProgramRun {
    void help(const std::string& contents) { put("fws.hlp", contents); }
};

// Mismatching pixels of a help line drawn with its centre at window y.
int lineAt(const Image& image, const std::string& text, int windowY) {
    return textMismatches(image, text.substr(0, VISIBLE_CHARS), TEXT_X, WINDOW_Y + windowY, H_LEFT, V_CENTRE, vga(0));
}

// Non-cyan pixels of the window's rows from window y top to bottom.
int notCyanRows(const Image& image, int top, int bottom) {
    return countNot(image, WINDOW_X + 1, WINDOW_Y + top, WINDOW_RIGHT, std::min(WINDOW_Y + bottom, WINDOW_BOTTOM),
                    vga(3));
}

// Lines first..last of the numbered file, the first centred at window y.
int pageFrom(const Image& image, int first, int last, int windowY) {
    int bad = 0;
    // The blank after each line: nothing of a line end is drawn.
    for (int n = first; n <= last; ++n) bad += lineAt(image, numberedLine(n) + " ", windowY + 10 * (n - first));
    return bad;
}

TEST_F(HelpViewer, OpensWithPanelWellAndFirstPage) {
    help(numberedFile(10));
    RunResult r = run("<Space> h <shot open> <Esc> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1);
    Image open = shot("open");
    ASSERT_TRUE(open.valid());
    EXPECT_EQ(textMismatches(open, HELP_STATUS, 319, 470, H_CENTRE, V_TOP, vga(4)), 0);
    // Raised window: lit left and top edges drawn last own the corners.
    EXPECT_EQ(open.at(areaX(90), areaY(200)), vga(15));
    EXPECT_EQ(open.at(areaX(550), areaY(200)), vga(0));
    EXPECT_EQ(open.at(areaX(300), areaY(385)), vga(0));
    EXPECT_EQ(open.at(areaX(90), areaY(385)), vga(15));
    EXPECT_EQ(open.at(areaX(550), areaY(60)), vga(15));
    EXPECT_EQ(open.at(areaX(95), areaY(200)), vga(7));
    // The sunken well: dark top and left, white bottom and right.
    EXPECT_EQ(countNot(open, WINDOW_X, WINDOW_Y, WINDOW_X, WINDOW_BOTTOM, vga(0)), 0);
    EXPECT_EQ(countNot(open, WINDOW_X, WINDOW_Y, WINDOW_RIGHT + 1, WINDOW_Y, vga(0)), 0);
    EXPECT_EQ(countNot(open, WINDOW_X + 1, WINDOW_BOTTOM + 1, WINDOW_RIGHT + 1, WINDOW_BOTTOM + 1, vga(15)), 0);
    EXPECT_EQ(countNot(open, WINDOW_RIGHT + 1, WINDOW_Y + 1, WINDOW_RIGHT + 1, WINDOW_BOTTOM, vga(15)), 0);

    EXPECT_EQ(pageFrom(open, 1, 10, 7), 0);
    EXPECT_EQ(notCyanRows(open, 103, 301), 0) << "below the last line the well stays cyan";
    EXPECT_EQ(countNot(open, WINDOW_X + 1, WINDOW_Y + 1, TEXT_X - 1, WINDOW_BOTTOM, vga(3)), 0);
}

TEST_F(HelpViewer, CrLfAndLfLineEndsShowAlike) {
    for (const char* lineEnd : {"\n", "\r\n"}) {
        help(numberedFile(10, lineEnd));
        RunResult r = run("<Space> h <shot open> <Esc> <Esc> <Esc>");
        EXPECT_EQ(r.status, 1);
        Image open = shot("open");
        ASSERT_TRUE(open.valid());
        EXPECT_EQ(pageFrom(open, 1, 10, 7), 0) << (lineEnd[0] == '\r' ? "CR LF" : "LF");
        EXPECT_EQ(notCyanRows(open, 103, 301), 0);
    }
}

TEST_F(HelpViewer, ShortFileScrollsByLineAndStopsAtTheTop) {
    help(numberedFile(10));
    RunResult r =
        run("<Space> h <shot open> <Down> <shot down> <Up> <shot up> <PgUp> <shot pgup> <Up> "
            "<shot up2> <Esc> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1);
    Image open = shot("open"), down = shot("down");
    ASSERT_TRUE(down.valid());
    EXPECT_EQ(pageFrom(down, 2, 10, 7), 0) << "every line moves up by 10";
    EXPECT_EQ(notCyanRows(down, 93, 301), 0);
    EXPECT_EQ(countDifferent(shot("up"), open), 0);
    EXPECT_EQ(countDifferent(shot("pgup"), open), 0) << "PgUp at the top keeps the page";
    EXPECT_EQ(countDifferent(shot("up2"), open), 0);
    EXPECT_EQ(r.out.find('\a'), std::string::npos);
}

TEST_F(HelpViewer, LongFilePagesAndReopensAtTheTop) {
    help(numberedFile(40));
    RunResult r =
        run("<Space> h <shot open> <PgDn> <shot pgdn> <Up> <shot up> <PgUp> <shot pgup> <PgDn> "
            "<PgDn> <shot end> <Esc> h <shot again> <Esc> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1);
    Image open = shot("open"), pgdn = shot("pgdn"), up = shot("up"), end = shot("end");
    ASSERT_TRUE(end.valid());
    EXPECT_EQ(pageFrom(open, 1, 30, 7), 0) << "30 lines fit";
    // 29 lines a page: the old page's last line tops the new one.
    EXPECT_EQ(pageFrom(pgdn, 30, 40, 7), 0);
    EXPECT_EQ(notCyanRows(pgdn, 113, 301), 0);
    EXPECT_EQ(pageFrom(up, 29, 40, 7), 0);
    EXPECT_EQ(countDifferent(shot("pgup"), open), 0);
    EXPECT_EQ(notCyanRows(end, 1, 301), 0) << "past the end the window is empty";
    EXPECT_EQ(countDifferent(shot("again"), open), 0) << "each opening starts at the top";
}

TEST_F(HelpViewer, ScrollingFarDownNeverWrapsToTheTop) {
    help(numberedFile(40));
    // 114 pages take a 16-bit position just past -32768, where an unbounded
    // one would wrap round to the first page.
    RunResult r = run("<Space> h <shot open>" + pressed("<PgDn>", 114) + " <Up> <shot up> <Down> <Down> <shot down>" +
                      pressed("<PgUp>", 40) + " <shot back> <Esc> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1);
    Image open = shot("open");
    EXPECT_EQ(notCyanRows(shot("up"), 1, 301), 0);
    EXPECT_EQ(notCyanRows(shot("down"), 1, 301), 0);
    EXPECT_EQ(countDifferent(shot("back"), open), 0) << "enough PgUp return to the top";
}

TEST_F(HelpViewer, LongLinesSplitAfter98Characters) {
    // 98 characters read whole; a 99th stays for the next read.
    std::string l98(98, 'A'), l99(99, 'B'), l100 = std::string(99, 'C') + "Z";
    help(l98 + "\n" + l99 + "\n" + l100 + "\nend\ntail");
    RunResult r = run("<Space> h <shot open> <Esc> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1);
    Image open = shot("open");
    ASSERT_TRUE(open.valid());
    EXPECT_EQ(lineAt(open, l98, 7), 0);
    EXPECT_EQ(lineAt(open, l99, 17), 0);
    EXPECT_EQ(notCyanRows(open, 23, 31), 0) << "only the line feed was left";
    EXPECT_EQ(lineAt(open, l100, 37), 0);
    EXPECT_EQ(lineAt(open, "Z", 47), 0) << "the 99th character is lost, the rest follows";
    EXPECT_EQ(lineAt(open, "end", 57), 0);
    EXPECT_EQ(lineAt(open, "tai ", 67), 0) << "a last line without a line feed loses a character";
    EXPECT_EQ(notCyanRows(open, 73, 301), 0);
}

TEST_F(HelpViewer, LinesAfterTheThousandthAreNeverShown) {
    help(numberedFile(1005));
    // 34 pages and 4 lines put line 991 on top.
    RunResult r = run("<Space> h" + pressed("<PgDn>", 34) + pressed("<Down>", 4) + " <shot last> <Esc> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1);
    Image last = shot("last");
    ASSERT_TRUE(last.valid());
    EXPECT_EQ(pageFrom(last, 991, 1000, 7), 0);
    EXPECT_EQ(notCyanRows(last, 103, 301), 0);
}

TEST_F(HelpViewer, FarDownStopsAPageAndALinePastTheThousandthLine) {
    help(numberedFile(1005));
    // 40 pages reach the lowest position, 10293 pixels above the top; from
    // there 31 lines up bring the 1000th line to the top of the window.
    RunResult r = run("<Space> h" + pressed("<PgDn>", 40) + " <shot bottom>" + pressed("<Up>", 31) +
                      " <shot up> <Esc> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1);
    Image bottom = shot("bottom"), up = shot("up");
    ASSERT_TRUE(up.valid());
    EXPECT_EQ(notCyanRows(bottom, 1, 301), 0);
    EXPECT_EQ(pageFrom(up, 1000, 1000, 7), 0);
    EXPECT_EQ(notCyanRows(up, 13, 301), 0);
}

TEST_F(HelpViewer, OtherKeysBeepAndKeepThePage) {
    help(numberedFile(40));
    RunResult r =
        run("<Space> <shot before> h <shot open> 5 <Enter> <Space> x <F1> <shot after> <Esc> "
            "<shot closed> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\a'), 5);
    EXPECT_EQ(countDifferent(shot("after"), shot("open")), 0);
    EXPECT_EQ(countDifferent(shot("closed"), shot("before")), 0) << "Esc draws the main screen";
}

TEST_F(HelpViewer, MissingFileShowsAnEmptyWindowUntilEsc) {
    RunResult r =
        run("<Space> <shot before> h <shot open> <Down> <PgDn> x <shot after> <Esc> <shot closed> "
            "<Esc> <Esc>");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Cannot open Help"), std::string::npos);
    EXPECT_EQ(r.out.find("Cannot open Help\n"), std::string::npos) << "no line end";
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\a'), 3);
    Image open = shot("open");
    ASSERT_TRUE(open.valid());
    EXPECT_EQ(textMismatches(open, HELP_STATUS, 319, 470, H_CENTRE, V_TOP, vga(4)), 0);
    EXPECT_EQ(notCyanRows(open, 1, 301), 0);
    // The message shows where the console put it, over the main screen.
    EXPECT_EQ(consoleTextMismatches(open, "Cannot open Help", 0, 0, vga(1)), 0);
    EXPECT_EQ(countDifferent(shot("after"), open), 0);
    EXPECT_EQ(countDifferent(shot("closed"), shot("before")), 0);
}

TEST_F(HelpViewer, ShippedHelpTextFitsTheWindow) {
    std::string text = readFile(std::string(FLETCHWISE_SOURCE_DIR) + "/data/fws.hlp");
    ASSERT_FALSE(text.empty());
    int lines = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "every line ends with a line feed";
        std::string line = text.substr(start, end - start);
        EXPECT_LE(line.size(), static_cast<size_t>(VISIBLE_CHARS)) << line;
        for (char c : line) EXPECT_TRUE(c >= ' ' && c <= '~') << line;
        start = end + 1;
        ++lines;
    }
    EXPECT_LE(lines, 1000);
    for (const char* needed :
         {"SAVEFWS.DTA", "port.cfg", "fws.cfg", "FLETCHWISE_LPT1", "Tab", "seating shoulder", "grains", "inches"})
        EXPECT_NE(text.find(needed), std::string::npos) << needed;
}

struct AboutScreen : HelpViewer {};

TEST_F(AboutScreen, ShowsGothicTitleAndContactLines) {
    RunResult r = run("<Space> a <shot about> <Esc> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1);
    Image about = shot("about");
    ASSERT_TRUE(about.valid());
    EXPECT_EQ(textMismatches(about, "Press any key to continue...", 319, 470, H_CENTRE, V_TOP, vga(4)), 0);
    EXPECT_EQ(about.at(areaX(90), areaY(200)), vga(15));
    EXPECT_EQ(about.at(areaX(550), areaY(200)), vga(0));
    EXPECT_EQ(about.at(areaX(300), areaY(385)), vga(0));
    EXPECT_EQ(about.at(areaX(320), areaY(200)), vga(7));

    // The stroked title: yellow around x 320 near y 93, roughly symmetric.
    int count = 0, minX = 640, maxX = -1, minY = 480, maxY = -1;
    for (int y = areaY(60); y <= areaY(130); ++y)
        for (int x = areaX(92); x <= areaX(548); ++x)
            if (about.at(x, y) == vga(14)) {
                ++count;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    EXPECT_GT(count, 300);
    EXPECT_NEAR((minX + maxX) / 2.0, 320, 12);
    EXPECT_GT(maxX - minX, 200) << "wider than the bitmap font would make it";
    EXPECT_LE(minY, areaY(80));
    EXPECT_GE(maxY, areaY(80));
    EXPECT_GT(textMismatches(about, "FLETCHWISE PLUS", areaX(320), areaY(80), H_CENTRE, V_CENTRE, vga(14)), 0)
        << "the title is not in the bitmap font";

    // The lines below it are in the bitmap font again; the version is the
    // project's, as the package and the man page give it.
    EXPECT_EQ(textMismatches(about, std::string("FLETCHWISE PLUS version ") + FLETCHWISE_VERSION, areaX(320),
                             areaY(320), H_CENTRE, V_CENTRE, vga(14)),
              0);
    EXPECT_EQ(textMismatches(about, "Report problems through its issue tracker", areaX(320), areaY(360), H_CENTRE,
                             V_CENTRE, vga(14)),
              0);
}

TEST_F(AboutScreen, AnyKeyClosesToTheMainScreen) {
    for (const char* key : {"<Esc>", "<F1>", "<Down>", "q"}) {
        RunResult r = run(std::string("<Space> <shot before> a ") + key + " <shot after> c <shot calc> x <Esc> <Esc>");
        EXPECT_EQ(r.status, 1) << key;
        EXPECT_EQ(r.out.find('\a'), std::string::npos) << key;
        Image after = shot("after");
        ASSERT_TRUE(after.valid());
        EXPECT_EQ(countDifferent(after, shot("before")), 0) << key << " runs no command";
        // Calculate's panel after About still writes in the bitmap font.
        EXPECT_EQ(textMismatches(shot("calc"), "125 Grains", areaX(148), areaY(370), H_CENTRE, V_CENTRE, vga(14)), 0)
            << key;
    }
}

// A click (a tap on the page) on "Press any key to continue..." is a key;
// elsewhere on the panel nothing.
TEST_F(AboutScreen, AClickOnItsMessageClosesIt) {
    RunResult r =
        run("<Space> <shot before> a <click 200 200> <click 600 474> <shot still> <click 320 474> <shot after> "
            "<Esc> <Esc>");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out.find('\a'), std::string::npos);
    EXPECT_EQ(textMismatches(shot("still"), "Press any key to continue...", 319, 470, H_CENTRE, V_TOP, vga(4)), 0);
    EXPECT_EQ(countDifferent(shot("after"), shot("before")), 0);
}

}  // namespace

// Keys running out while the help text is open end the program as any ended
// script does: status 2 and the file closed on the way out (the sanitizer
// build finds a file left open as a leak and fails the status).
TEST_F(HelpViewer, KeysEndingInHelpEndTheProgramWithTheFileClosed) {
    help(numberedFile(10));
    RunResult r = run("<Space> h <Down>");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("key script ended"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("LeakSanitizer"), std::string::npos) << r.err;
}
