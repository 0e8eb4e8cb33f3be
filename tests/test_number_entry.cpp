// The numeric entry field in-process: key sequences from a script, the text
// and status they leave, what the conversion makes of the text and where the
// characters are echoed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "headless_screen.h"
#include "platform/input/keyboard.h"
#include "platform/screen/graphics.h"
#include "state/state.h"
#include "ui/number_entry.h"
#include "ui/screen_kit.h"

namespace {

// Edit's positions: cursor (123, 370), first character centred at (131, 379).
constexpr int CURSOR_X = 123;
constexpr int CURSOR_Y = 370;
// The first character is centred 8 to the right of the starting cursor and 9 below it: 123 + 8 =
// 131 and, for the line, 370 + 9 = 379.
constexpr int FIRST_CELL_X = 131;
constexpr int CHAR_LINE = 379;

// The entry field works on globals: it reads keys from the script, echoes at textCursor and leaves
// its outcome in entryText and entryStatus. The fixture sets these before a run, and the tests
// read them and the screen afterwards.
class NumberEntry : public ::testing::Test {
protected:
    // The screen is opened once and shared by the tests of a suite, so enter() has to repaint the
    // box itself.
    static void SetUpTestSuite() { ASSERT_TRUE(openHeadlessScreen()); }

    // Draws the box as Edit does and runs one entry on the script.
    void enter(const char* script) {
        char error[200];
        ASSERT_TRUE(useKeyScript(script, error, sizeof error)) << error;
        // The entry draws with whatever viewport, colour, font and justification are current, so
        // they are set here before it starts.
        setviewport(0, 0, 639, 479, 1);
        setfillstyle(SOLID_FILL, COLOUR_DARK_GREY);
        bar(100, 370, 195, 386);
        setcolor(COLOUR_WHITE);
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        entryText[0] = '\0';
        // A planted value. Finding 0 after an Esc then shows that the entry wrote the status and
        // did not just leave it alone.
        entryStatus = 0x1234;
        textCursor.x = CURSOR_X;
        textCursor.y = CURSOR_Y;
        enterNumber();
        EXPECT_EQ(keyScriptTokensLeft(), 0) << "the entry ended before its last key";
    }

    // Lit pixels of the glyph centred at (x, y) that are not white.
    static int glyphMisses(char c, int x, int y) {
        // A glyph is eight bytes, one for each row, with the leftmost pixel in the high bit. Its
        // cell runs from x - 4 to x + 3 and from y - 4 to y + 3. Unlit pixels are skipped, so
        // stray paint between the strokes is not counted.
        const uint8_t* glyph = bitmapGlyph(static_cast<unsigned char>(c));
        int misses = 0;
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if ((glyph[row] & (0x80 >> col)) &&
                    displayedColour(screenPixel(x - 4 + col, y - 4 + row)) != COLOUR_WHITE)
                    ++misses;
        return misses;
    }
};

struct EntryCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and consist
    // of letters and digits.
    const char* name;
    const char* script;
    const char* text;  // entryText afterwards
    bool confirmed;
    // Checked after an Esc too: the conversion looks at the text and not at the status.
    float value;  // entryTextValue()
};
// GoogleTest finds this by its name and prints the case name in a failure instead of the raw bytes
// of the struct.
void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.name;
}

class NumberEntryKeys : public NumberEntry, public ::testing::WithParamInterface<EntryCase> {};

// The value is compared exactly, without a tolerance, so the table must hold the float nearest to
// the accepted text.
TEST_P(NumberEntryKeys, LeavesTextStatusAndValue) {
    const EntryCase& c = GetParam();
    enter(c.script);
    EXPECT_STREQ(entryText, c.text);
    EXPECT_EQ(entryStatus, c.confirmed ? ENTRY_CONFIRMED : 0);
    EXPECT_EQ(entryTextValue(), c.value);
    // What remains typed stands in the cells from the first one on.
    for (size_t i = 0; i < std::strlen(c.text); ++i)
        EXPECT_EQ(glyphMisses(c.text[i], FIRST_CELL_X + 8 * static_cast<int>(i), CHAR_LINE), 0) << "cell " << i;
}

