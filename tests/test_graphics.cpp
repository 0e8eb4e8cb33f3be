// The graphics layer on the headless framebuffer: clipping, end points,
// fills, text placement, fonts, palette re-mapping, adapters and screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "e2e.h"
#include "headless_screen.h"
#include "platform/platform.h"
#include "platform/screen/console.h"
#include "platform/screen/graphics.h"
#include "platform/screen/mcga.h"
#include "platform/screen/shown.h"
#include "platform/screen/video.h"

namespace {

// Tests that load from this directory check first that the font file is there, and skip the test
// or that face when it is missing.
const char SYSTEM_FONT_DIR[] = "/usr/share/hershey-fonts";

// Looks for one face only. The test of the other faces checks for each file itself.
bool systemGothicFontExists() {
    return fileExists(std::string(SYSTEM_FONT_DIR) + "/gothiceng.jhf");
}

// Each test built on this starts with a headless screen open and no font directory set, and sets
// the variable itself when it needs one.
class Graphics : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the screen opens, so that a value in the caller's environment cannot
        // decide which fonts a test sees.
        unsetenv("FLETCHWISE_FONTS");
        // A failed assertion here keeps the test body from running on a screen that is not open;
        // TearDown still runs.
        ASSERT_TRUE(openHeadlessScreen());
        ASSERT_TRUE(graphicsOpen());
    }
    void TearDown() override {
        // Leaves mode thirteen if the test ended there. While graphics are open this goes back to
        // the graphics screen, and closegraph then ends in text mode.
        setVideoMode(VIDEO_MODE_TEXT);
        closegraph();
        unsetenv("FLETCHWISE_FONTS");
    }
};

// Lit screen pixels in a box, corners included.
int litIn(int left, int top, int right, int bottom) {
    // Colour number 0 counts as dark, whatever the palette shows it as, so pixels drawn in colour
    // 0 are not counted. The box must lie on the screen.
    int lit = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (screenPixel(x, y) != 0) ++lit;
    return lit;
}

// Compared with litIn of a smaller box, this proves that nothing was lit outside it: the counts
// are equal only when every lit pixel is inside.
int litAll() {
    return litIn(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
}

}  // namespace

// A line that crosses one edge of a clipped viewport stops exactly at it.
struct ClipCase {
    // Also becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* edge;
    int x1, y1, x2, y2;      // viewport coordinates
    int insideX, insideY;    // last screen pixel drawn
    int outsideX, outsideY;  // first screen pixel beyond the edge
};
// GoogleTest finds this by argument lookup and prints the edge's name in place of the raw bytes of
// the struct.
void PrintTo(const ClipCase& c, std::ostream* out) {
    *out << c.edge;
}

class ClipEdge : public Graphics, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipEdge, LineStopsAtTheViewportEdge) {
    const ClipCase& c = GetParam();
    // Both corners belong to the viewport, which is 100 by 100 pixels. A line's coordinates get
    // 100 and 50 added, so the "left" case runs on row 60 from x = 70 to 120 and may light only
    // 100 to 120.
    setviewport(100, 50, 199, 149, 1);
    setcolor(12);
    line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(screenPixel(c.insideX, c.insideY), 12) << c.edge;
    EXPECT_EQ(screenPixel(c.outsideX, c.outsideY), 0) << c.edge;
    // The two pixel checks cover the crossing point; this one catches a stray pixel anywhere else.
    EXPECT_EQ(litIn(100, 50, 199, 149), litAll()) << c.edge << ": pixels outside the viewport";
}

// In the diagonal case viewport (-1,-1) is screen (99,49), which must stay dark, and (0,0) is
// (100,50), which must be lit, so the line has to enter exactly through the corner.
INSTANTIATE_TEST_SUITE_P(Edges, ClipEdge,
                         ::testing::Values(ClipCase{"left", -30, 10, 20, 10, 100, 60, 99, 60},
                                           ClipCase{"right", 50, 10, 300, 10, 199, 60, 200, 60},
                                           ClipCase{"top", 10, -40, 10, 20, 110, 50, 110, 49},
                                           ClipCase{"bottom", 10, 20, 10, 400, 110, 149, 110, 150},
                                           ClipCase{"diagonal", -20, -20, 150, 150, 100, 50, 99, 49}),
                         [](const auto& info) { return std::string(info.param.edge); });

TEST_F(Graphics, ClippingOffDrawsOutsideAndPixelsAreViewportRelative) {
    setviewport(100, 50, 199, 149, 0);
    // Negative coordinates are valid with clipping off: -10 + 100 = 90 and -10 + 50 = 40. getpixel
    // has to apply the same offset to read the pixel back.
    putpixel(-10, -10, 9);
    EXPECT_EQ(screenPixel(90, 40), 9);
    EXPECT_EQ(getpixel(-10, -10), 9);
    setviewport(100, 50, 199, 149, 1);
    putpixel(-5, 0, 9);
    // The viewport is 100 wide, so its last column is 99; x = 100 falls on screen column 200, one
    // past the right edge.
    putpixel(100, 0, 9);
    EXPECT_EQ(screenPixel(95, 50), 0);
    EXPECT_EQ(screenPixel(200, 50), 0);
    putpixel(0, 0, 3);
    EXPECT_EQ(screenPixel(100, 50), 3);
    EXPECT_EQ(getpixel(0, 0), 3);
}

TEST_F(Graphics, InvalidViewportIsRefusedAndReadingTheResultClearsIt) {
    // Left 10 lies beyond right 5. The call must report the error and keep the full-screen
    // viewport that was in force, which getviewsettings confirms below.
    setviewport(10, 10, 5, 20, 1);
    EXPECT_EQ(graphresult(), GR_ERROR);
    // Reading the result resets it, so code that needs an error twice has to save the first
    // answer.
    EXPECT_EQ(graphresult(), GR_OK);
    ViewPort view;
    getviewsettings(&view);
    EXPECT_EQ(view.left, 0);
    EXPECT_EQ(view.right, 639);
}

