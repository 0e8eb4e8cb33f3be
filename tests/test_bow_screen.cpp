// The bow card end to end through the real binary: both pages checked at
// the figures' places, the field list by keys and clicks, bow.cfg kept
// between runs, missing and damaged, every bad value, and the printout's
// exact bytes to a file port and to the print queue; bow.cfg's text and the
// card's figure texts also in process.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "e2e.h"
#include "print_queue_run.h"
#include "private_cups.h"
#include "program_run.h"
#include "screen_checks.h"
#include "screens/bow/card_text.h"
#include "settings/bow_config.h"

namespace {

// Where the card puts its texts, in drawing-area coordinates.
constexpr int HEADING_Y = 16, TITLE_Y = 28;
// Values end at x 138 and labels start at 194, inside a bar running from 190 to 392. markedField
// samples that bar just inside its two ends.
constexpr int FIELD_VALUE_RIGHT = 138, FIELD_LABEL_X = 194, FIELD_BAR_LEFT = 190, FIELD_BAR_RIGHT = 392;
constexpr int FIELD_HINT_X = 404;
// The two figures of a row are right-aligned at these x positions, so a check must pass H_RIGHT. A
// figure of another length then still ends at the same place.
constexpr int FIGURE_HEADING_Y = 176, FIGURE_FIRST_RIGHT = 378, FIGURE_SECOND_RIGHT = 538;
constexpr int NOTES_X = 48, NOTES_TOP = 348;
constexpr int MENU_Y = 432;
// Table rows are centred 11 pixels apart from y 82: row 3, the 125 gr point, is centred at 82 + 33
// = 115.
constexpr int TABLE_X = 48, TABLE_HEAD_Y = 58, TABLE_TOP = 82, TABLE_STEP = 11, TABLE_NOTES_Y = 186;
// Y grows downwards, so PLOT_Y0 (390) is the bottom of the axis at -5 % and PLOT_Y1 (234) its top
// at 20 %. The 156 pixels between them span 25 %.
constexpr int PLOT_X0 = 80, PLOT_X1 = 440, PLOT_Y0 = 390, PLOT_Y1 = 234;
constexpr int LEGEND_TEXT_X = 494;

// Fields are numbered from 1, as in bad-value cases and in typeInto, so field 1 is centred at y 68
// and field 6 at 68 + 80 = 148.
int fieldY(int n) {
    return 68 + 16 * (n - 1);
}
// Figure rows: total, front, nock, F.O.C., AMO, gr/lb, speed, energy, momentum.
enum FigureRowIndex { TOTAL, FROM_FRONT, FROM_NOCK, FOC, AMO, PER_POUND, SPEED, ENERGY, MOMENTUM };
// Rows count from 0 in the order of FigureRowIndex: TOTAL is at y 196 and MOMENTUM, row 8, at 196
// + 128 = 324. A row added to the card must take its place in the enum, or the rows after it are
// checked at the wrong height.
int figureY(int row) {
    return 196 + 16 * row;
}

// In field order, so field n has label n - 1. The order must match the values arrays of the tests,
// which are indexed the same way.
const char* const FIELD_LABELS[6] = {"Point weight",           "Peak draw weight",     "Draw length",
                                     "Speed rating (IBO/ATA)", "Weight on the string", "Measured arrow speed"};
const char PAGE1_STATUS[] = "Up & Down arrow keys     PgDn     Esc to abort...";
const char PAGE2_STATUS[] = "PgUp     Esc to abort...";
const char UNREADABLE_MESSAGE[] = "*** Cannot read bow.cfg: its values are the defaults";
// The console row a settings file's message stands on, below the card's text.
constexpr int MESSAGE_ROW = 28;
const char DEFAULT_BOW_CFG[] =
    "draw_weight_lb 50\r\ndraw_length_in 28\r\nspeed_rating_fps 0\r\nstring_weight_gr 0\r\nmeasured_speed_fps 0\r\n";

// The field keys: the card opens on field 1.
std::string typeInto(int field, const std::string& value) {
    // Needs the marker on field 1 and leaves it there, so calls can be chained in one key string.
    // typeInto(4, "330") gives three <Down>, E330<Enter>, then three <Up>.
    std::string keys;
    for (int n = 1; n < field; ++n) keys += "<Down>";
    keys += "E" + value + "<Enter>";
    for (int n = 1; n < field; ++n) keys += "<Up>";
    // The trailing blank only separates this from the next token of the script; a blank that is to
    // be typed is written <Space>.
    return keys + " ";
}

// Takes drawing-area coordinates and a colour number, and turns both into what textMismatches
// compares in the screenshot. The result counts mismatches, so 0 means the text is there, and
// results can be added to check several texts at once.
int textAt(const Image& image, const std::string& text, int x, int y, HJust h, int colour) {
    return textMismatches(image, text, areaX(x), areaY(y), h, V_CENTRE, vga(colour));
}

// Field n's value (white, red when out of range) and label.
int fieldMismatches(const Image& image, int n, const std::string& value, int valueColour = 15) {
    // The label is expected in black in either case: a value out of range turns only the value
    // red, not its label.
    return textAt(image, value, FIELD_VALUE_RIGHT, fieldY(n), H_RIGHT, valueColour) +
           textAt(image, FIELD_LABELS[n - 1], FIELD_LABEL_X, fieldY(n), H_LEFT, 0);
}

// A figure row's two figures, yellow unless another colour is given.
int figureMismatches(const Image& image, int row, const std::string& first, const std::string& second = "",
                     int colour = 14) {
    int bad = textAt(image, first, FIGURE_FIRST_RIGHT, figureY(row), H_RIGHT, colour);
    // An empty second figure means the row has one unit, as F.O.C., AMO and grains per pound do.
    // The second column is then not looked at.
    if (!second.empty()) bad += textAt(image, second, FIGURE_SECOND_RIGHT, figureY(row), H_RIGHT, colour);
    return bad;
}

// The field whose label bar is red, 0 for none.
int markedField(const Image& image) {
    int marked = 0;
    // Both ends of the bar must be red, so a bar drawn too short does not count as marked. With
    // two or more red bars the result is -1, which matches no expected field number and fails the
    // test.
    for (int n = 1; n <= 6; ++n)
        if (image.at(areaX(FIELD_BAR_LEFT + 1), areaY(fieldY(n))) == vga(4) &&
            image.at(areaX(FIELD_BAR_RIGHT - 2), areaY(fieldY(n))) == vga(4))
            marked = marked == 0 ? n : -1;
    return marked;
}

int noteLine(const Image& image, const std::string& text) {
    // Notes are red and 10 pixels apart, eight lines from y 348 down to 418. The result is the
    // line's index: a test compares it with 0 to demand the first line, or asks for at least 0
    // when the note may stand on a later one.
    for (int line = 0; line < 8; ++line)
        if (textAt(image, text, NOTES_X, NOTES_TOP + 10 * line, H_LEFT, 4) == 0) return line;
    return -1;
}

int statusMismatches(const Image& image, const char* status) {
    // The status line lies outside the drawing area, so its position is given in whole-screen
    // coordinates without areaX and areaY.
    return textMismatches(image, status, 319, 470, H_CENTRE, V_TOP, vga(4));
}

int tableRowY(int row) {
    return TABLE_TOP + TABLE_STEP * row;
}

int plotX(double weight) {
    // The weight axis runs from 0 to 300 gr over 360 pixels, 1.2 pixels a grain. 125 gr falls on
    // 80 + 150 = 230, and so does the ideal 125.165 gr after rounding.
    return PLOT_X0 + static_cast<int>(std::lround(weight * (PLOT_X1 - PLOT_X0) / 300.0));
}

int columnCount(const Image& image, int x, int top, int bottom, int colour) {
    int count = 0;
    // Both ends belong to the range, and each comparison adds 1 or 0.
    for (int y = top; y <= bottom; ++y) count += image.at(areaX(x), areaY(y)) == vga(colour);
    return count;
}

// Runs that end with Quit; a file of the folder, "(none)" when missing.
using BowRun = ProgramRun;

// --- The pages ---

TEST_F(BowRun, BothPagesShowTheWorkedExample) {
    // <Space> leads to the main screen and b opens the card. The first <Esc> returns to the main
    // screen, where the shot "back" is taken, and the last two leave the program. The shots before
    // and after each page change allow pixel comparison at the end.
    RunResult r = runQuitting("<Space> <shot main> b <shot card> " + typeInto(4, "330") +
                              "<shot rated> <PgDn> <shot table> <PgUp> <shot again> <Esc> <shot back> <Esc> <Esc>");
    EXPECT_EQ(r.out.find('\a'), std::string::npos) << "B opens the card; no bell";

    Image card = shot("card");
    ASSERT_TRUE(card.valid());
    EXPECT_EQ(textAt(card, "*** Untitled ***", 319, TITLE_Y, H_CENTRE, 0), 0);
    EXPECT_EQ(statusMismatches(card, PAGE1_STATUS), 0);
    // The point weight starts at the ideal one, rounded to 125 gr. The five others are the
    // defaults, since the folder has no bow.cfg yet.
    const char* const values[6] = {"125.0", "50.0", "28.00", "0.0", "0.0", "0.0"};
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(fieldMismatches(card, n, values[n - 1]), 0) << n;
    EXPECT_EQ(textAt(card, "ideal 125 gr", FIELD_HINT_X, fieldY(1), H_LEFT, 8), 0);
    EXPECT_EQ(markedField(card), 1);
    EXPECT_EQ(textAt(card, "Figures for the 125.0 gr point", 319, FIGURE_HEADING_Y, H_CENTRE, 14), 0);
    // The metric figure repeats the first in another unit: 519.0 gr is 33.63 g, and 11.025 in
    // below is 280.0 mm.
    EXPECT_EQ(figureMismatches(card, TOTAL, "519.0", "33.63"), 0);
    EXPECT_EQ(figureMismatches(card, FROM_FRONT, "11.025", "280.0"), 0);
    EXPECT_EQ(figureMismatches(card, FROM_NOCK, "16.425", "417.2"), 0);
    EXPECT_EQ(figureMismatches(card, FOC, "8.0"), 0);
    EXPECT_EQ(figureMismatches(card, AMO, "9.8"), 0);
    // 519 gr on 50 lb is 10.38, shown as 10.4.
    EXPECT_EQ(figureMismatches(card, PER_POUND, "10.4"), 0);
    // With both the rating and the measured speed at 0 there is no speed, and energy and momentum,
    // which need one, fall to dashes with it.
    for (int row : {SPEED, ENERGY, MOMENTUM}) EXPECT_EQ(figureMismatches(card, row, "-", "-"), 0) << row;
    EXPECT_EQ(noteLine(card, "No speed: give the bow's speed rating or a measured speed."), 0);
    EXPECT_EQ(textAt(card, "Arrow speed", 48, figureY(SPEED), H_LEFT, 0), 0);
    EXPECT_EQ(textAt(card, "slug-ft/s", 386, figureY(MOMENTUM), H_LEFT, 0), 0);
    EXPECT_EQ(textAt(card, "kg m/s", 546, figureY(MOMENTUM), H_LEFT, 0), 0);

    Image rated = shot("rated");
    ASSERT_TRUE(rated.valid());
    EXPECT_EQ(textAt(rated, "BOW CARD", 319, HEADING_Y, H_CENTRE, 14), 0) << "no longer under the console message";
    EXPECT_EQ(fieldMismatches(rated, 4, "330.0"), 0);
    EXPECT_EQ(markedField(rated), 1) << "the marker is back where the keys left it";
    EXPECT_EQ(textAt(rated, "Arrow speed (estimate)", 48, figureY(SPEED), H_LEFT, 0), 0);
    // The metric speed comes from the unrounded one: 220 ft/s exactly would be 67.1 m/s, while the
    // card shows 67.2.
    EXPECT_EQ(figureMismatches(rated, SPEED, "220", "67.2"), 0);
    EXPECT_EQ(figureMismatches(rated, ENERGY, "56.0", "75.8"), 0);
    EXPECT_EQ(figureMismatches(rated, MOMENTUM, "0.507", "2.26"), 0);
    EXPECT_EQ(noteLine(rated, "Speed: estimated from the rating (a compound bow rule of thumb)."), 0);

    Image table = shot("table");
    ASSERT_TRUE(table.valid());
    EXPECT_EQ(textAt(table, "BOW CARD: STOCK POINTS", 319, HEADING_Y, H_CENTRE, 14), 0);
    EXPECT_EQ(statusMismatches(table, PAGE2_STATUS), 0);
    EXPECT_EQ(textAt(table, "Bow 50.0 lb at 28.00 in, rating 330.0 ft/s, 0.0 gr on the string", 319, 40, H_CENTRE, 0),
              0);
    EXPECT_EQ(textAt(table, STOCK_TABLE_HEAD[0], TABLE_X, TABLE_HEAD_Y, H_LEFT, 0), 0);
    EXPECT_EQ(textAt(table, STOCK_TABLE_HEAD[1], TABLE_X, TABLE_HEAD_Y + 10, H_LEFT, 0), 0);
    // This is the whole row as one string, so a column shifted by a single character fails. The
    // speed falls by 1 ft/s for each 3 gr: this row is 50 gr lighter than the 125 gr one, and 237
    // is 17 above its 220.
    EXPECT_EQ(textAt(table, "   75  469.0  30.39    3.8   5.5   9.4   237   58.5   79.3     0.493", TABLE_X,
                     tableRowY(0), H_LEFT, 0),
              0);
    // The row nearest 8 %: on a white bar, its mark red.
    EXPECT_EQ(textAt(table, "  125  519.0  33.63    8.0   9.8  10.4   220   56.0   75.8     0.507", TABLE_X,
                     tableRowY(3), H_LEFT, 0),
              0);
    // The mark stands in the row's first character cell, which is blank in the row's own text, so
    // the two can be checked separately at the same position.
    EXPECT_EQ(textAt(table, ">", TABLE_X, tableRowY(3), H_LEFT, 4), 0);
    // Five pixels above the centre is the edge of the row, clear of the letters, so the pixel has
    // the bar's colour. Row 2 at the same spot must still be the grey background, which shows that
    // the bar covers one row alone.
    EXPECT_EQ(table.at(areaX(TABLE_X + 20), areaY(tableRowY(3) - 5)), vga(15));
    EXPECT_EQ(table.at(areaX(TABLE_X + 20), areaY(tableRowY(2) - 5)), vga(7));
    // The string has one blank more than the row for 75 gr and starts one 8-pixel cell further
    // left, so its columns line up with the others.
    EXPECT_EQ(textAt(table, "   300  694.0  44.97   17.9  20.1  13.9   162   40.5   54.8     0.499", TABLE_X - 8,
                     tableRowY(8), H_LEFT, 0),
              0);
    EXPECT_EQ(textAt(table, "> the point nearest the wanted F.O.C. of 8.0 %", TABLE_X, TABLE_NOTES_Y, H_LEFT, 0), 0);

    // The plot: axis -5..20 %, the wanted 8 % line at y 309, the curve in
    // every column, the ideal point (125.165 gr) and the chosen (125 gr).
    const int wantedY = PLOT_Y0 - static_cast<int>(std::lround(13.0 / 25.0 * (PLOT_Y0 - PLOT_Y1)));
    const int idealX = plotX(125.165);
    int magenta = 0, curveColumns = 0, columns = 0;
    for (int x = PLOT_X0; x <= PLOT_X1; ++x) {
        magenta += table.at(areaX(x), areaY(wantedY)) == vga(13);
        // Nine columns around x 230 are left out, because the ideal and the chosen point are both
        // drawn there over the curve. That leaves 352 of the 361 columns, and in each of them the
        // curve must show.
        if (std::abs(x - idealX) <= 4) continue;  // the markers cover it there
        ++columns;
        curveColumns += columnCount(table, x, PLOT_Y1 - 2, PLOT_Y0 + 2, 15) > 0;
    }
    // The line crosses 361 columns, but the curve and the markers are drawn over some of them, so
    // a few may be missing.
    EXPECT_GT(magenta, 340) << "the wanted F.O.C. line";
    EXPECT_EQ(curveColumns, columns) << "the curve";
    // The search starts 5 pixels below the wanted line so that neither that line nor the centre of
    // the marker counts as the drop line. Asking for more than 20 of the 77 pixels leaves room for
    // gaps.
    EXPECT_GT(columnCount(table, idealX, wantedY + 5, PLOT_Y0, 13), 20) << "the ideal point's drop line";
    EXPECT_GT(columnCount(table, plotX(125), wantedY, wantedY + 10, 14), 2) << "the chosen point's marker";
    EXPECT_EQ(textAt(table, "20", 68, PLOT_Y1, H_RIGHT, 0), 0);
    EXPECT_EQ(textAt(table, "-5", 68, PLOT_Y0, H_RIGHT, 0), 0);
    EXPECT_EQ(textAt(table, "wanted 8.0 %", LEGEND_TEXT_X, 258, H_LEFT, 13), 0);
    EXPECT_EQ(textAt(table, "ideal 125 gr", LEGEND_TEXT_X, 276, H_LEFT, 13), 0);
    EXPECT_EQ(textAt(table, "chosen 125.0 gr", LEGEND_TEXT_X, 294, H_LEFT, 14), 0);

    // The typed rating and the marker must survive the visit to page 2; a difference of one pixel
    // fails.
    EXPECT_EQ(countDifferent(shot("again"), rated), 0) << "PgUp draws the first page as it was";
    EXPECT_EQ(countDifferent(shot("back"), shot("main")), 0) << "Esc: the main screen as before";
}

TEST_F(BowRun, FieldKeysAndClicksMoveTheMarker) {
    // The label of field 5, the menu's PgDn and Esc, by their screen points.
    const std::string clickField5 =
        "<click " + std::to_string(areaX(250)) + " " + std::to_string(areaY(fieldY(5))) + ">";
    // The menu words are clicked at their height in the drawing area, converted to screen points
    // because the click token takes those.
    const std::string clickPgDn = "<click " + std::to_string(areaX(250)) + " " + std::to_string(areaY(MENU_Y)) + ">";
    const std::string clickEsc = "<click " + std::to_string(areaX(470)) + " " + std::to_string(areaY(MENU_Y)) + ">";
    // From field 1, <Tab>, <Space> and <Down> each go one on, to 2, 3 and 4, and <Up> goes back to
    // 3. Three more <Up> pass 2 and 1 and wrap round to 6. The click on field 5's place is
    // repeated on page 2, and the card must come back with field 5 still marked.
    runQuitting(
        "<Space> B <Tab> <shot tab> <Space> <shot space> <Down> <shot down> <Up> <shot up> <Up> <Up> <Up> "
        "<shot wrapped> " +
        clickField5 + " <shot clicked> <PgDn> <shot page2> " + clickField5 + " <PgUp> <shot page1> " + clickPgDn +
        " <shot clickedPgDn> " + clickEsc + " <shot main> <Esc> <Esc>");
    struct Step {
        const char* shot;
        int marked;
    };
    for (const Step& step : {Step{"tab", 2}, Step{"space", 3}, Step{"down", 4}, Step{"up", 3}, Step{"wrapped", 6},
                             Step{"clicked", 5}, Step{"page1", 5}}) {
        Image image = shot(step.shot);
        ASSERT_TRUE(image.valid());
        EXPECT_EQ(markedField(image), step.marked) << step.shot;
        // Moving the marker must not change a value, so the six fields are read again at each
        // stop.
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(fieldMismatches(image, n,
                                      n == 1   ? "125.0"
                                      : n == 2 ? "50.0"
                                      : n == 3 ? "28.00"
                                               : "0.0"),
                      0)
                << step.shot << n;
    }
    // The shot "page2" was taken after the PgDn key, so the click must give exactly the page the
    // key gives.
    EXPECT_EQ(countDifferent(shot("clickedPgDn"), shot("page2")), 0) << "a click on PgDn turns the page";
    EXPECT_EQ(menuBarMismatches(shot("main")), 0) << "a click on Esc leaves";
}

TEST_F(BowRun, EditShowsItsEntryAndEscKeepsTheValue) {
    // <Down> moves to field 2, so E must ask for the draw weight. The first <Esc> ends the entry,
    // the next leaves the card, and the last two leave the program.
    runQuitting("<Space> b <Down> E <shot ask> 62 <shot typed> <Esc> <shot kept> <Esc> <Esc> <Esc>");
    Image ask = shot("ask");
    ASSERT_TRUE(ask.valid());
    EXPECT_EQ(textAt(ask, "Enter", 320, 356, H_CENTRE, 14), 0);
    EXPECT_EQ(textAt(ask, "Peak draw weight, lb", 320, 366, H_CENTRE, 14), 0);
    EXPECT_EQ(ask.at(areaX(320), areaY(384)), vga(8)) << "the entry box";
    EXPECT_EQ(statusMismatches(ask, "Esc to abort..."), 0);
    Image typed = shot("typed");
    EXPECT_EQ(textAt(typed, "62", 302, 385, H_CENTRE, 15), 0);
    Image kept = shot("kept");
    // The card goes back to 50.0 although 62 had been typed, since no <Enter> confirmed it. The
    // marker stays on the field that was being edited.
    EXPECT_EQ(fieldMismatches(kept, 2, "50.0"), 0);
    EXPECT_EQ(markedField(kept), 2);
    EXPECT_EQ(fileOrNone("bow.cfg"), "(none)") << "nothing confirmed, nothing written";
}

// --- bow.cfg ---

TEST_F(BowRun, BowValuesAreKeptBetweenRunsAndThePointIsNot) {
    // Each of the six fields gets a value that differs from its default, so one that is not
    // written or not read back shows up in the second run. Leaving the card and opening it again
    // in the same run must not disturb what is kept.
    RunResult first =
        runQuitting("<Space> b " + typeInto(1, "100") + typeInto(2, "60") + typeInto(3, "29.5") + typeInto(4, "300") +
                    typeInto(5, "8.5") + typeInto(6, "285") + "<Esc> b <Esc> <Esc> <Esc>");
    // The 100 gr point is not among the settings. The numbers have no needless digits: 60, not
    // 60.0 as on the card.
    EXPECT_EQ(fileOrNone("bow.cfg"),
              "draw_weight_lb 60\r\ndraw_length_in 29.5\r\nspeed_rating_fps 300\r\nstring_weight_gr 8.5\r\n"
              "measured_speed_fps 285\r\n");
    EXPECT_EQ(first.out.find("bow.cfg"), std::string::npos) << "a missing file says nothing: " << first.out;

    RunResult second = runQuitting("<Space> b <shot card> <Esc> <Esc> <Esc>");
    EXPECT_EQ(second.out.find("bow.cfg"), std::string::npos) << second.out;
    Image card = shot("card");
    ASSERT_TRUE(card.valid());
    // The point is back at the ideal 125.0 rather than the 100 typed before, while the five bow
    // values return in the card's own decimals.
    const char* const values[6] = {"125.0", "60.0", "29.50", "300.0", "8.5", "285.0"};
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(fieldMismatches(card, n, values[n - 1]), 0) << n;
    // With both a rating of 300 and a measured 285 given, the measured speed is the one used.
    EXPECT_EQ(textAt(card, "Arrow speed (measured)", 48, figureY(SPEED), H_LEFT, 0), 0);
    EXPECT_EQ(figureMismatches(card, SPEED, "285", "86.9"), 0);
}

// A new user's first card: the defaults, and nothing said of the file that
// is not there yet (the card as with a bow.cfg of the defaults, pixel for
// pixel); the file appears with the first value typed.
TEST_F(BowRun, MissingBowCfgGivesTheDefaultsAndNoMessage) {
    // <Tab> shows that moving about on the card does not count as typing a value: the file must
    // still be missing afterwards.
    RunResult r = runQuitting("<Space> b <shot card> <Tab> <shot moved> <Esc> <Esc> <Esc>");
    EXPECT_EQ(r.out, "");
    Image card = shot("card");
    ASSERT_TRUE(card.valid());
    EXPECT_EQ(fieldMismatches(card, 2, "50.0") + fieldMismatches(card, 3, "28.00"), 0);
    EXPECT_EQ(fileOrNone("bow.cfg"), "(none)") << "no file made without a value typed";
    writeFile(dir + "/bow.cfg", DEFAULT_BOW_CFG);
    runQuitting("<Space> b <shot withFile> <Esc> <Esc> <Esc>");
    EXPECT_EQ(countDifferent(card, shot("withFile")), 0);
    // The file written for the comparison has to go first, so that the next run again starts
    // without one and must create it.
    std::remove((dir + "/bow.cfg").c_str());
    runQuitting("<Space> b " + typeInto(3, "27") + "<Esc> <Esc> <Esc>");
    EXPECT_EQ(fileOrNone("bow.cfg"),
              "draw_weight_lb 50\r\ndraw_length_in 27\r\nspeed_rating_fps 0\r\nstring_weight_gr 0\r\n"
              "measured_speed_fps 0\r\n");
}

// Each line is read on its own: a bad one is named in a message on a line
// of its own below the card, the values of the good ones stand, and the file
// stays as it is until a value is typed, which keeps it whole beside as
// bow.cfg.bad and writes the good values with the typed one.
TEST_F(BowRun, DamagedBowCfgNamesTheBadLineAndStaysUntilAValueIsTyped) {
    struct Damaged {
        // A std::string rather than a char pointer, because one case contains a zero byte and its
        // contents must be written and compared in full length.
        std::string contents;
        const char* message;              // null: nothing to say
        const char* drawWeight = "50.0";  // as the card shows it
    };
    // The order matters at the end: the last case, 5000 sevens, is still on disk when the checks
    // after the loop type a value. In the zero-byte case the length 20 is given by hand, 16
    // characters, the zero and three more, and the literal is split so that \0 and the digit 0 do
    // not merge into one escape. In the "given twice" case the second value, 60, is not taken and
    // the card shows 50.0.
    const Damaged damaged[] = {
        {"", nullptr},
        {"garbage", "*** bow.cfg line 1: no such setting"},
        {"draw_weight_lb 60\r\n", nullptr, "60.0"},  // four values missing: their defaults
        {std::string(DEFAULT_BOW_CFG) + "draw_weight_lb 60\r\n", "*** bow.cfg line 6: given twice"},
        {std::string(DEFAULT_BOW_CFG) + "colour red\r\n", "*** bow.cfg line 6: no such setting"},
        {"draw_weight_lb nan\r\ndraw_length_in 28\r\nspeed_rating_fps 0\r\nstring_weight_gr 0\r\nmeasured_speed_fps "
         "0\r\n",
         "*** bow.cfg line 1: not a number"},
        {"draw_weight_lb inf\r\ndraw_length_in 28\r\nspeed_rating_fps 0\r\nstring_weight_gr 0\r\nmeasured_speed_fps "
         "0\r\n",
         "*** bow.cfg line 1: not a number"},
        {"draw_weight_lb 0\r\ndraw_length_in 28\r\nspeed_rating_fps 0\r\nstring_weight_gr 0\r\nmeasured_speed_fps "
         "0\r\n",
         "*** bow.cfg line 1: out of its range"},
        {"draw_weight_lb 50\r\ndraw_length_in -28\r\nspeed_rating_fps 0\r\nstring_weight_gr 0\r\nmeasured_speed_fps "
         "0\r\n",
         "*** bow.cfg line 2: out of its range"},
        {"draw_weight_lb 50\r\ndraw_length_in 28\r\nspeed_rating_fps 1e9\r\nstring_weight_gr 0\r\nmeasured_speed_fps "
         "0\r\n",
         "*** bow.cfg line 3: out of its range"},
        {"draw_weight_lb 50lb\r\ndraw_length_in 28\r\nspeed_rating_fps 0\r\nstring_weight_gr 0\r\nmeasured_speed_fps "
         "0\r\n",
         "*** bow.cfg line 1: not a number"},
        {"draw_weight_lb\r\ndraw_length_in 28\r\nspeed_rating_fps 0\r\nstring_weight_gr 0\r\nmeasured_speed_fps 0\r\n",
         "*** bow.cfg line 1: no value"},
        {std::string("draw_weight_lb 5\0"
                     "0\r\n",
                     20) +
             "draw_length_in 28\r\nspeed_rating_fps 0\r\nstring_weight_gr 0\r\n"
             "measured_speed_fps 0\r\n",
         "*** bow.cfg line 1: not text"},
        {std::string(5000, '7'), "*** bow.cfg line 1: too long"},
    };
    int index = 0;
    for (const Damaged& d : damaged) {
        // A failure names the case by its index, counted from 0 in the order of the array.
        SCOPED_TRACE(index++);
        writeFile(dir + "/bow.cfg", d.contents);
        RunResult r = runQuitting("<Space> b <shot card> <Esc> <Esc> <Esc>");
        Image card = shot("card");
        ASSERT_TRUE(card.valid());
        if (d.message) {
            // The whole output is compared, so a second message would fail as well. The newline in
            // front gives the message a line of its own.
            EXPECT_EQ(r.out, std::string("\n") + d.message + "\n");
            EXPECT_EQ(consoleTextMismatches(card, d.message, 0, MESSAGE_ROW, vga(1)), 0);
        } else {
            EXPECT_EQ(r.out, "");
        }
        // A setting whose line is bad shows its default: the rating given as 1e9 appears as 0.0. A
        // different draw weight is expected just for the case whose single good line says 60.
        const char* const values[6] = {"125.0", d.drawWeight, "28.00", "0.0", "0.0", "0.0"};
        for (int n = 1; n <= 6; ++n) EXPECT_EQ(fieldMismatches(card, n, values[n - 1]), 0) << n;
        EXPECT_EQ(readFile(dir + "/bow.cfg"), d.contents) << "left for the user to mend";
    }
    // A value typed writes a whole file: the good values and the typed one,
    // once the damaged file is kept beside.
    RunResult typed = runQuitting("<Space> b " + typeInto(3, "27") + "<Esc> <Esc> <Esc>");
    EXPECT_NE(typed.out.find("\n*** The damaged bow.cfg is kept as bow.cfg.bad"), std::string::npos) << typed.out;
    EXPECT_EQ(fileOrNone("bow.cfg.bad"), std::string(5000, '7'));
    EXPECT_EQ(fileOrNone("bow.cfg"),
              "draw_weight_lb 50\r\ndraw_length_in 27\r\nspeed_rating_fps 0\r\nstring_weight_gr 0\r\n"
              "measured_speed_fps 0\r\n");
    // A hand-written file with LF line ends, blanks and its lines in another order reads.
    writeFile(dir + "/bow.cfg",
              "\n  measured_speed_fps 0\nspeed_rating_fps 320.5  \ndraw_length_in 30\n"
              "string_weight_gr 0\ndraw_weight_lb 70\n\n");
    RunResult r = runQuitting("<Space> b <shot card> <Esc> <Esc> <Esc>");
    EXPECT_EQ(r.out.find("bow.cfg"), std::string::npos) << r.out;
    EXPECT_EQ(fieldMismatches(shot("card"), 4, "320.5"), 0);
}

// A folder of that name is a real failure: said on a line of its own below
// the card's text, never written over; what a typed value then says lands
// where the console's messages always do.
TEST_F(BowRun, ABowCfgThatCannotBeReadIsSaidAndNeverWrittenOver) {
    ::mkdir((dir + "/bow.cfg").c_str(), 0755);  // a folder of that name
    // The first shot is taken before the value is typed, as the two messages stand on different
    // rows: the opening one on row 28, the later one on row 1.
    RunResult r = runQuitting("<Space> b <shot opened> " + typeInto(2, "60") + "<shot card> <Esc> <Esc> <Esc>");
    // Each message begins with a newline, which gives the blank line between them. The second one
    // ends without a newline.
    EXPECT_EQ(r.out, std::string("\n") + UNREADABLE_MESSAGE + "\n\n*** Cannot read bow.cfg: the change is not kept")
        << r.out;
    Image card = shot("card");
    ASSERT_TRUE(card.valid());
    // The typed 60 still counts on the card for this run, even though it cannot be kept.
    EXPECT_EQ(fieldMismatches(card, 2, "60.0"), 0);
    EXPECT_EQ(consoleTextMismatches(shot("opened"), UNREADABLE_MESSAGE, 0, MESSAGE_ROW, vga(1)), 0);
    EXPECT_EQ(consoleTextMismatches(card, "*** Cannot read bow.cfg: the change is not kept", 0, 1, vga(1)), 0);
    struct stat info;
    ASSERT_EQ(::stat((dir + "/bow.cfg").c_str(), &info), 0);
    // The folder must still be a folder: neither replaced by a file nor removed to make room for
    // one.
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

// --- Bad values ---

struct BadValue {
    const char* what;
    std::string keys;  // on the main screen, then at the card
    const char* field;
    int fieldNumber;
    const char* fieldValue;  // shown in red
    const char* note;
    std::vector<int> dashes;  // figure rows that show a dash
};

// Each case spoils one value and checks four things: the red value with its note, dashes in just
// the rows that depend on it, a bow.cfg that still parses, and a printout with the same note.
// Where 330 is typed as the rating first, the speed rows would have figures but for the bad value.
TEST_F(BowRun, EveryBadValueShowsADashAndIsNotKept) {
    const std::vector<int> all = {TOTAL, FROM_FRONT, FROM_NOCK, FOC, AMO, PER_POUND, SPEED, ENERGY, MOMENTUM};
    const std::vector<int> speed = {SPEED, ENERGY, MOMENTUM};
    // The draw weight enters grains per pound and the speed, so those rows get dashes while weight
    // and balance stand. 99999999 appears as 100000000.0 because a typed value passes through
    // single precision, where that is the nearest number.
    const BadValue cases[] = {
        {"draw weight 0",
         "b" + typeInto(4, "330") + typeInto(2, "0"),
         "",
         2,
         "0.0",
         "Peak draw weight: above 0 to 300 lb; not kept in bow.cfg",
         {PER_POUND, SPEED, ENERGY, MOMENTUM}},
        {"negative draw weight",
         "b" + typeInto(2, "-50"),
         "",
         2,
         "-50.0",
         "Peak draw weight: above 0 to 300 lb; not kept in bow.cfg",
         {PER_POUND, SPEED, ENERGY, MOMENTUM}},
        {"huge draw weight",
         "b" + typeInto(2, "99999999"),
         "",
         2,
         "100000000.0",
         "Peak draw weight: above 0 to 300 lb; not kept in bow.cfg",
         {PER_POUND, SPEED, ENERGY, MOMENTUM}},
        {"negative draw length", "b" + typeInto(4, "330") + typeInto(3, "-28"), "", 3, "-28.00",
         "Draw length: above 0 to 40 in; not kept in bow.cfg", speed},
        {"negative rating", "b" + typeInto(4, "-330"), "", 4, "-330.0",
         "Speed rating (IBO/ATA): 0 to 500 ft/s; not kept in bow.cfg", speed},
        {"huge string weight", "b" + typeInto(4, "330") + typeInto(5, "99999999"), "", 5, "100000000.0",
         "Weight on the string: 0 to 500 gr; not kept in bow.cfg", speed},
        {"huge measured speed", "b" + typeInto(6, "5000"), "", 6, "5000.0",
         "Measured arrow speed: 0 to 1000 ft/s; not kept in bow.cfg", speed},
        {"negative point weight", "b" + typeInto(1, "-10"), "", 1, "-10.0", "Point weight: 0 to 5000 gr.", all},
        {"huge point weight", "b" + typeInto(1, "99999999"), "", 1, "100000000.0", "Point weight: 0 to 5000 gr.", all},
        // A lever arm of 0: 50 % wanted of a 28 in arrow balancing at 14 in,
        // a point of no length; the ideal point weight is infinite.
        {"lever arm of 0", "E50<Enter><Down>E14<Enter><Down>E28<Enter><Down><Down>E0<Enter><Down>E0<Enter> b", "", 1,
         "-", "No ideal point weight for this set-up: type a point weight.", all},
        {"weight without point 0", "<Down><Down><Down>E0<Enter> b", "", 1, "0.0",
         "The set-up on the main screen gives no figures: check its values.", all},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.what);
        // The first P opens the port panel and the second confirms it, here from page 2. The
        // printout lands in lpt1.out.
        RunResult r = runQuitting("<Space> " + c.keys + " <shot card> <PgDn> <shot table> P P <Esc> <Esc> <Esc>");
        Image card = shot("card");
        ASSERT_TRUE(card.valid());
        const bool pointCase = c.fieldNumber == 1;
        // In this case the fault lies in the main screen's set-up. The point weight of 0.0 is
        // itself within 0 to 5000 gr, so it stays white.
        const bool goodPoint = std::string(c.what) == "weight without point 0";
        EXPECT_EQ(fieldMismatches(card, c.fieldNumber, c.fieldValue, goodPoint ? 15 : 4), 0);
        EXPECT_GE(noteLine(card, c.note), 0) << c.note;
        for (int row : c.dashes) {
            // F.O.C., AMO and grains per pound have one unit, the other rows two, and a missing
            // figure shows a dash in both. The last comparison relies on SPEED, ENERGY and
            // MOMENTUM being the final entries of the enum.
            const bool twoUnits = row == TOTAL || row == FROM_FRONT || row == FROM_NOCK || row >= SPEED;
            EXPECT_EQ(figureMismatches(card, row, "-", twoUnits ? "-" : ""), 0) << row;
        }
        if (!pointCase) {
            // A bad bow value must not touch what depends on the arrow alone. The point cases are
            // left out, since there the total is a dash too.
            EXPECT_EQ(figureMismatches(card, TOTAL, "519.0", "33.63"), 0);
        }
        // Nothing but what a card can read back went to bow.cfg.
        std::string kept = fileOrNone("bow.cfg");
        BowSetup read;
        // No file is a good result too: a case that types just a bad value may leave none. If
        // there is one, the strict reader must accept the whole of it.
        if (kept != "(none)") {
            EXPECT_TRUE(parseBowConfig(kept, read)) << kept;
        }
        // The printout says the same in its words.
        std::string printed = fileOrNone("lpt1.out");
        EXPECT_NE(printed.find(std::string("  ") + c.note + "\r\n"), std::string::npos) << printed;
        // A plain substring search works because none of the printout's own words contains "nan"
        // or "inf". A new note with a word such as "information" would set it off.
        EXPECT_EQ(printed.find("nan"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("inf"), std::string::npos) << printed;
        // The cases share one folder. Printouts are added to the end of lpt1.out, and a kept
        // rating of 330 would carry over into the next case, so both files are removed.
        std::remove((dir + "/lpt1.out").c_str());
        std::remove((dir + "/bow.cfg").c_str());
    }
}

// An arrow of 28 in that balances at 14 in, with 50 % wanted, has no ideal point weight, yet the
// figures for a given point can still be formed. With 100 gr typed the total is 494.0, which is 25
// less than with the usual 125, and just the ideal stays a dash.
TEST_F(BowRun, ALeverArmOfZeroLeavesNoPlotPointButATypedPointHasFigures) {
    runQuitting(
        "<Space> E50<Enter><Down>E14<Enter><Down>E28<Enter><Down><Down>E0<Enter><Down>E0<Enter> b E100<Enter> "
        "<shot card> <PgDn> <shot table> <Esc> <Esc> <Esc>");
    Image card = shot("card");
    ASSERT_TRUE(card.valid());
    EXPECT_EQ(fieldMismatches(card, 1, "100.0"), 0);
    EXPECT_EQ(textAt(card, "ideal - gr", FIELD_HINT_X, fieldY(1), H_LEFT, 8), 0);
    EXPECT_EQ(figureMismatches(card, TOTAL, "494.0", "32.01"), 0);
    EXPECT_EQ(figureMismatches(card, FROM_FRONT, "11.166", "283.6"), 0);
    Image table = shot("table");
    EXPECT_EQ(textAt(table, "ideal - gr", LEGEND_TEXT_X, 276, H_LEFT, 13), 0);
    EXPECT_EQ(textAt(table, "chosen 100.0 gr", LEGEND_TEXT_X, 294, H_LEFT, 14), 0);
}

// Three <Down> reach the main screen's weight without point, which is set to 0. The stock points
// still list their own weight in the first column, and the rest of the row is dashes.
TEST_F(BowRun, ASetUpWithoutFiguresHasNoTableFiguresAndNoPlot) {
    runQuitting("<Space> <Down><Down><Down>E0<Enter> b <PgDn> <shot table> <Esc> <Esc> <Esc>");
    Image table = shot("table");
    ASSERT_TRUE(table.valid());
    EXPECT_EQ(textAt(table, "   75      -      -      -     -     -     -      -      -         -", TABLE_X,
                     tableRowY(0), H_LEFT, 0),
              0);
    EXPECT_EQ(textAt(table, "No row marked: the set-up gives no F.O.C. to compare.", TABLE_X, TABLE_NOTES_Y, H_LEFT, 0),
              0);
    EXPECT_EQ(textAt(table, "No plot: the set-up gives no F.O.C.", 260, 312, H_CENTRE, 15), 0);
}

TEST_F(BowRun, BelowFiveGrainsPerPoundIsRed) {
    // 469 gr on 90 lb is 5.21 and keeps the normal colour; on 95 lb it is 4.94 and turns red. The
    // pair holds the limit of 5 from both sides.
    runQuitting("<Space> b " + typeInto(1, "75") + typeInto(2, "90") +
                "<shot card> <PgDn> <shot table> <Esc> <Esc> <Esc>");
    Image card = shot("card");
    ASSERT_TRUE(card.valid());
    // 469 gr / 90 lb.
    EXPECT_EQ(figureMismatches(card, PER_POUND, "5.2"), 0);
    // The second run starts with the 90 lb kept by the first and types over it. The point weight
    // has to be typed again because it is not kept.
    runQuitting("<Space> b " + typeInto(1, "75") + typeInto(2, "95") +
                "<shot card> <PgDn> <shot table> <Esc> <Esc> <Esc>");
    card = shot("card");
    EXPECT_EQ(figureMismatches(card, PER_POUND, "4.9", "", 4), 0);
    EXPECT_GE(noteLine(card, "Below 5 grains per pound: lighter than most bow makers allow."), 0);
    Image table = shot("table");
    // 75 gr and 85 gr: 4.9 and 5.0 gr/lb; only the first is red.
    EXPECT_EQ(textAt(table, "   4.9", TABLE_X + 32 * 8, tableRowY(0), H_LEFT, 4), 0);
    EXPECT_EQ(textAt(table, "   5.0", TABLE_X + 32 * 8, tableRowY(1), H_LEFT, 0), 0);
}

// --- The printout ---

const char WORKED_PRINTOUT[] =
    "FLETCHWISE PLUS bow card\n"
    "*** Untitled ***\n"
    "\n"
    "The point and the bow\n"
    "  Point weight                 125.0 gr     ideal 125 gr\n"
    "  Peak draw weight              50.0 lb\n"
    "  Draw length                  28.00 in\n"
    "  Speed rating (IBO/ATA)       330.0 ft/s   0: none\n"
    "  Weight on the string           0.0 gr     peep, loop, silencers\n"
    "  Measured arrow speed           0.0 ft/s   0: use the estimate\n"
    "\n"
    "Figures for the 125.0 gr point\n"
    "  Total weight                     519.0 gr             33.63 g\n"
    "  Balance from the front end      11.025 in             280.0 mm\n"
    "  Balance from the nock end       16.425 in             417.2 mm\n"
    "  F.O.C. on the whole length         8.0 %\n"
    "  F.O.C. as AMO/ATA take it          9.8 %\n"
    "  Grains per pound                  10.4 gr/lb\n"
    "  Arrow speed (estimate)             220 ft/s            67.2 m/s\n"
    "  Kinetic energy                    56.0 ft-lb           75.8 J\n"
    "  Momentum                         0.507 slug-ft/s       2.26 kg m/s\n"
    "  Speed: estimated from the rating (a compound bow rule of thumb).\n"
    "\n"
    "Stock points: the wanted F.O.C. 8.0 %, the ideal point weight 125 gr\n"
    "  point    weight     F.O.C.   AMO gr/lb speed    energy      momentum\n"
    "     gr     gr      g      %     %        ft/s  ft-lb      J slug-ft/s\n"
    "     75  469.0  30.39    3.8   5.5   9.4   237   58.5   79.3     0.493\n"
    "     85  479.0  31.04    4.7   6.4   9.6   234   58.1   78.7     0.497\n"
    "    100  494.0  32.01    6.0   7.8   9.9   229   57.4   77.7     0.501\n"
    "  > 125  519.0  33.63    8.0   9.8  10.4   220   56.0   75.8     0.507\n"
    "    150  544.0  35.25    9.8  11.7  10.9   212   54.3   73.6     0.512\n"
    "    175  569.0  36.87   11.4  13.4  11.4   204   52.4   71.0     0.514\n"
    "    200  594.0  38.49   13.0  15.0  11.9   195   50.3   68.2     0.515\n"
    "    250  644.0  41.73   15.6  17.7  12.9   179   45.7   61.9     0.510\n"
    "    300  694.0  44.97   17.9  20.1  13.9   162   40.5   54.8     0.499\n"
    "  > the point nearest the wanted F.O.C. of 8.0 %\n"
    "  Speeds estimated from the rating (a compound bow rule of thumb).\n"
    "\n\n\n";

TEST_F(BowRun, PrintoutIsTheCardsTextToTheFilePortFromEitherPage) {
    const std::string rated = "<Space> b " + typeInto(4, "330");
    // The first P P prints from page 1 and the second from page 2. Each shot after printing must
    // equal the one before it, so the panels leave nothing behind and the reader stays on the same
    // page.
    runQuitting(rated +
                "<shot before> P <shot confirm> P <shot after> <PgDn> <shot page2> P P <shot after2> "
                "<Esc> <Esc> <Esc>");
    // The second printout is added after the first in the same file. Both must be identical,
    // whichever page P was pressed on, with CR LF in place of the LF of WORKED_PRINTOUT.
    EXPECT_EQ(fileOrNone("lpt1.out"), withCrLf(WORKED_PRINTOUT) + withCrLf(WORKED_PRINTOUT));
    Image confirm = shot("confirm");
    ASSERT_TRUE(confirm.valid());
    EXPECT_EQ(textAt(confirm, "About to print on port LPT1", 324, 165, H_CENTRE, 14), 0);
    EXPECT_EQ(textAt(confirm, "P", 235, 225, H_LEFT, 4), 0);
    EXPECT_EQ(statusMismatches(confirm, "Esc to abort..."), 0);
    EXPECT_EQ(countDifferent(shot("after"), shot("before")), 0) << "the card again";
    EXPECT_EQ(countDifferent(shot("after2"), shot("page2")), 0);
}

TEST_F(BowRun, PrintoutNamesTheSetUpAndMarksALightArrow) {
    // The name is given on the main screen before the card is opened. Its %s must reach the paper
    // as typed, which fails if the name is ever used as a format string.
    runQuitting("<Space> F S Hunting<Space>set<Space>%s <Enter> <Esc> b " + typeInto(1, "75") + typeInto(2, "95") +
                typeInto(6, "280") + "P P <Esc> <Esc> <Esc>");
    std::string printed = fileOrNone("lpt1.out");
    // rfind with position 0 can match only at the very start, so this checks the first lines and
    // not just that they occur somewhere.
    EXPECT_EQ(printed.rfind("FLETCHWISE PLUS bow card\r\nHunting set %s\r\n\r\n", 0), 0u) << printed;
    // 469 gr on 95 lb; red on the screen, "below 5" on paper.
    EXPECT_NE(printed.find("  Grains per pound                   4.9 gr/lb" + std::string(22, ' ') + "below 5\r\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("  Arrow speed (measured)             280 ft/s            85.3 m/s\r\n"), std::string::npos);
    // 75 gr is the chosen point, so its row carries the measured 280 ft/s unchanged. The words at
    // the end of the row stand in for the red of the screen.
    EXPECT_NE(printed.find("     75  469.0  30.39    3.8   5.5   4.9   280   81.7  110.7     0.583  below 5\r\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("  Speeds from the measured one: 1 ft/s less for every 3 gr more.\r\n"), std::string::npos);
}

TEST_F(BowRun, PrintoutGoesThroughThePortPanelsAndTheirErrors) {
    EnvList env;
    // With this status on each of the four ports, printing ends in the error panel whichever port
    // is chosen, and no port file may appear.
    for (int n = 1; n <= 4; ++n) env.push_back({"FLETCHWISE_LPT" + std::to_string(n) + "_STATUS", "0x08"});
    // <Space> on the error panel returns to the confirmation, S opens the choice of port, and 3
    // leads to the confirmation for LPT3. <Esc> there goes back to the card without printing.
    runQuitting(
        "<Space> b P <shot confirm> P <shot error> <Space> <shot again> S <shot ports> 3 <shot port3> <Esc> "
        "<shot card> <Esc> <Esc> <Esc>",
        env);
    EXPECT_EQ(fileOrNone("lpt1.out") + fileOrNone("lpt3.out"), "(none)(none)");
    Image error = shot("error");
    ASSERT_TRUE(error.valid());
    EXPECT_EQ(textAt(error, "I/O error on your printer port", 320, 194, H_CENTRE, 4), 0);
    EXPECT_EQ(countDifferent(shot("again"), shot("confirm")), 0);
    EXPECT_EQ(textAt(shot("ports"), "Select a port", 320, 165, H_CENTRE, 14), 0);
    EXPECT_EQ(textAt(shot("port3"), "About to print on port LPT3", 324, 165, H_CENTRE, 14), 0);
    // The chosen port is written as soon as it is picked, even though nothing was printed on it.
    EXPECT_EQ(fileOrNone("port.cfg"), "LPT3");
    Image card = shot("card");
    EXPECT_EQ(textAt(card, "BOW CARD", 319, HEADING_Y, H_CENTRE, 14), 0) << "Esc: the card again";

    // LPT3 ready now: the card goes there.
    runQuitting("<Space> b P P <Esc> <Esc> <Esc>", {{"FLETCHWISE_LPT3_STATUS", "0x90"}});
    EXPECT_EQ(fileOrNone("lpt3.out").rfind("FLETCHWISE PLUS bow card\r\n", 0), 0u);
    EXPECT_EQ(fileOrNone("lpt1.out"), "(none)");
}

using BowPrintQueue = PrintQueueFixture<ProgramRun>;

// The queue must receive the same bytes as the file port, which is why the same WORKED_PRINTOUT
// serves both tests.
TEST_F(BowPrintQueue, PrintoutIsOneTextJobOfTheFilePortsBytes) {
    EnvList env;
    // This prepares env for the run, so it has to come first. The wrapper stops the test here if
    // the queue could not be set up.
    ASSERT_NO_FATAL_FAILURE(printToDefaultQueue("raw", QUEUE_RAW, env));
    RunResult r = run("<Space> b " + typeInto(4, "330") + "P P <Esc> <Esc> <Esc>", env);
    EXPECT_EQ(r.status, 1) << r.err;
    std::vector<CapturedJob> jobs = waitForJobs(server, "raw", 1, 20000);
    // An ASSERT, because the lines below use jobs[0]. The server's log is added to a failure,
    // since the cause may lie there.
    ASSERT_EQ(jobs.size(), 1u) << privateCupsLog(server);
    EXPECT_EQ(jobs[0].document, withCrLf(WORKED_PRINTOUT));
    // The job title has the plain word Untitled, without the asterisks that surround it on the
    // card and on paper.
    EXPECT_EQ(jobs[0].attributes["title"], "FLETCHWISE PLUS bow card - Untitled");
    EXPECT_EQ(jobs[0].attributes["content-type"], "text/plain");
}

// --- In process: bow.cfg's text and the card's figure texts ---

TEST(BowConfigText, WritesTheFewestDigitsAndReadsThemBack) {
    BowSetup bow;
    bow.drawWeight = 62.5f;
    bow.drawLength = 28.75f;
    // The nearest float to 0.1 is about 0.10000000149. The text must still say 0.1, the shortest
    // number that reads back as the same float.
    bow.speedRating = 0.1f;  // not a binary fraction
    bow.stringWeight = 500;
    bow.measuredSpeed = 0;
    // The text has plain LF line ends; the CR LF seen in bow.cfg on disk is not part of what this
    // function returns.
    const std::string text = bowConfigText(bow);
    EXPECT_EQ(text,
              "draw_weight_lb 62.5\ndraw_length_in 28.75\nspeed_rating_fps 0.1\nstring_weight_gr 500\n"
              "measured_speed_fps 0\n");
    BowSetup read;
    ASSERT_TRUE(parseBowConfig(text, read));
    // The value read is compared as a float widened to double. A reader that kept 0.1 in double
    // precision would differ from 0.1f and fail here.
    for (int which = 0; which < BOW_VALUE_COUNT; ++which)
        EXPECT_EQ(bowValue(read, which), static_cast<double>(static_cast<float>(bowValue(bow, which)))) << which;
}

TEST(BowConfigText, RefusesWhatCouldNotBeReadBack) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (int which = 0; which < BOW_VALUE_COUNT; ++which) {
        // One value below the ranges, one above the largest of them (1000 ft/s), and two that are
        // not finite numbers. The card's ranges start at 0 or just above it.
        for (double bad : {nan, inf, -1.0, 1e6}) {
            BowSetup bow;
            bowValue(bow, which) = bad;
            // A single bad value empties the whole text, so a caller never gets a file with one
            // line left out. Each round starts from a fresh BowSetup, so the other four values are
            // good.
            EXPECT_EQ(bowConfigText(bow), "") << which << " " << bad;
        }
    }
    BowSetup zero;
    // Zero is a separate case because it depends on the setting: it is refused for the draw
    // weight, yet allowed for the speed rating, the string weight and the measured speed.
    zero.drawWeight = 0;
    EXPECT_EQ(bowConfigText(zero), "");
}

// parseBowConfig takes the whole text or nothing. Each of these texts lacks at least four of the
// five settings, so it returns false and the 61 stays, even where the text has a readable 60. The
// card is more lenient: it uses the good lines of a partial file.
TEST(BowConfigText, DamagedTextLeavesTheBowAlone) {
    BowSetup bow;
    bow.drawWeight = 61;
    for (const char* text :
         {"", "\n\n", "draw_weight_lb 60", "draw_weight_lb 60 70\n", "DRAW_WEIGHT_LB 60\n", "draw_weight_lb0x3C\n"}) {
        EXPECT_FALSE(parseBowConfig(text, bow)) << text;
        EXPECT_EQ(bow.drawWeight, 61) << text;
    }
}

TEST(CardText, FiguresAreADashWhereTheyCannotBeFormed) {
    struct Case {
        double value;
        // The width is the most characters a figure may take, not a width it is padded to: 519.0
        // in a width of 10 comes back as five characters.
        int decimals, width;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // 12345.678 becomes 12345.7, exactly the 7 characters allowed, while 123456.78 would need 8
    // and turns into a dash; 1e30 fails in the same way. A value that rounds to zero loses its
    // minus sign, so -0.04 gives 0.0, but -0.05 rounds to -0.1 and keeps it.
    const Case cases[] = {
        {519.0, 1, 10, "519.0"}, {nan, 1, 10, "-"},
        {-nan, 1, 10, "-"},      {inf, 1, 10, "-"},
        {-inf, 3, 10, "-"},      {1e30, 1, 10, "-"},
        {-0.04, 1, 10, "0.0"},   {-0.0, 3, 10, "0.000"},
        {-0.05, 1, 10, "-0.1"},  {12345.678, 1, 7, "12345.7"},
        {123456.78, 1, 7, "-"},
    };
    for (const Case& c : cases) EXPECT_EQ(cardFigure(c.value, c.decimals, c.width), c.text) << c.value;
}

}  // namespace
