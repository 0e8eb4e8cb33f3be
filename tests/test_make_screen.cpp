// The Make screen end to end through the real binary: the field list, the
// highlight, editing, the results panel and placing into the main screen.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "e2e.h"
#include "library_fixtures.h"
#include "program_run.h"
#include "screen_checks.h"

namespace {

// One line of the field list. The label starts at x 250 and the value ends at x 240 in the drawing
// area, both centred vertically on y.
struct Row {
    const char* label;
    int y;
};
// The order is the field number: the helpers take k from 1 to 15 and read ROWS[k - 1], so an entry
// moved here moves the field under test. Steps of 15 stay within a group (shaft, insert, fletching
// with its glue, nock) and steps of 25 separate the groups.
const Row ROWS[15] = {
    {"weight of shaft per inch", 90},
    {"length of shaft", 105},
    {"weight of insert", 130},
    {"length of insert", 145},
    {"balance position of insert", 160},
    {"placement of insert", 175},
    {"weight of fletching", 200},
    {"length of fletching", 215},
    {"balance position of fletching", 230},
    {"placement of fletching", 245},
    {"weight of fletching glue", 260},
    {"weight of nock", 285},
    {"length of nock", 300},
    {"balance position of nock", 315},
    {"placement of nock", 330},
};

// Typed text by field number. The weights add up to 9 * 29 + 12 + 18 + 3 + 10 = 304, the total the
// results panel must show.
const char* const WORKED[15] = {"9",   "29",   "12", "1",  "0.5", "1",   "18", "4",
                                "1.5", "1.25", "3",  "10", "0.9", "0.6", "0.3"};
// The same fifteen values as the list prints them, with four decimals. Change both arrays
// together.
const char* const WORKED_SHOWN[15] = {"9.0000", "29.0000", "12.0000", "1.0000", "0.5000",
                                      "1.0000", "18.0000", "4.0000",  "1.5000", "1.2500",
                                      "3.0000", "10.0000", "0.9000",  "0.6000", "0.3000"};

const char LIST_HINT[] = "Up & Down arrow keys         Esc to abort...";

// Keys that type values into the fields from the first on, moving down.
std::string typeFields(const char* const (&values)[15]) {
    // Each field takes Enter to open the entry, the text, Enter to confirm and Down. It needs the
    // highlight on field 1 at the start, and the fifteenth Down wraps, leaving it on field 1
    // again.
    std::string keys;
    for (int k = 0; k < 15; ++k) keys += std::string("<Enter>") + values[k] + "<Enter><Down>";
    return keys;
}

using Make = ProgramRun;

// Returns the number of the one red row, 0 if there is none and -1 if there are several. A row
// that is neither red nor panel grey fails the running test from in here.
int highlighted(const Image& image) {
    int found = 0;
    for (int k = 1; k <= 15; ++k) {
        // Text centred on y fills rows y - 4 to y + 3, so y + 4 lies just below it. That matters
        // because the longest label, 29 characters of 8 pixels from x 250, reaches past x 478.
        uint32_t c = image.at(areaX(478), areaY(ROWS[k - 1].y + 4));
        if (c == vga(4))
            found = found == 0 ? k : -1;
        else
            EXPECT_EQ(c, vga(7)) << "row " << k;
    }
    return found;
}

// Sums over all the rows, so 0 means that every label stands whole in black, the highlighted one
// included.
int labelMismatches(const Image& image) {
    int bad = 0;
    for (const Row& r : ROWS) bad += textMismatches(image, r.label, areaX(250), areaY(r.y), H_LEFT, V_CENTRE, vga(0));
    return bad;
}

// k counts from 1. The text is right-justified, so a longer value grows to the left, away from the
// labels.
int valueMismatches(const Image& image, int k, const std::string& text) {
    return textMismatches(image, text, areaX(240), areaY(ROWS[k - 1].y), H_RIGHT, V_CENTRE, vga(15));
}

int centred(const Image& image, const std::string& text, int y, int colour) {
    return textMismatches(image, text, areaX(320), areaY(y), H_CENTRE, V_CENTRE, vga(colour));
}

TEST_F(Make, OpensWithLabelsValuesAndHighlight) {
    runToQuit("m <shot open> <Esc>");
    Image open = shot("open");
    EXPECT_EQ(labelMismatches(open), 0);
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(valueMismatches(open, k, "0.0000"), 0) << k;
    EXPECT_EQ(highlighted(open), 1);
    EXPECT_EQ(centred(open, "This will determine arrow weight & balance", 40, 14), 0);
    EXPECT_EQ(centred(open, "a point to aid in arrow making.", 60, 14), 0);
    // The key line is two texts of equal length centred on the same point: the black one leaves
    // blanks where the red one has its C and E. Changing the length of one would shift the letters
    // apart.
    EXPECT_EQ(centred(open, " alculate                  dit", 420, 0), 0);
    EXPECT_EQ(centred(open, "C                         E   ", 420, 4), 0);
    // The hint is placed in screen coordinates, without areaX and areaY, because the bottom bar
    // lies below the drawing area.
    EXPECT_EQ(textMismatches(open, LIST_HINT, 319, 470, H_CENTRE, V_TOP, vga(4)), 0);
    EXPECT_EQ(open.at(areaX(100), areaY(200)), vga(15)) << "lit left edge";
    EXPECT_EQ(open.at(areaX(539), areaY(200)), vga(0)) << "shadowed right edge";
    EXPECT_EQ(open.at(areaX(105), areaY(200)), vga(7)) << "panel face";
}

TEST_F(Make, WorkedExampleIsSolvedAndPlaced) {
    // P both places the results and returns to the main screen, so no Esc comes before the last
    // picture.
    runToQuit("m " + typeFields(WORKED) + " <shot typed> c <shot result> p <shot main>");
    Image typed = shot("typed"), res = shot("result"), main = shot("main");
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(valueMismatches(typed, k, WORKED_SHOWN[k - 1]), 0) << k;
    EXPECT_EQ(highlighted(typed), 1) << "fifteen Downs wrap round";

    EXPECT_EQ(centred(res, "The balance position of the entire", 347, 15), 0);
    EXPECT_EQ(centred(res, "arrow without a point is:", 357, 15), 0);
    EXPECT_EQ(centred(res, "15.2403", 367, 14), 0);
    EXPECT_EQ(centred(res, "The total weight of the entire", 377, 15), 0);
    EXPECT_EQ(centred(res, "304.0000", 397, 14), 0);
    EXPECT_EQ(centred(res, "Press P to place these numbers into the main screen.", 412, 14), 0);
    EXPECT_EQ(centred(res, "Press any other key to continue...", 422, 14), 0);

    // The length is not in the results panel and is seen only here: 29 of shaft + 0.9 of nock -
    // 0.3 of nock placement = 29.600. The balance 15.2403 shows with three decimals as 15.240.
    EXPECT_EQ(fieldFigureMismatches(main, 2, "15.240"), 0);
    EXPECT_EQ(fieldFigureMismatches(main, 3, "29.600"), 0);
    EXPECT_EQ(fieldFigureMismatches(main, 4, "304.00 g"), 0);
    EXPECT_EQ(fieldFigureMismatches(main, 1, "8.0%"), 0) << "untouched";
    EXPECT_EQ(fieldFigureMismatches(main, 6, "0.125"), 0) << "untouched";
}

TEST_F(Make, ProtrudingInsertMovesTheBalanceShown) {
    // Field 4, the length of insert, 1.25 against a placement of 1.
    runToQuit("m " + typeFields(WORKED) +
              " <Down><Down><Down> <Enter>1.25<Enter> c <shot result> p "
              "<shot main>");
    Image res = shot("result"), main = shot("main");
    // The insert sticks out by 1.25 - 1 = 0.25, which is added to the balance (15.2403 to 15.4903)
    // and to the length (29.600 to 29.850). The weight stays at 304, since the insert's weight is
    // a field of its own.
    EXPECT_EQ(centred(res, "15.4903", 367, 14), 0);
    EXPECT_EQ(centred(res, "304.0000", 397, 14), 0);
    EXPECT_EQ(fieldFigureMismatches(main, 2, "15.490"), 0);
    EXPECT_EQ(fieldFigureMismatches(main, 3, "29.850"), 0);
    EXPECT_EQ(fieldFigureMismatches(main, 4, "304.00 g"), 0);
}

TEST_F(Make, HighlightWrapsBothWays) {
    // Tab and Space are each pressed on field 15, so landing on field 1 shows that they move down
    // and that they wrap as Down does.
    runToQuit("m <Up> <shot up> <Down> <shot down> <Up><Tab> <shot tab> <Up><Space> <shot space> <Esc>");
    Image up = shot("up"), down = shot("down");
    EXPECT_EQ(highlighted(up), 15);
    EXPECT_EQ(highlighted(down), 1);
    EXPECT_EQ(highlighted(shot("tab")), 1);
    EXPECT_EQ(highlighted(shot("space")), 1);
    // Moving the highlight repaints rows, and the labels must come through whole both on the row
    // it left and on the row it reached.
    EXPECT_EQ(labelMismatches(up), 0);
    EXPECT_EQ(labelMismatches(down), 0);
}

TEST_F(Make, EscAtTheResultsReturnsToTheList) {
    runToQuit("m <shot list> c <shot result> <Esc> <shot back> <Esc> <shot main>");
    Image list = shot("list"), res = shot("result"), back = shot("back"), main = shot("main");
    // With every field zero the total weight is zero, and the balance must still show as 0.0000,
    // not as the dash that a not-a-number gets.
    EXPECT_EQ(centred(res, "0.0000", 367, 14), 0);
    EXPECT_EQ(centred(res, "0.0000", 397, 14), 0);
    // Coming back from the results must rebuild the whole list, since the panel covered its lower
    // part and emptied the bottom bar.
    EXPECT_EQ(countDifferent(list, back), 0);
    EXPECT_EQ(fieldFigureMismatches(main, 2, "14.562"), 0) << "nothing placed";
    EXPECT_EQ(textMismatches(main, "FLETCHWISE PLUS", 319, 3, H_CENTRE, V_TOP, vga(0)), 0);
}

TEST_F(Make, OtherKeysDoNothing) {
    runToQuit("m <shot before> q <F1> x 7 <PgDn> <Left> <shot after> <Esc>");
    EXPECT_EQ(countDifferent(shot("before"), shot("after")), 0);
    // Equal pictures cannot reveal a beep, so the output is searched for the bell character as
    // well.
    EXPECT_EQ(result.out.find('\a'), std::string::npos) << "ignored silently";
}

TEST_F(Make, EscInAnEntryKeepsTheValue) {
    // The first entry is confirmed and stores 5; the second is left by Esc with 7 typed, so 5.0000
    // must remain.
    runToQuit("m <Down> <Enter>5<Enter> <Enter>7<Esc> <shot list> <Esc>");
    Image list = shot("list");
    EXPECT_EQ(valueMismatches(list, 2, "5.0000"), 0);
    EXPECT_EQ(highlighted(list), 2) << "the highlight stays on the edited field";
    // This area runs from under the last field to above the key line and holds the prompt at 350
    // and 360 and the box from 370 to 386.
    EXPECT_EQ(countNot(list, areaX(110), areaY(340), areaX(530), areaY(409), vga(7)), 0) << "prompt and box removed";
    // The entry puts its own shorter hint in the bottom bar, so the list has to write its hint
    // again.
    EXPECT_EQ(textMismatches(list, LIST_HINT, 319, 470, H_CENTRE, V_TOP, vga(4)), 0);
}

TEST_F(Make, ValuesStayBetweenCommandsAndZerosPlaceZeros) {
    // The second m shows that the values outlive the screen while the highlight starts again on
    // field 1, although it was left on field 2.
    runToQuit("m <Enter>5<Enter> <Down> <Esc> m <shot again> <Esc> m <Enter>0<Enter> c p <shot main>");
    Image again = shot("again"), main = shot("main");
    EXPECT_EQ(valueMismatches(again, 1, "5.0000"), 0);
    EXPECT_EQ(highlighted(again), 1);
    // A zero result is placed like any other and replaces the 14.562 that stood in field 2.
    EXPECT_EQ(fieldFigureMismatches(main, 2, "0.000"), 0);
    EXPECT_EQ(fieldFigureMismatches(main, 3, "0.000"), 0);
    EXPECT_EQ(fieldFigureMismatches(main, 4, "0.00 g"), 0);
}

// The panel is lit top and left, its shadowed edges drawn last; the two dark
// boxes are sunken, their colour-5 top and left edges drawn last.
const PixelSample PANEL_EDGES[] = {
    {"top-left corner", 100, 25, 15},
    {"top-right corner", 540, 25, 0},
    {"bottom-left corner", 100, 430, 0},
    {"bottom-right corner", 540, 430, 0},
    {"inner top-left", 101, 26, 15},
    {"inner top-right", 539, 26, 0},
    {"inner bottom-left", 101, 429, 0},
    {"inner bottom-right", 539, 429, 0},
    {"top", 300, 25, 15},
    {"top inner", 300, 26, 15},
    {"left", 100, 200, 15},
    {"left inner", 101, 200, 15},
    {"bottom", 300, 430, 0},
    {"bottom inner", 300, 429, 0},
    {"right", 540, 200, 0},
    {"right inner", 539, 200, 0},
    {"face", 102, 200, 7},
    {"outside", 99, 200, 1},
};
// Colour 5 shows as black, hence the 0 for the top and left edges. Being drawn last, they also own
// the top-right and bottom-left corners, and only the bottom-right corner stays white. The two
// cleared samples lie left of the box, on the panel face.
const PixelSample RESULT_BOX_EDGES[] = {
    {"top-left corner", 140, 339, 0},
    {"top-right corner", 500, 339, 0},
    {"bottom-left corner", 140, 403, 0},
    {"bottom-right corner", 500, 403, 15},
    {"inner top-left", 141, 340, 0},
    {"inner top-right", 499, 340, 0},
    {"inner bottom-left", 141, 402, 0},
    {"inner bottom-right", 499, 402, 15},
    {"top", 300, 339, 0},
    {"top inner", 300, 340, 0},
    {"left", 140, 370, 0},
    {"left inner", 141, 370, 0},
    {"bottom", 300, 403, 15},
    {"bottom inner", 300, 402, 15},
    {"right", 500, 370, 15},
    {"right inner", 499, 370, 15},
    {"face", 145, 345, 8},
    {"cleared above", 120, 341, 7},
    {"cleared below", 120, 424, 7},
};
// The same edge order on a smaller box. The face is sampled near the right end, well away from x
// 298, where typed digits begin.
const PixelSample EDIT_BOX_EDGES[] = {
    {"top-left corner", 273, 370, 0},
    {"top-right corner", 367, 370, 0},
    {"bottom-left corner", 273, 386, 0},
    {"bottom-right corner", 367, 386, 15},
    {"inner top-left", 274, 371, 0},
    {"inner top-right", 366, 371, 0},
    {"inner bottom-left", 274, 385, 0},
    {"inner bottom-right", 366, 385, 15},
    {"top", 320, 370, 0},
    {"top inner", 320, 371, 0},
    {"left", 273, 378, 0},
    {"left inner", 274, 378, 0},
    {"bottom", 320, 386, 15},
    {"bottom inner", 320, 385, 15},
    {"right", 367, 378, 15},
    {"right inner", 366, 378, 15},
    {"face", 360, 378, 8},
};

TEST_F(Make, PanelAndBoxesHaveTheirEdgesInDrawingOrder) {
    // The entry is pictured before anything is typed. Its Esc returns to the list, so c then
    // reaches the list as a command.
    runToQuit("m <shot open> <Enter> <shot edit> <Esc> c <shot result> <Esc> <Esc>");
    Image open = shot("open"), edit = shot("edit"), res = shot("result");
    EXPECT_EQ(pixelMismatches(open, PANEL_EDGES, std::size(PANEL_EDGES), "open"), 0);
    EXPECT_EQ(pixelMismatches(edit, EDIT_BOX_EDGES, std::size(EDIT_BOX_EDGES), "edit"), 0);
    EXPECT_EQ(pixelMismatches(res, RESULT_BOX_EDGES, std::size(RESULT_BOX_EDGES), "result"), 0);
    // The results take the bottom bar empty; the list's hint is gone.
    EXPECT_EQ(countNot(res, 0, 468, 639, 479, vga(7)), 0);
}

TEST_F(Make, EditPromptAndTypedDigitsStandUnderTheList) {
    runToQuit("m <Down> <Enter> 92 <shot typing> <Esc> <Esc>");
    Image typing = shot("typing");
    EXPECT_EQ(centred(typing, "Enter", 350, 14), 0);
    EXPECT_EQ(centred(typing, "length of shaft", 360, 14), 0);
    // Digits stand in cells 8 pixels wide, so the second is centred at 298 + 8 = 306.
    EXPECT_EQ(textMismatches(typing, "9", areaX(298), areaY(379), H_CENTRE, V_CENTRE, vga(15)), 0);
    EXPECT_EQ(textMismatches(typing, "2", areaX(306), areaY(379), H_CENTRE, V_CENTRE, vga(15)), 0);
    EXPECT_EQ(textMismatches(typing, "Esc to abort...", 319, 470, H_CENTRE, V_TOP, vga(4)), 0);
}

TEST_F(Make, ConfirmedEditRepaintsTheWholeValue) {
    // A long value first, then a short one: nothing of the long one may stay.
    runToQuit("m <Enter>12345678<Enter> <shot long> <Enter>1<Enter> <shot short> <Esc>");
    Image longShot = shot("long"), shortShot = shot("short");
    EXPECT_EQ(valueMismatches(longShot, 1, "12345678.0000"), 0);
    EXPECT_EQ(valueMismatches(shortShot, 1, "1.0000"), 0);
    // "1.0000" takes 6 * 8 = 48 pixels and starts at x 192, so everything from 110 to 191 must be
    // grey. The long value, 13 characters, began at x 136. The row is highlighted, yet its value
    // side stays grey.
    EXPECT_EQ(countNot(shortShot, areaX(110), areaY(85), areaX(240 - 6 * 8 - 1), areaY(95), vga(7)), 0);
    EXPECT_EQ(highlighted(shortShot), 1);
}

TEST_F(Make, HugeShaftEndsPromptly) {
    runToQuit("m <Enter>9<Enter> <Down> <Enter>99999999<Enter> c <shot result> <Esc> <Esc>", {}, 20000);
    Image res = shot("result");
    // In single precision 99999999 becomes 100000000, so the balance is half of that and the
    // weight 9 times it, not 899999991.
    EXPECT_EQ(centred(res, "50000000.0000", 367, 14), 0);
    EXPECT_EQ(centred(res, "900000000.0000", 397, 14), 0);
}

// A record's components that are no numbers, or too long for their place,
// show a dash there (an infinity its word), and so do the results worked out
// from them; nothing runs out of the column.
TEST_F(Make, ValuesThatAreNoNumbersOrDoNotFitShowADash) {
    std::vector<std::string> values = {"8", "14.5625", "27.450001", "394", "0.875", "0.125", "nan", "3.4e38", "inf"};
    // The first six values are the main screen's fields and the other fifteen the fields of this
    // list, so nan, 3.4e38 and inf land in fields 1 to 3 and the padding in 4 to 15.
    values.resize(21, "0");
    put("SAVEFWS.DTA", withCrLf(libraryRecord("Wild parts", values)));
    runToQuit("f o 1 <Enter> <Space> m <shot list> c <shot result> <Esc> <Esc>");
    Image list = shot("list"), result = shot("result");
    EXPECT_EQ(valueMismatches(list, 1, "-"), 0);
    // 3.4e38 is still finite, but with four decimals it takes 44 characters, or 352 pixels, more
    // than there is left of x 240.
    EXPECT_EQ(valueMismatches(list, 2, "-"), 0);
    EXPECT_EQ(valueMismatches(list, 3, "inf"), 0);
    for (int k = 4; k <= 15; ++k) EXPECT_EQ(valueMismatches(list, k, "0.0000"), 0) << k;
    // Only the dash, in the last 8 pixels before x 240, may be left in row 2; digits running to
    // the left would show here.
    EXPECT_EQ(countNot(list, areaX(110), areaY(ROWS[1].y - 4), areaX(230), areaY(ROWS[1].y + 4), vga(7)), 0);
    // The not-a-number in the shaft's weight carries through the total and the balance, so both
    // results are dashes.
    EXPECT_EQ(centred(result, "-", 367, 14), 0);
    EXPECT_EQ(centred(result, "-", 397, 14), 0);
}

}  // namespace