TEST_F(Graphics, LinesDrawBothEndPointsInEitherDirection) {
    // A gentle slope, the same line reversed, a single point, a steep line running leftwards and a
    // flat one.
    const int ends[][4] = {{10, 10, 17, 13}, {17, 13, 10, 10}, {30, 5, 30, 5}, {40, 40, 33, 60}, {5, 100, 60, 100}};
    for (const auto& e : ends) {
        // The pixel count below takes in the whole screen, so the previous line has to go first.
        cleardevice();
        setcolor(14);
        line(e[0], e[1], e[2], e[3]);
        EXPECT_EQ(screenPixel(e[0], e[1]), 14);
        EXPECT_EQ(screenPixel(e[2], e[3]), 14);
        // For (10,10) to (17,13) the longer axis takes 7 steps, which makes 8 pixels. A single
        // point takes 0 steps and makes 1.
        int steps = std::max(std::abs(e[2] - e[0]), std::abs(e[3] - e[1]));
        EXPECT_EQ(litAll(), steps + 1) << "one pixel per step of the longer axis";
    }
}

TEST_F(Graphics, MovetoLinetoFollowTheCurrentPositionAndCleardeviceResetsIt) {
    setviewport(10, 10, 200, 200, 1);
    setcolor(2);
    // The pen is kept in viewport coordinates. The path (5,5), (15,5), (15,9) lies at (15,15),
    // (25,15), (25,19) on the screen, and the second lineto starts where the first ended.
    moveto(5, 5);
    lineto(15, 5);
    lineto(15, 9);
    EXPECT_EQ(screenPixel(15, 15), 2);
    EXPECT_EQ(screenPixel(25, 19), 2);
    cleardevice();
    EXPECT_EQ(litAll(), 0);
    // No moveto comes first, so the start of this line shows where cleardevice left the pen. The
    // drawing colour is still 2 after the clear.
    lineto(3, 0);
    EXPECT_EQ(screenPixel(10, 10), 2) << "cleardevice puts the pen at the viewport corner";
    EXPECT_EQ(screenPixel(13, 10), 2);
}

TEST_F(Graphics, RectangleIsAnOutlineWithItsCorners) {
    setcolor(15);
    rectangle(20, 30, 40, 50);
    for (auto [x, y] : {std::pair{20, 30}, {40, 30}, {20, 50}, {40, 50}}) EXPECT_EQ(screenPixel(x, y), 15);
    EXPECT_EQ(litIn(21, 31, 39, 49), 0);
    // The top and bottom rows hold 21 pixels each with the corners, and the two sides add the 19
    // between them: 80 in all, with no corner counted twice.
    EXPECT_EQ(litAll(), 2 * 21 + 2 * 19);
}

TEST_F(Graphics, BarFillsItsCornersWithoutOutline) {
    // Differs from the fill colour on purpose: a border drawn in the current colour would show as
    // 15 at the corners, where 7 is expected.
    setcolor(15);
    setfillstyle(SOLID_FILL, 7);
    bar(20, 30, 40, 50);
    for (auto [x, y] : {std::pair{20, 30}, {40, 30}, {20, 50}, {40, 50}, {30, 40}}) EXPECT_EQ(screenPixel(x, y), 7);
    EXPECT_EQ(litIn(20, 30, 40, 50), 21 * 21);
    EXPECT_EQ(litAll(), 21 * 21) << "nothing outside the bar";
    // The second bar is far larger than this 10 by 10 viewport, so exactly 100 pixels may be
    // added. The first bar stays on the screen, which is why the last count is a sum.
    setviewport(100, 100, 109, 109, 1);
    bar(-5, -5, 50, 50);
    EXPECT_EQ(litIn(100, 100, 109, 109), 100);
    EXPECT_EQ(litAll(), 21 * 21 + 100);
}

// 8x8 text: the first glyph cell lands where the justification says.
struct JustifyCase {
    int horizontal, vertical;
    int left, top;  // expected cell corner for "AB" at (200, 100)
};
void PrintTo(const JustifyCase& c, std::ostream* out) {
    *out << c.horizontal << "/" << c.vertical;
}

class TextPlacement : public Graphics, public ::testing::WithParamInterface<JustifyCase> {};

// Compares both character cells with the font bit by bit, so a dark pixel that should be lit and a
// lit one that should be dark both count as mismatches.
TEST_P(TextPlacement, BitmapTextIsPlacedByTheBoxMath) {
    const JustifyCase& c = GetParam();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(c.horizontal, c.vertical);
    setcolor(14);
    outtextxy(200, 100, "AB");
    int mismatches = 0, lit = 0;
    for (int i = 0; i < 2; ++i) {
        // A glyph is eight bytes, one for each row from the top, with the high bit as the leftmost
        // pixel.
        const uint8_t* glyph = bitmapGlyph(static_cast<unsigned char>("AB"[i]));
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                bool on = glyph[row] & (0x80 >> col);
                lit += on;
                if (on != (screenPixel(c.left + 8 * i + col, c.top + row) == 14)) ++mismatches;
            }
    }
    // Without this a font of blank glyphs would match an empty screen and pass.
    EXPECT_GT(lit, 10) << "the font has glyphs for letters";
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(litAll(), lit) << "only lit glyph pixels are drawn";
}

// "AB" is 16 wide and 8 high. Centring takes off half, giving 200 - 8 = 192 and 100 - 4 = 96;
// right and bottom take off the whole, giving 184 and 92.
INSTANTIATE_TEST_SUITE_P(
    Justification, TextPlacement,
    ::testing::Values(JustifyCase{LEFT_TEXT, TOP_TEXT, 200, 100}, JustifyCase{CENTER_TEXT, TOP_TEXT, 192, 100},
                      JustifyCase{RIGHT_TEXT, TOP_TEXT, 184, 100}, JustifyCase{LEFT_TEXT, CENTER_TEXT, 200, 96},
                      JustifyCase{CENTER_TEXT, CENTER_TEXT, 192, 96}, JustifyCase{RIGHT_TEXT, BOTTOM_TEXT, 184, 92}));

