// Screen kit drawing helpers on the headless framebuffer: panel edges over
// what is there, key hints with their labels, centred line blocks; the key
// reader, text lines and the description pause.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "headless_screen.h"
#include "platform/input/keyboard.h"
#include "platform/screen/graphics.h"
#include "platform/screen/video.h"
#include "state/state.h"
#include "ui/click_map.h"
#include "ui/figures.h"
#include "ui/key_reader.h"
#include "ui/screen_kit.h"

namespace {

class ScreenKit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openHeadlessScreen());
        setviewport(0, 0, getmaxx(), getmaxy(), 1);
        setTextStyleChecked(DEFAULT_FONT, HORIZ_DIR, 1);
    }
    void TearDown() override {
        setVideoMode(VIDEO_MODE_TEXT);
        closegraph();
    }
    void script(const char* keys) {
        char error[128];
        ASSERT_TRUE(useKeyScript(keys, error, sizeof error)) << error;
    }
    // How many pixels of the rectangle have the colour.
    int countColour(int left, int top, int right, int bottom, int colour) {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (getpixel(x, y) == colour) ++count;
        return count;
    }
};

TEST_F(ScreenKit, PanelEdgesLeaveTheInsideAndTheLastEdgeOwnsTheCorners) {
    setfillstyle(SOLID_FILL, COLOUR_CYAN);
    bar(10, 10, 60, 40);
    const PanelStyle style{COLOUR_WHITE, COLOUR_LIGHT_GREY, COLOUR_DARK, 2, false};
    drawPanelEdges(10, 10, 60, 40, style, "LBRT");
    EXPECT_EQ(countColour(12, 12, 58, 38, COLOUR_CYAN), 47 * 27);
    EXPECT_EQ(getpixel(10, 40), COLOUR_DARK);        // bottom after left
    EXPECT_EQ(getpixel(60, 10), COLOUR_LIGHT_GREY);  // top after right
    EXPECT_EQ(getpixel(11, 39), COLOUR_DARK);
    EXPECT_EQ(getpixel(59, 11), COLOUR_LIGHT_GREY);
    EXPECT_EQ(getpixel(10, 10), COLOUR_LIGHT_GREY);
    EXPECT_EQ(getpixel(60, 40), COLOUR_DARK);
    EXPECT_EQ(getpixel(35, 11), COLOUR_LIGHT_GREY);
    EXPECT_EQ(getpixel(59, 25), COLOUR_DARK);
}

TEST_F(ScreenKit, DrawPanelIsAFaceUnderItsEdges) {
    drawPanel(100, 100, 200, 150, ENTRY_BOX_1, "LTBR");
    EXPECT_EQ(countColour(101, 101, 199, 149, COLOUR_DARK_GREY), 99 * 49);
    EXPECT_EQ(getpixel(100, 150), COLOUR_WHITE);  // sunken: bottom lit, drawn after left
    EXPECT_EQ(getpixel(200, 100), COLOUR_WHITE);
    EXPECT_EQ(getpixel(100, 100), COLOUR_DARK);
}

TEST_F(ScreenKit, KeyHintsPutEachLabelInRedOverItsLine) {
    const char* const lines[] = {"P to begin", "ESC to go"};
    const char* const labels[] = {"P", "ESC"};
    drawKeyHints(100, 200, lines, labels, 2);
    const int step = textheight("H") + 2;
    const int cell = textwidth("H");
    // Labels cover the first letters; the rest of each line is yellow.
    EXPECT_GT(countColour(100, 195, 100 + cell - 1, 204, COLOUR_RED), 0);
    EXPECT_EQ(countColour(100, 195, 100 + cell - 1, 204, COLOUR_YELLOW), 0);
    EXPECT_GT(countColour(100 + 2 * cell, 195, 100 + 10 * cell, 204, COLOUR_YELLOW), 0);
    EXPECT_EQ(countColour(100 + cell, 195, 100 + 10 * cell, 204, COLOUR_RED), 0);
    EXPECT_GT(countColour(100, 195 + step, 100 + 3 * cell - 1, 204 + step, COLOUR_RED), 0);
    EXPECT_EQ(countColour(100, 195 + step, 100 + 3 * cell - 1, 204 + step, COLOUR_YELLOW), 0);
    // The cursor ends below the labels, as after the lines.
    EXPECT_EQ(textCursor.x, 100);
    EXPECT_EQ(textCursor.y, 200 + 2 * step);
}

// A host that shows the keys its own way gets each hint's words without
// the key's name: the name is its key letter already.
TEST_F(ScreenKit, KeyHintsNameTheirKeysByTheWordsAfterTheLabel) {
    forgetClickPlaces();
    const char* const lines[] = {"N  number", "F  F.O.C.", "S to select a new printer driver", "ESC to abort"};
    const char* const labels[] = {"N", "F", "S", "ESC"};
    drawKeyHints(100, 200, lines, labels, 4);
    std::vector<KeyPlace> keys;
    shownKeyPlaces(keys);
    std::vector<std::pair<uint16_t, std::string>> shown;
    for (const KeyPlace& k : keys) shown.emplace_back(k.key, k.label);
    const std::vector<std::pair<uint16_t, std::string>> expected = {
        {'N', "Number"}, {'F', "F.O.C."}, {'S', "Select a new printer driver"}, {KEY_ESC, "Abort"}};
    EXPECT_EQ(shown, expected);
    forgetClickPlaces();
}