// The field holds eight characters and drops further ones, but Backspace makes room: "1234.678-.9"
// stops at 1234.678, loses the 8 and takes the 5. Conversion uses the leading part that reads as a
// number, so "1.2.3" gives 1.2 and "--2" gives 0. Enter on an empty field is ignored.
INSTANTIATE_TEST_SUITE_P(
    Scripts, NumberEntryKeys,
    ::testing::Values(
        EntryCase{"EscKeepsTextUnconfirmed", "12<Esc>", "12", false, 12.0f},
        EntryCase{"BackspaceThenRetype", "12<Bksp>5<Enter>", "15", true, 15.0f},
        EntryCase{"NinthDigitIgnored", "123456789<Enter>", "12345678", true, 12345678.0f},
        EntryCase{"FullThenBackspaceTakesOneMore", "12345678<Bksp>9<Enter>", "12345679", true, 12345679.0f},
        EntryCase{"FullFieldStillEscapes", "12345678<Esc>", "12345678", false, 12345678.0f},
        EntryCase{"FullFieldIgnoresMore", "1234.678-.9<Bksp>5<Enter>", "1234.675", true, 1234.675f},
        EntryCase{"EnterOnEmptyIgnored", "<Enter>7<Enter>", "7", true, 7.0f},
        EntryCase{"ArrowsLettersIgnored", "<Up><Left>ab1<Down>x<F1><PgUp><Del>2<Enter>", "12", true, 12.0f},
        EntryCase{"AltBIsZero", "5<Alt-B><Enter>", "50", true, 50.0f},
        EntryCase{"TwoPoints", "1.2.3<Enter>", "1.2.3", true, 1.2f},
        EntryCase{"TrailingMinus", "5-<Enter>", "5-", true, 5.0f}, EntryCase{"LoneMinus", "-<Enter>", "-", true, 0.0f},
        EntryCase{"LonePoint", ".<Enter>", ".", true, 0.0f}, EntryCase{"DoubleMinus", "--2<Enter>", "--2", true, 0.0f},
        EntryCase{"Negative", "-0.75<Enter>", "-0.75", true, -0.75f},
        EntryCase{"BackspaceOnEmptyIgnored", "<Bksp><Bksp>3<Enter>", "3", true, 3.0f},
        EntryCase{"RubOutEverythingThenEnterWaits", "4<Bksp><Enter><Bksp>6<Enter>", "6", true, 6.0f},
        EntryCase{"EscOnEmpty", "<Bksp><Esc>", "", false, 0.0f}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// Backspace has to wipe the 2 and leave the 1 beside it untouched.
TEST_F(NumberEntry, BackspaceFillsTheLastCellDarkGrey) {
    enter("12<Bksp><Esc>");
    // The rub-out rectangle round the second cell's centre.
    int x = FIRST_CELL_X + 8;
    // Seven by seven pixels, one row and one column less than the cell of a glyph. The raw pixel
    // is compared here, not the displayed colour.
    for (int py = CHAR_LINE - 4; py <= CHAR_LINE + 2; ++py)
        for (int px = x - 3; px <= x + 3; ++px) ASSERT_EQ(screenPixel(px, py), COLOUR_DARK_GREY) << px << "," << py;
    EXPECT_EQ(glyphMisses('1', FIRST_CELL_X, CHAR_LINE), 0);
}

// After one character the cursor stands on that character's centre, not on the next free cell.
TEST_F(NumberEntry, CursorEndsOnTheCharacterLine) {
    enter("8<Enter>");
    EXPECT_EQ(textCursor.y, CHAR_LINE);
    EXPECT_EQ(textCursor.x, FIRST_CELL_X);
}

}  // namespace