TEST_F(Graphics, OddWidthTextCentresWithIntegerDivision) {
    settextjustify(CENTER_TEXT, TOP_TEXT);
    setcolor(4);
    outtextxy(100, 10, "ABC");  // width 24: left 88
    // The three cells cover columns 88 to 111, so the columns up to 87 and from 112 on must stay
    // dark.
    EXPECT_EQ(litIn(0, 0, 87, 30), 0);
    EXPECT_EQ(litIn(112, 0, 200, 30), 0);
    EXPECT_GT(litIn(88, 10, 111, 17), 0);
}

TEST_F(Graphics, TextIsClippedByTheViewport) {
    // An 11 by 11 viewport takes one whole 8-pixel cell and the first three columns of the next,
    // so the clipping has to cut through a glyph.
    setviewport(50, 50, 60, 60, 1);
    setcolor(15);
    outtextxy(0, 0, "WWWWWW");
    EXPECT_EQ(litIn(50, 50, 60, 60), litAll());
    // Drawing nothing at all would also satisfy the comparison above.
    EXPECT_GT(litAll(), 0);
}

TEST_F(Graphics, BitmapTextMeasures) {
    // The test selects no font: the bitmap font at size 1 is in force once graphics are open.
    EXPECT_EQ(textheight("H"), 8);
    EXPECT_EQ(textwidth(""), 0);
    EXPECT_EQ(textwidth("Esc to abort..."), 8 * 15);
}

TEST_F(Graphics, GothicTitleHasTheSizeOfTheTitlePanel) {
    if (!systemGothicFontExists()) GTEST_SKIP() << "no gothic font installed";
    setenv("FLETCHWISE_FONTS", SYSTEM_FONT_DIR, 1);
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 4);
    // settextstyle reports failure only through graphresult. A failed load leaves the bitmap font
    // selected, and the measures below would then be of that font.
    ASSERT_EQ(graphresult(), GR_OK);
    int h = textheight("H"), w = textwidth("FLETCHWISE PLUS");
    EXPECT_GE(h, 20);
    EXPECT_LE(h, 30);
    EXPECT_GT(w, 250);
    EXPECT_LE(w, 400);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(14);
    outtextxy(320, 150, "FLETCHWISE PLUS");
    // Centres the text box with the same whole-number halves as the justification, so that the
    // boxes checked below line up with the drawing.
    int left = 320 - w / 2, top = 150 - h / 2;
    EXPECT_GT(litAll(), 200);
    // Hershey strokes may overhang their glyph's bounds a little; P descends.
    EXPECT_EQ(litIn(left - 8, top - 1, left + w + 8, top + h + h / 2), litAll()) << "strokes stay in the text box";
    // Looks only at the first eighth of the width, which would be empty if the text were shifted
    // to the right.
    EXPECT_GT(litIn(left, top, left + w / 8, top + h), 0) << "the first letter starts at the box";
    // Back to the small font: measures are the bitmap font's again.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    EXPECT_EQ(textheight("H"), 8);
}

TEST_F(Graphics, AnyGothicFaceOfTheSetFitsTheTitle) {
    for (const char* face : {"gothicger.jhf", "gothgbt.jhf", "gothgrt.jhf"}) {
        std::string source = std::string(SYSTEM_FONT_DIR) + "/" + face;
        // Faces that are not installed are passed over, so only those present are measured.
        if (!fileExists(source)) continue;
        std::string dir = makeScratchDir(std::string("graphics_face_") + face);
        // The face sits alone in its directory and keeps its own file name, so the load succeeds
        // only if that name is accepted for the gothic font.
        writeFile(dir + "/" + face, readFile(source));
        setenv("FLETCHWISE_FONTS", dir.c_str(), 1);
        settextstyle(GOTHIC_FONT, HORIZ_DIR, 4);
        ASSERT_EQ(graphresult(), GR_OK) << face;
        // Inside the 440-pixel title panel and its edges.
        EXPECT_LE(textwidth("FLETCHWISE PLUS"), 430) << face;
        EXPECT_GE(textheight("H"), 20) << face;
        // The next face is then selected from the bitmap font, not from the face before it.
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    }
}

TEST_F(Graphics, MissingOrBrokenGothicFontLeavesTheStyleUnchanged) {
    std::string dir = makeScratchDir("graphics_fonts");
    // Empty contents mean that no file is written at all. The other two are files without one
    // complete glyph record, which is a different error from a missing file.
    const std::pair<const char*, int> cases[] = {
        {"", GR_FONT_NOT_FOUND}, {"garbage\nnot a font\n", GR_INVALID_FONT}, {"12345 99", GR_INVALID_FONT}};
    for (const auto& [contents, expected] : cases) {
        std::string fontDir = dir + (*contents ? "/broken" : "/empty");
        // Has to name the same directory as fontDir above. Both broken cases use one directory,
        // and the second file replaces the first.
        makeScratchDir(std::string("graphics_fonts/") + (*contents ? "broken" : "empty"));
        if (*contents) writeFile(fontDir + "/gothiceng.jhf", contents);
        setenv("FLETCHWISE_FONTS", fontDir.c_str(), 1);
        settextstyle(GOTHIC_FONT, HORIZ_DIR, 4);
        EXPECT_EQ(graphresult(), expected) << contents;
        // A height of 8 and 16 for two characters are the bitmap font's measures at size 1, so the
        // failed selection changed neither the font nor the size.
        EXPECT_EQ(textheight("H"), 8);
        EXPECT_EQ(textwidth("AB"), 16);
    }
    EXPECT_STRNE(grapherrormsg(GR_FONT_NOT_FOUND), "");
    EXPECT_STRNE(grapherrormsg(GR_NOT_DETECTED), grapherrormsg(GR_FONT_NOT_FOUND));
}