TEST(HintWords, TakeTheWordsAfterTheKeysNameTidied) {
    struct Case {
        const char *line, *label, *words;
    };
    const Case CASES[] = {
        {"N  number", "N", "Number"},
        {"T  total weight", "T", "Total weight"},
        {"P to begin printing", "P", "Begin printing"},
        {"esc to abort", "ESC", "Abort"},
        {"S   select    a  port  ", "S", "Select a port"},
        // Not the label's word: the line stays as it reads.
        {"Press any key", "P", "Press any key"},
        {"Tone", "T", "Tone"},
        // Nothing after the label: the line.
        {"ESC", "ESC", "ESC"},
        {"ESC to ", "ESC", "ESC to "},
    };
    for (const Case& c : CASES) EXPECT_EQ(hintWords(c.line, c.label), c.words) << c.line;
}

TEST_F(ScreenKit, CentredLinesMoveTheCursorDownALineEach) {
    textCursor.x = 320;
    textCursor.y = 100;
    drawCentredLines(COLOUR_YELLOW, {"AB", " ", "CD"});
    const int step = textheight("H") + 2;
    EXPECT_EQ(textCursor.y, 100 + 3 * step);
    EXPECT_GT(countColour(310, 95, 330, 104, COLOUR_YELLOW), 0);
    EXPECT_EQ(countColour(300, 95 + step, 340, 104 + step, COLOUR_YELLOW), 0);
    EXPECT_GT(countColour(310, 95 + 2 * step, 330, 104 + 2 * step, COLOUR_YELLOW), 0);
    // Centred on x: nothing drawn well to either side.
    EXPECT_EQ(countColour(0, 90, 300, 130, COLOUR_YELLOW), 0);
    EXPECT_EQ(countColour(340, 90, 639, 130, COLOUR_YELLOW), 0);
}

// The key reader, the text writer and the description pause.
TEST_F(ScreenKit, ReadKeyGivesAsciiOrScanCodes) {
    script("<F1> <Up> <Down> <PgUp> <PgDn> a A <Enter> <KpEnter> <Esc> <Tab>");
    const uint16_t expected[] = {0x13B, 0x148, 0x150, 0x149, 0x151, 97, 65, 13, 13, 27, 9};
    for (uint16_t code : expected) EXPECT_EQ(readKey(), code);
}

TEST_F(ScreenKit, DescriptionPauseTakesExactlyOneKeystroke) {
    // A key without a character code arrives as 0 and its scan; both go.
    script("<F1> x <Up> y Q z");
    showDescriptionAndWait();
    EXPECT_EQ(consoleReadChar(), 'x');
    showDescriptionAndWait();
    EXPECT_EQ(consoleReadChar(), 'y');
    showDescriptionAndWait();
    EXPECT_EQ(consoleReadChar(), 'z');
}

TEST_F(ScreenKit, TextLinesAdvanceTenPixelsAndKeepTrailingPercent) {
    setviewport(0, 0, 639, 479, 1);
    setcolor(14);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setfillstyle(SOLID_FILL, 0);
    bar(0, 0, 639, 479);
    TextCursor cursor{10, 20};
    drawTextLine(cursor, "%s", formatFigure(8.0, 1, "%").c_str());  // "8.0%"
    EXPECT_EQ(cursor.y, 30);
    drawTextLine(cursor, " ");
    EXPECT_EQ(cursor.y, 40);
    EXPECT_EQ(cursor.x, 10);
    // The fourth cell holds the percent sign's glyph.
    const uint8_t* percent = bitmapGlyph('%');
    int bad = 0;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if (((percent[row] & (0x80 >> col)) != 0) != (screenPixel(10 + 24 + col, 20 + row) == 14)) ++bad;
    EXPECT_EQ(bad, 0);
}

}  // namespace

// Figures are written exactly as printf's "%.*f" writes them: ties of the
// binary value go to even, negative values that round to nothing keep their
// sign, and the values too large or odd for the fast way still come out.
TEST(FormatFigure, WritesWhatPrintfWrites) {
    std::vector<double> values = {
        0.0,    -0.0,    0.5,     1.5,      2.5,         -2.5,       0.125,          0.375, -0.0625, 0.0005,
        0.0015, 1e-300,  -1e-300, 4.9e-324, 999999.9995, 1e11 + 0.5, 999999999999.5, 1e12,  -1e12,   1e300,
        27.45f, 14.562f, 0.875f,  394.0f,   8.0f,        1.1f,       3.3f,           1e-7,  -1e-7};
    std::srand(777);
    for (int i = 0; i < 20000; ++i) {
        // Floats as the fields hold them, over many sizes, and exact halves.
        float f = static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
        f *= std::pow(10.0f, static_cast<float>(std::rand() % 14 - 6));
        values.push_back(i % 2 ? f : -f);
        values.push_back(std::ldexp(static_cast<double>(std::rand() % 100000) + 0.5, -(std::rand() % 12)));
    }
    const double nan = std::nan(""), infinity = HUGE_VAL;
    for (int decimals = 0; decimals <= 8; ++decimals) {
        for (double value : values) {
            char expected[140];  // the figure's buffer: 1e300 is cut short
            std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
            ASSERT_EQ(formatFigure(value, decimals), expected) << "decimals " << decimals;
        }
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.*f%%", decimals, infinity);
        EXPECT_EQ(formatFigure(infinity, decimals, "%"), expected);
        std::snprintf(expected, sizeof expected, "%.*f", decimals, -infinity);
        EXPECT_EQ(formatFigure(-infinity, decimals), expected);
        EXPECT_EQ(formatFigure(-nan, decimals), "nan");
    }
}