TEST_F(Graphics, GothicFontWithTruncatedRecordKeepsWhatItRead) {
    std::string dir = makeScratchDir("graphics_truncated");
    // A space glyph, then a record that claims more vertices than it has.
    writeFile(dir + "/gothiceng.jhf", "12345  1JZ\n12345 30LXRFQGOHQIRT RRISH\n");
    setenv("FLETCHWISE_FONTS", dir.c_str(), 1);
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 4);
    // One complete glyph is enough for the font to load; the cut-off second record is not an
    // error.
    EXPECT_EQ(graphresult(), GR_OK);
    // In this format the pair after the count gives the left and right bounds as letters, so the
    // first record has a width from J to Z although it has no strokes.
    EXPECT_GT(textwidth(" "), 0);
    // '!' belongs to the truncated record, and the last two bytes have no glyph in this font. 0xFF
    // is also negative where char is signed, so it must not be used as a table index unconverted.
    outtextxy(10, 10, " !\x7f\xff");
    EXPECT_EQ(litAll(), 0);
}

TEST_F(Graphics, UnknownFontNumbersAreRefused) {
    settextstyle(42, HORIZ_DIR, 1);
    EXPECT_EQ(graphresult(), GR_INVALID_FONT_NUM);
    // Font 2 is refused as well, though the test does not insist on which error it gives.
    settextstyle(2, HORIZ_DIR, 1);
    EXPECT_NE(graphresult(), GR_OK);
    EXPECT_EQ(textheight("H"), 8);
}

TEST_F(Graphics, PaletteChangesRecolourPixelsAlreadyDrawn) {
    std::string dir = makeScratchDir("graphics_palette");
    setcolor(5);
    putpixel(10, 10, 5);
    setbkcolor(1);
    // Number 5 now shows as colour 0, black. The pixel itself is not touched.
    setpalette(5, 0);
    EXPECT_EQ(screenPixel(10, 10), 5) << "the framebuffer keeps colour numbers";
    EXPECT_EQ(displayedColour(5), 0);
    EXPECT_EQ(displayedColour(0), 1);
    ASSERT_TRUE(writeScreenshot((dir + "/shot.png").c_str()));
    Image image = loadPng(dir + "/shot.png");
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    // The mapping is applied once: number 5 shows as true black, and is not sent on through number
    // 0's own entry, which shows blue.
    EXPECT_EQ(image.at(10, 10), 0x000000u);
    // The neighbour was never drawn, so it holds number 0 and takes the background colour set
    // above.
    EXPECT_EQ(image.at(11, 10), 0x0000AAu);
    // Nothing is drawn again before the second screenshot, so the new colour can come only from
    // the palette.
    setpalette(5, 13);
    ASSERT_TRUE(writeScreenshot((dir + "/shot2.png").c_str()));
    EXPECT_EQ(loadPng(dir + "/shot2.png").at(10, 10), 0xFF55FFu);
}

TEST_F(Graphics, InitgraphRestoresTheIdentityPalette) {
    setpalette(5, 0);
    setbkcolor(15);
    int driver = GR_DETECT, mode = 0;
    // Called while graphics are already open, and it must still drop both palette changes.
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), GR_OK);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(displayedColour(i), i);
    // Brown is the irregular standard colour: its green is half the red, where a plain pattern
    // would give 0xAAAA00.
    EXPECT_EQ(vgaRgb(6), 0xAA5500u);
}

TEST_F(Graphics, ScreenshotOfModeThirteenIsItsOwnScreen) {
    std::string dir = makeScratchDir("graphics_mcga");
    setVideoMode(VIDEO_MODE_MCGA);
    ASSERT_EQ(getVideoMode(), VIDEO_MODE_MCGA);
    // The components have 6 bits each, 0 to 63, as in the VGA's colour registers.
    setMcgaPalette(200, 63, 32, 1);
    // Pixels are stored row after row, one byte each, so (7,5) is at 5 * 320 + 7 = 1607.
    mcgaPixels()[5 * MCGA_WIDTH + 7] = 200;
    ASSERT_TRUE(writeScreenshot((dir + "/mcga.png").c_str()));
    Image image = loadPng(dir + "/mcga.png");
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    // Six bits widen to eight as (v << 2) | (v >> 4), which takes the full 63 to the full 255: 63
    // becomes 0xFF, 32 becomes 0x82 and 1 becomes 0x04.
    EXPECT_EQ(image.at(7, 5), 0xFF8200u | ((1 << 2) | (1 >> 4)));
    EXPECT_EQ(image.at(0, 0), 0x000000u);
    setVideoMode(VIDEO_MODE_TEXT);
    // Graphics are still open, so leaving mode thirteen returns to their screen and not to text.
    EXPECT_EQ(getVideoMode(), VIDEO_MODE_VGA_HI);
    // The directory does not exist; the failure comes back as the return value.
    EXPECT_FALSE(writeScreenshot((dir + "/no/such/dir.png").c_str()));
}

TEST_F(Graphics, VideoModesFollowGraphics) {
    EXPECT_EQ(getVideoMode(), VIDEO_MODE_VGA_HI);
    closegraph();
    EXPECT_EQ(getVideoMode(), VIDEO_MODE_TEXT);
    // Mode thirteen does not need graphics to be open. With them closed, leaving it goes to text
    // mode.
    setVideoMode(VIDEO_MODE_MCGA);
    EXPECT_EQ(getVideoMode(), VIDEO_MODE_MCGA);
    uint8_t r, g, b;
    getMcgaPalette(14, &r, &g, &b);
    // Entry 14 is yellow in 6-bit components: 0x3F, 0x3F, 0x15, which widen to 0xFF, 0xFF, 0x55.
    EXPECT_EQ((int(r) << 16) | (int(g) << 8) | b, 0x3F3F15) << "the 16 standard colours in entries 0..15";
    setVideoMode(VIDEO_MODE_TEXT);
    EXPECT_EQ(getVideoMode(), VIDEO_MODE_TEXT);
}

TEST_F(Graphics, ConsoleLinesInModeThirteenGoDownAndScroll) {
    setVideoMode(VIDEO_MODE_MCGA);
    // Console text goes to standard output as well as to the screen, so it is captured here both
    // to check it and to keep it out of the test log.
    testing::internal::CaptureStdout();
    consoleWriteLine("A");
    consoleWriteLine("B");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "A\nB\n");
    // Compares one 8 by 8 cell with the font. Lit pixels must have colour 15; any other colour
    // counts as unlit.
    auto cellMatches = [](unsigned char c, int column, int row) {
        const uint8_t* glyph = bitmapGlyph(c);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool on = glyph[y] & (0x80 >> x);
                if (on != (mcgaPixels()[(row * 8 + y) * MCGA_WIDTH + column * 8 + x] == 15)) return false;
            }
        return true;
    };
    EXPECT_TRUE(cellMatches('A', 0, 0));
    EXPECT_TRUE(cellMatches('B', 0, 1));
    testing::internal::CaptureStdout();
    // Two lines and these 23 fill all 25 rows, so the cursor moves below the last one and the
    // screen scrolls once: B goes to row 0, the C lines take rows 1 to 23 and row 24 is blank.
    for (int i = 0; i < 23; ++i) consoleWriteLine("C");  // 25 lines and the cursor below
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(cellMatches('B', 0, 0)) << "one line scrolled off the top";
    EXPECT_TRUE(cellMatches('C', 0, 23));
    EXPECT_TRUE(cellMatches(' ', 0, 24));
}

TEST_F(Graphics, ConsoleMessagesShowOverTheGraphicsScreen) {
    // The picture under the text, and a colour number that shows as another.
    setfillstyle(SOLID_FILL, 4);
    // A full red picture tells an untouched pixel, 4, from the background of a written cell, 0.
    bar(0, 0, 639, 479);
    setbkcolor(1);
    // These cells are 8 by 16 and opaque: each pixel must be exactly 7 for ink or 0 for paper, so
    // picture showing through counts as a mismatch.
    auto cellMatches = [](unsigned char c, int column, int row) {
        const uint8_t* glyph = consoleGlyph(c);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                int want = (glyph[y] & (0x80 >> x)) ? 7 : 0;
                if (screenPixel(column * 8 + x, row * 16 + y) != want) return false;
            }
        return true;
    };
    testing::internal::CaptureStdout();
    consoleWrite("\n*** A ***\n");
    // Z replaces x in column 0 and y stays in column 1: the carriage return moves the cursor
    // without erasing.
    consoleWrite("xy\rZ");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n*** A ***\nxy\rZ");
    EXPECT_EQ(screenPixel(0, 0), 4) << "a line feed alone draws nothing";
    EXPECT_TRUE(cellMatches('*', 0, 1));
    EXPECT_TRUE(cellMatches('A', 4, 1));
    // The nine characters fill columns 0 to 8, so the pixel at x = 72 on text row 1 still belongs
    // to the picture.
    EXPECT_EQ(screenPixel(8 * 9, 16), 4) << "only the cells written";
    EXPECT_TRUE(cellMatches('Z', 0, 2)) << "a carriage return goes back to the left edge";
    EXPECT_TRUE(cellMatches('y', 1, 2));
    EXPECT_EQ(displayedColour(0), 1) << "the cells' colour 0 shows as the palette says";

    // Past column 80 the text wraps; below row 30 the screen scrolls up.
    testing::internal::CaptureStdout();
    consoleWrite("\n");
    consoleWrite((std::string(80, 'w') + "v").c_str());
    // The line feed moves from row 2 to row 3. Eighty characters fill that row up to column 79,
    // and the next goes to column 0 of row 4.
    EXPECT_TRUE(cellMatches('w', 79, 3));
    EXPECT_TRUE(cellMatches('v', 0, 4));
    // From row 4, 26 line feeds reach row 30, while the last of the 30 rows is 29. The single
    // scroll moves the stars from row 1 to 0 and the v from row 4 to 3.
    for (int i = 0; i < 26; ++i) consoleWrite("\n");  // the cursor on row 30: one scroll
    consoleWrite("last");
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(cellMatches('*', 0, 0)) << "one row scrolled off the top";
    EXPECT_TRUE(cellMatches('v', 0, 3));
    EXPECT_TRUE(cellMatches('l', 0, 29));
    EXPECT_EQ(screenPixel(639, 479), 0) << "the row scrolled in is colour 0";
    // 463 is 479 less one text row of 16 pixels, so this was the bottom of the picture before the
    // scroll.
    EXPECT_EQ(screenPixel(639, 463), 4) << "the picture moved up with the text";

    // Graphics opened again start the cursor at the top left.
    closegraph();
    ASSERT_TRUE(openHeadlessScreen());
    testing::internal::CaptureStdout();
    consoleWrite("top");
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(cellMatches('t', 0, 0));
}

// The adapter that initgraph detects.
struct AdapterCase {
    // Null leaves the variable unset, which tests the default adapter.
    const char* adapter;
    int driver, mode, maxX, maxY;
    const char* name;
};
void PrintTo(const AdapterCase& c, std::ostream* out) {
    *out << c.name;
}

// Does not build on Graphics, whose SetUp opens the screen at once: here the adapter has to be
// chosen first.
class Adapter : public ::testing::TestWithParam<AdapterCase> {
protected:
    void TearDown() override {
        closegraph();
        unsetenv("FLETCHWISE_ADAPTER");
    }
};

TEST_P(Adapter, ReportsItsDriverModeAndSize) {
    const AdapterCase& c = GetParam();
    setenv("FLETCHWISE_VIDEO", "headless", 1);
    if (c.adapter)
        setenv("FLETCHWISE_ADAPTER", c.adapter, 1);
    else
        unsetenv("FLETCHWISE_ADAPTER");
    // Comes after both variables are set and before initgraph, so the detection sees this case's
    // adapter.
    connectPlatform();
    // -1 is not an expected mode, so a match below proves that initgraph wrote the value.
    int driver = GR_DETECT, mode = -1;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), GR_OK);
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(getmaxx(), c.maxX);
    EXPECT_EQ(getmaxy(), c.maxY);
    EXPECT_STREQ(getdrivername(), c.name);
    setcolor(15);
    line(0, 0, 0, 479);
    // The line runs to y = 479 on every adapter. On the EGA it must stop at 349, so row 350 is
    // checked to be dark; on the VGA row 479 itself must be lit.
    EXPECT_EQ(screenPixel(0, c.maxY < 479 ? c.maxY + 1 : 479), c.maxY < 479 ? 0 : 15) << "drawing stops at the screen";
}

// No adapter gives the same as "VGA", the lower-case "cga" shows that case does not matter, and
// the EGA shares its driver name with the VGA.
INSTANTIATE_TEST_SUITE_P(Adapters, Adapter,
                         ::testing::Values(AdapterCase{nullptr, GR_VGA, GR_VGA_HI, 639, 479, "EGAVGA"},
                                           AdapterCase{"VGA", GR_VGA, GR_VGA_HI, 639, 479, "EGAVGA"},
                                           AdapterCase{"EGA", GR_EGA, GR_EGA_HI, 639, 349, "EGAVGA"},
                                           AdapterCase{"cga", GR_CGA, GR_CGA_HI, 639, 199, "CGA"},
                                           AdapterCase{"HERC", GR_HERC, GR_HERC_MONO, 719, 347, "HERC"}));

TEST(GraphicsBackend, SdlWithoutADisplayIsNotDetected) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    if ((display && *display) || (wayland && *wayland)) GTEST_SKIP() << "a display is there";
    setenv("FLETCHWISE_VIDEO", "sdl", 1);
    // This variable can name an SDL driver that works without a display, and detection could then
    // succeed.
    unsetenv("SDL_VIDEODRIVER");
    connectPlatform();
    int driver = GR_DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), GR_NOT_DETECTED);
    EXPECT_FALSE(graphicsOpen());
    // The environment belongs to the whole process, so the headless screen is chosen again for the
    // tests that follow.
    setenv("FLETCHWISE_VIDEO", "headless", 1);
}

// --- Lines far outside the screen ---------------------------------------------

namespace {

// The step-by-step walk every line is drawn by, kept here as the reference:
// the pixels it would plot inside the box (screen coordinates).
std::vector<std::pair<int, int>> walkedPixels(long x1, long y1, long x2, long y2, int left, int top, int right,
                                              int bottom) {
    std::vector<std::pair<int, int>> out;
    // dy is kept negative so that one error term, dx + dy, serves every slope and direction.
    long dx = std::labs(x2 - x1), dy = -std::labs(y2 - y1);
    long sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    long err = dx + dy;
    for (;;) {
        // Pixels outside the box are walked but not stored, so the time depends on the full length
        // of the line. That is why the lines with very far ends are checked against lists instead.
        if (x1 >= left && x1 <= right && y1 >= top && y1 <= bottom)
            out.push_back({static_cast<int>(x1), static_cast<int>(y1)});
        // Tested after the pixel is stored, so the end point is included and a line of one point
        // gives one pixel.
        if (x1 == x2 && y1 == y2) break;
        // Taken once, before either step changes err, so that both steps below can happen together
        // as a diagonal move. From (0,0) to (7,3) the walk starts (0,0), (1,0), (2,1), (3,1).
        long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
    return out;
}

std::vector<std::pair<int, int>> litPixels() {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (screenPixel(x, y) != 0) out.push_back({x, y});
    // The scan goes row by row, but pairs sort by x and then y. Expected lists are sorted the same
    // way before they are compared.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Lines clipped before they are walked put down exactly the pixels of the
// full walk that fall inside the viewport, for every direction and slope.
TEST_F(Graphics, ClippedLinesDrawExactlyTheWalkedPixelsInside) {
    // A fixed seed makes a failing line come up again on the next run.
    std::srand(12345);
    // The whole screen, a box inside it, a strip two pixels wide at the bottom and a single pixel.
    const int views[][4] = {{0, 0, 639, 479}, {100, 50, 300, 200}, {5, 400, 6, 479}, {320, 240, 320, 240}};
    for (const auto& v : views) {
        for (int trial = 0; trial < 150; ++trial) {
            int x1 = std::rand() % 6000 - 3000, y1 = std::rand() % 6000 - 3000;
            int x2 = std::rand() % 6000 - 3000, y2 = std::rand() % 6000 - 3000;
            // y2 ends up within 2 of y1. Every fifteenth trial meets both conditions and gives a
            // very short line.
            if (trial % 3 == 0) y2 = y1 + (std::rand() % 5 - 2);  // nearly flat
            if (trial % 5 == 0) x2 = x1 + (std::rand() % 5 - 2);  // nearly upright
            setviewport(0, 0, 639, 479, 1);
            cleardevice();
            setviewport(v[0], v[1], v[2], v[3], 1);
            setcolor(15);
            line(x1, y1, x2, y2);
            // line takes viewport coordinates but the walk works on the screen, so the viewport's
            // corner is added to both ends. It is added as long, like the rest of the walk.
            auto expected = walkedPixels(long{x1} + v[0], long{y1} + v[1], long{x2} + v[0], long{y2} + v[1], v[0], v[1],
                                         v[2], v[3]);
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(litPixels(), expected) << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") in view "
                                             << v[0] << "," << v[1] << "," << v[2] << "," << v[3];
        }
    }
}

// Coordinates at the ends of int and at +-1e9 end promptly and draw the part
// that can be worked out by hand.
struct FarLine {
    const char* name;
    int x1, y1, x2, y2;
    // Builds the screen pixels the line should light, with no walk over its whole length.
    std::vector<std::pair<int, int>> (*expected)();
};
void PrintTo(const FarLine& c, std::ostream* out) {
    *out << c.name;
}

std::vector<std::pair<int, int>> rowFive() {
    std::vector<std::pair<int, int>> out;
    for (int x = 0; x < SCREEN_WIDTH; ++x) out.push_back({x, 5});
    return out;
}
std::vector<std::pair<int, int>> columnNine() {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) out.push_back({9, y});
    return out;
}
std::vector<std::pair<int, int>> diagonal() {
    std::vector<std::pair<int, int>> out;
    // Stops at the screen's height, the smaller side: x could go on to 639, but y ends at 479.
    for (int i = 0; i < SCREEN_HEIGHT; ++i) out.push_back({i, i});
    return out;
}
std::vector<std::pair<int, int>> rowOne() {
    // From INT_MIN to INT_MAX the one step down falls at x = 0.
    std::vector<std::pair<int, int>> out;
    // The middle between INT_MIN and INT_MAX is -0.5, so column 0 is the first past it and the
    // whole visible part lies on row 1, with nothing on row 0.
    for (int x = 0; x < SCREEN_WIDTH; ++x) out.push_back({x, 1});
    return out;
}
std::vector<std::pair<int, int>> nothing() {
    return {};
}

class FarLines : public Graphics, public ::testing::WithParamInterface<FarLine> {};

TEST_P(FarLines, EndPromptlyAndDrawTheVisiblePart) {
    const FarLine& c = GetParam();
    setviewport(0, 0, 639, 479, 1);
    cleardevice();
    setcolor(15);
    line(c.x1, c.y1, c.x2, c.y2);
    auto expected = c.expected();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(litPixels(), expected);
    // Reversed, the same pixels.
    cleardevice();
    // No second clipping rule is allowed for the other direction: the step in rowOne, for one,
    // must fall at the same column.
    line(c.x2, c.y2, c.x1, c.y1);
    EXPECT_EQ(litPixels(), expected);
}

// Corner to corner, x + y is always -1, so the line passes (-1,0) and (0,-1) and misses the screen
// by one pixel. In the case before it, y stays near 1e9.
INSTANTIATE_TEST_SUITE_P(
    Graphics, FarLines,
    ::testing::Values(FarLine{"flat at +-1e9", -1000000000, 5, 1000000000, 5, rowFive},
                      FarLine{"upright at INT_MIN..INT_MAX", 9, INT_MIN, 9, INT_MAX, columnNine},
                      FarLine{"diagonal at +-1e9", -1000000000, -1000000000, 1000000000, 1000000000, diagonal},
                      FarLine{"INT_MIN to INT_MAX, one step down", INT_MIN, 0, INT_MAX, 1, rowOne},
                      FarLine{"far above the screen", INT_MIN, INT_MIN, INT_MAX, INT_MIN, nothing},
                      FarLine{"crossing nowhere near", -1000000000, 1000000000, 1000000000, 999999999, nothing},
                      FarLine{"corner to corner of int", INT_MIN, INT_MAX, INT_MAX, INT_MIN, nothing}));

// The viewport's offset is added in 64 bits: a point at INT_MAX in an offset
// viewport stays far off screen instead of wrapping onto it.
TEST_F(Graphics, ViewportOffsetDoesNotWrapFarCoordinates) {
    setviewport(0, 0, 639, 479, 0);
    cleardevice();
    setviewport(100, 100, 639, 479, 0);
    setcolor(15);
    line(INT_MAX, INT_MAX, INT_MAX - 5, INT_MAX);
    // Its rows, 100 to 103 on the screen, are visible ones, so only the column keeps this line out
    // of sight.
    line(INT_MAX, 0, INT_MAX, 3);
    EXPECT_EQ(litAll(), 0);
}

// The gothic font is read once: later selections use the parsed copy even
// when the file has gone.
TEST_F(Graphics, GothicFontIsParsedOnceAndKept) {
    if (!systemGothicFontExists()) GTEST_SKIP() << "no gothic font installed";
    std::string dir = makeScratchDir("graphics_font_kept");
    // Works on a copy, because the file is deleted further down.
    writeFile(dir + "/gothiceng.jhf", readFile(std::string(SYSTEM_FONT_DIR) + "/gothiceng.jhf"));
    setenv("FLETCHWISE_FONTS", dir.c_str(), 1);
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 4);
    ASSERT_EQ(graphresult(), GR_OK);
    int width = textwidth("FLETCHWISE PLUS");
    // Leaves the gothic font, so that the second selection is a real one and not a repeat of the
    // current style.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    std::remove((dir + "/gothiceng.jhf").c_str());
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 4);
    EXPECT_EQ(graphresult(), GR_OK);
    // An equal width shows that the gothic font is back; the bitmap font would give 15 * 8 = 120.
    EXPECT_EQ(textwidth("FLETCHWISE PLUS"), width);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
}

// --- Every primitive against a pixel-at-a-time model ---------------------------

namespace {

// The framebuffer as the primitives are defined: each pixel tested against
// the clip box on its own (the screen, and the viewport when clipping is on).
struct PixelModel {
    // Colour numbers row by row, the same values that screenPixel returns.
    std::vector<int> pixels = std::vector<int>(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
    int left = 0, top = 0, right = SCREEN_WIDTH - 1, bottom = SCREEN_HEIGHT - 1, clip = 1;

    void view(int l, int t, int r, int b, int c) { left = l, top = t, right = r, bottom = b, clip = c; }
    // Turning clipping off widens only the box. The viewport's corner still counts as the origin,
    // and the callers add it themselves.
    void clipBox(int& l, int& t, int& r, int& b) const {
        l = clip ? left : 0, t = clip ? top : 0;
        r = clip ? right : SCREEN_WIDTH - 1, b = clip ? bottom : SCREEN_HEIGHT - 1;
    }
    // Takes screen coordinates. The box test also keeps the index inside the array, which holds
    // only while a clipped viewport lies on the screen.
    void plot(long x, long y, int colour) {
        int l, t, r, b;
        clipBox(l, t, r, b);
        if (x >= l && x <= r && y >= t && y <= b) pixels[y * SCREEN_WIDTH + x] = colour;
    }
    // Takes viewport coordinates and adds the corner before the walk, as bar does for each of its
    // pixels.
    void line(long x1, long y1, long x2, long y2, int colour) {
        int l, t, r, b;
        clipBox(l, t, r, b);
        for (auto [x, y] : walkedPixels(x1 + left, y1 + top, x2 + left, y2 + top, l, t, r, b)) plot(x, y, colour);
    }
    void bar(long l, long t, long r, long b, int colour) {
        // The corners may come in any order, and both are part of the bar.
        if (l > r) std::swap(l, r);
        if (t > b) std::swap(t, b);
        for (long y = t; y <= b; ++y)
            for (long x = l; x <= r; ++x) plot(x + left, y + top, colour);
    }
    // Bitmap text at a screen corner: each lit glyph pixel a size x size box.
    void text(long cellLeft, long cellTop, const char* s, int size, int colour) {
        // At size 3 the second character's column 2 starts 24 + 6 = 30 pixels from the left and
        // covers 30 to 32.
        for (int i = 0; s[i]; ++i) {
            const uint8_t* rows = bitmapGlyph(static_cast<unsigned char>(s[i]));
            for (int row = 0; row < 8; ++row)
                for (int col = 0; col < 8; ++col)
                    if (rows[row] & (0x80 >> col))
                        for (int dy = 0; dy < size; ++dy)
                            for (int dx = 0; dx < size; ++dx)
                                plot(cellLeft + 8L * size * i + col * size + dx, cellTop + row * size + dy, colour);
        }
    }
};

// Gives the index of the first differing pixel, or -1 when there is none. The caller turns it back
// into x and y with the screen's width.
int firstDifference(const PixelModel& model) {
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i)
        if (screenPixel(i % SCREEN_WIDTH, i / SCREEN_WIDTH) != model.pixels[i]) return i;
    return -1;
}

}  // namespace

// Random lines, bars, rectangles, points and bitmap text of every size, in
// random viewports with clipping on and off, often crossing the screen's
// edges: the framebuffer matches the model pixel for pixel throughout.
TEST_F(Graphics, PrimitivesMatchThePixelAtATimeModel) {
    std::srand(4242);
    // Includes control codes, bytes above 127, which need the unsigned conversion to find their
    // glyph, and plain spaces.
    const char* texts[] = {"Balance position of point", "W", "F.O.C. 14.562 in", "\x01\x02\xDB\xFE gH|", "   "};
    // Runs from -180 to 819, past each side of the 640 by 480 screen.
    auto coordinate = [] { return std::rand() % 1000 - 180; };
    setviewport(0, 0, 639, 479, 1);
    cleardevice();
    PixelModel model;
    for (int op = 0; op < 3000; ++op) {
        if (op % 40 == 0) {
            int l = std::rand() % 600, t = std::rand() % 450;
            // The remainder keeps the viewport valid: with l = 599 at most 40 is added, so r lies
            // between 599 and 639.
            int r = l + std::rand() % (640 - l), b = t + std::rand() % (480 - t);
            if (op % 120 == 0) l = 0, t = 0, r = 639, b = 479;
            // Viewports come in turns of three: full screen clipped, random clipped, random
            // unclipped.
            int clip = (op / 40) % 3 != 2;
            setviewport(l, t, r, b, clip);
            model.view(l, t, r, b, clip);
        }
        // Never 0, so each drawn pixel differs from the cleared screen.
        int colour = 1 + std::rand() % 15;
        std::string what;
        switch (std::rand() % 6) {
            case 0: {
                int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
                // Half the lines are flat, a quarter upright and the rest have any slope.
                if (std::rand() % 2)
                    y2 = y1;  // flat and upright lines are the common ones
                else if (std::rand() % 2)
                    x2 = x1;
                setcolor(colour);
                line(x1, y1, x2, y2);
                model.line(x1, y1, x2, y2, colour);
                what = "line";
                break;
            }
            case 1: {
                int l = coordinate(), t = coordinate(), r = coordinate(), b = coordinate();
                setfillstyle(SOLID_FILL, colour);
                bar(l, t, r, b);
                model.bar(l, t, r, b, colour);
                what = "bar";
                break;
            }
            case 2: {
                int l = coordinate(), t = coordinate(), r = l + std::rand() % 200, b = t + std::rand() % 200;
                setcolor(colour);
                rectangle(l, t, r, b);
                // The four sides share their corners; all have one colour, so the order does not
                // matter.
                model.line(l, t, r, t, colour);
                model.line(r, t, r, b, colour);
                model.line(r, b, l, b, colour);
                model.line(l, b, l, t, colour);
                what = "rectangle";
                break;
            }
            case 3: {
                int x = coordinate(), y = coordinate();
                putpixel(x, y, colour);
                // plot works on the screen, so the viewport's corner is added here.
                model.plot(long{x} + model.left, long{y} + model.top, colour);
                what = "putpixel";
                break;
            }
            default: {
                const char* s = texts[std::rand() % 5];
                // Two thirds of the texts have size 1; the others have sizes from 1 to 10.
                int size = std::rand() % 3 ? 1 : 1 + std::rand() % 10;
                int x = coordinate(), y = coordinate();
                int h = std::rand() % 3, v = std::rand() % 3;
                settextstyle(DEFAULT_FONT, HORIZ_DIR, size);
                settextjustify(h, v);
                setcolor(colour);
                outtextxy(x, y, s);
                long w = 8L * size * static_cast<long>(std::string(s).size()), ht = 8L * size;
                // A centred "W" at size 3 is 24 wide and moves 12 to the left, a right-justified
                // one the full 24. The vertical part works the same way.
                long left = long{x} + model.left - (h == CENTER_TEXT ? w / 2 : h == RIGHT_TEXT ? w : 0);
                long top = long{y} + model.top - (v == CENTER_TEXT ? ht / 2 : v == BOTTOM_TEXT ? ht : 0);
                model.text(left, top, s, size, colour);
                what = "text size " + std::to_string(size);
                break;
            }
        }
        // A difference may come from any of the last ten operations, not just the one named in the
        // message. Operation 2999 is compared too, so none is left unchecked.
        if (op % 10 != 9) continue;  // the whole screen is compared every ten
        int at = firstDifference(model);
        ASSERT_EQ(at, -1) << "by op " << op << " (the last a " << what << ") at " << at % SCREEN_WIDTH << ","
                          << at / SCREEN_WIDTH;
    }
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
}
