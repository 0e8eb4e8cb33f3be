// The dozen screen end to end through the real binary: the worked examples
// checked at the figures' places, the grid's keys and clicks, Match, Sort
// and the sets' own commands, DOZENS.DTA kept between runs, damaged and
// unreadable, every bad value, and the printout's exact bytes to a file
// port; the texts it shows also in process.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "e2e.h"
#include "library/dozen_file.h"
#include "print_queue_run.h"
#include "private_cups.h"
#include "program_run.h"
#include "screen_checks.h"
#include "screens/dozen/dozen_text.h"

namespace {

// Where the screen puts its texts, in drawing-area coordinates.
constexpr int HEADING_Y = 16;
// The twelve rows shown run from y = 96 to 96 + 11 * 11 = 217, and the line about the other arrows
// stands at 230 below them.
constexpr int TABLE_X = 16, TABLE_TOP = 96, TABLE_STEP = 11;
constexpr int STATS_X = 16, STATS_TOP = 254;
// The tolerance takes two lines, at 318 and 328; the eight note lines that noteLine() looks
// through end at 412, above the menu.
constexpr int TOLERANCE_Y = 318, NOTES_X = 16, NOTES_TOP = 342;
constexpr int MENU_Y = 432;
constexpr int MESSAGE_ROW = 28;  // the console's row for the files' messages
const char STATUS[] = "Arrow keys     Tab     PgUp     PgDn     Esc to abort...";
const char MENU[] = "Edit  Match  Sort  Print  Set values  New set  Open set  Delete set  Esc";
// The keys alone, at the columns they have in MENU, drawn in red over the menu's text. Both
// strings are centred, so they must stay equally long: a blank lost from one shifts its letters.
// Set values has its key at the v, column 30 counted from 0.
const char MENU_MASK[] = "E     M      S     P          v       N        O         D           Esc";

// The set's cells: grid row, cell, x of their first character, width, y.
struct SetCellPlace {
    int row, cell, x, width, y;
    // True sets the text against the right end of the width: "12" in 8 characters from x = 552
    // starts at 552 + 8 * 6 = 600.
    bool right;
};
// The order is the index that setCellText() takes: name, arrows, spine test, tolerance, spread,
// distance. The panel's rows follow the same order but count from 1 in setValue().
const SetCellPlace SET_CELLS[] = {
    {0, 0, 64, 48, 32, false}, {0, 1, 552, 8, 32, true}, {1, 0, 112, 4, 44, false},
    {2, 0, 104, 8, 56, true},  {2, 1, 280, 8, 56, true}, {2, 2, 408, 8, 56, true},
};
// The arrows' table: each column's first character and width.
const int COLUMN_FROM[10] = {0, 4, 13, 22, 31, 41, 49, 56, 63, 70};
// Both arrays count characters from TABLE_X. The total starts at 41 and is 7 wide, so its last
// character is 47 and one blank parts it from F.O.C. at 49.
const int COLUMN_WIDTH[10] = {2, 8, 8, 8, 8, 7, 6, 6, 6, 6};
// Indexes the two arrays above. SHAFT to BALANCE are the cells that can be typed, TOTAL to WOOD
// the figures worked out, and rowMismatches() counts on that order for its colours.
enum { NUMBER, SHAFT, POINT, SPINE, BALANCE, TOTAL, FOC, ASTM, AMO, WOOD };

int rowY(int arrow) {
    // The remainder lets an arrow's index on the second page stand for its place there: index 17
    // gives 96 + 11 * 5 = 151. That holds for a table whose top row is 0 or 12, not for one moved
    // on by a single row.
    return TABLE_TOP + TABLE_STEP * (arrow % 12);
}

int textAt(const Image& image, const std::string& text, int x, int y, int colour) {
    // The result counts differences, so 0 means the text stands there in that colour, and the
    // tests can add several results into one check.
    return textMismatches(image, text, areaX(x), areaY(y), H_LEFT, V_CENTRE, vga(colour));
}

// A text right-aligned in a table column of arrow i (0-based, on its page).
int tableText(const Image& image, int arrow, int column, const std::string& text, int colour) {
    // "500.6" under the total: 41 + 7 - 5 = 43 characters in, so x = 16 + 8 * 43 = 360.
    const int x = TABLE_X + 8 * (COLUMN_FROM[column] + COLUMN_WIDTH[column] - static_cast<int>(text.size()));
    return textAt(image, text, x, rowY(arrow), colour);
}

// A whole row of the table: its typed values white, its figures yellow
// (the total in totalColour).
struct Row {
    const char *shaft = "", *point = "", *spine = "", *balance = "", *total = "", *foc = "", *astm = "", *amo = "",
               *wood = "";
};
// number is for sorted rows, where the arrow at a place need not be place + 1; 0 means that it is.
int rowMismatches(const Image& image, int arrow, const Row& row, int number = 0) {
    const char* const texts[] = {row.shaft, row.point, row.spine, row.balance, row.total,
                                 row.foc,   row.astm,  row.amo,   row.wood};
    int bad = tableText(image, arrow, NUMBER, std::to_string(number > 0 ? number : arrow + 1), 0);
    for (int c = SHAFT; c <= WOOD; ++c) {
        const std::string text = texts[c - 1];
        // An empty text is passed over, so a Row makes no claim about a cell it leaves out; a test
        // that needs to know more of that cell asks tableText().
        if (text.empty()) continue;
        const bool defaultPoint = c == POINT && text[0] == '(';
        // A point in brackets is the set-up's own, used because none was typed, and is grey (8);
        // what was typed is white (15), the figures yellow (14). A total in red is checked with
        // tableText() instead.
        const int colour = c <= BALANCE ? (defaultPoint ? 8 : 15) : 14;
        bad += tableText(image, arrow, c, text, colour);
    }
    return bad;
}

// A line of the columns' figures: its label black, the figures yellow.
int statsMismatches(const Image& image, int line, const std::string& label, const std::string& figures) {
    const int y = STATS_TOP + 10 * line;
    return textAt(image, label, STATS_X, y, 0) + textAt(image, figures, STATS_X + 8 * 14, y, 14);
}

int setCellText(const Image& image, int index, const std::string& text, int colour = 15) {
    const SetCellPlace& c = SET_CELLS[index];
    const int x = c.right ? c.x + 8 * (c.width - static_cast<int>(text.size())) : c.x;
    return textAt(image, text, x, c.y, colour);
}

// The marked cell of the table: its bar red just before its first
// character; its row counted from the set's first (topRow the first shown).
struct Marked {
    int row, cell;
    bool operator==(const Marked& other) const { return row == other.row && cell == other.cell; }
};
// gtest finds this by its argument's type and prints the cell in a failed comparison, where it
// would otherwise print bytes.
void PrintTo(const Marked& m, std::ostream* out) {
    *out << "(" << m.row << ", " << m.cell << ")";
}
Marked markedCell(const Image& image, int topRow = 0) {
    Marked found{-1, -1};
    int count = 0;
    // The bar is looked for one pixel left of a typed column's first character, x = 47 for the
    // shaft, where the column's own text does not reach.
    auto red = [&](int x, int y) { return image.at(areaX(x), areaY(y)) == vga(4); };
    for (int arrow = 0; arrow < 12; ++arrow)
        for (int cell = 0; cell < 4; ++cell)
            if (red(TABLE_X + 8 * COLUMN_FROM[SHAFT + cell] - 1, rowY(arrow))) found = {topRow + arrow, cell}, ++count;
    return count == 1 ? found : Marked{-count, -count};
}

int noteLine(const Image& image, const std::string& text) {
    for (int line = 0; line < 8; ++line)
        if (textAt(image, text, NOTES_X, NOTES_TOP + 10 * line, 4) == 0) return line;
    return -1;
}

std::string click(int x, int y) {
    // Scripts click at screen places, while the tests hold drawing-area ones.
    return "<click " + std::to_string(areaX(x)) + " " + std::to_string(areaY(y)) + ">";
}

// Keys that type a column from the marked cell down, as in a spreadsheet.
std::string column(const std::vector<std::string>& values) {
    std::string keys;
    // The first Enter opens the entry, the second takes the value and moves the marker down one
    // row. On the last row it stays, so after four values in a set of four the marker is on arrow
    // 4 and three <Up> lead back to arrow 1. A plain blank in a script parts keys; a typed one is
    // <Space>.
    for (const std::string& v : values) keys += "<Enter>" + v + "<Enter>";
    return keys + " ";
}

// One of the set's values typed in their panel (V): 1 the name, 2 the
// number of arrows, 4 the tolerance, 5 the spread, 6 the distance.
std::string setValue(int row, const std::string& text) {
    // V opens the panel on the name, so row 4 takes three <Down> to reach the tolerance. What is
    // typed replaces the old value, and Esc closes the panel so the next keys go to the table. Row
    // 3 is not for this function, since Enter changes the spine test and asks for nothing;
    // OTHER_TEST does that.
    std::string keys = "V ";
    for (int n = 1; n < row; ++n) keys += "<Down>";
    return keys + "<Enter>" + text + "<Enter> <Esc> ";
}
std::string arrowCount(const std::string& count) {
    return setValue(2, count);
}
// The set's spine test changed in their panel.
const std::string OTHER_TEST = "V <Down><Down><Enter> <Esc> ";

// The pairing's worked example: four shafts, then their points.
const std::string WORKED = arrowCount("4") + column({"400.2", "401.0", "399.5", "400.7"}) + "<Up><Up><Up><Tab>" +
                           column({"100.4", "99.6", "100.1", "99.9"});

struct DozenRun : ProgramRun {
    void measuredBow(int speed) {
        put("bow.cfg",
            "draw_weight_lb 50\ndraw_length_in 28\nspeed_rating_fps 0\nstring_weight_gr 0\n"
            "measured_speed_fps " +
                std::to_string(speed) + "\n");
    }
    // Reading through the parser makes a call a check that the file is whole as well. The parser
    // is given bare \n, so the \r are dropped first. On damage the sets come back empty, which is
    // why callers assert the size before they index.
    std::vector<DozenSet> keptSets() {
        std::vector<DozenSet> sets;
        std::string text = file("DOZENS.DTA"), error;
        std::string lf;
        for (char c : text)
            if (c != '\r') lf += c;
        EXPECT_TRUE(parseDozenFile(lf, sets, error)) << error;
        return sets;
    }
};

// --- The screen and its worked examples ---

TEST_F(DozenRun, DOpensTheScreenAndEscReturnsToTheMainScreenAsItWas) {
    RunResult r = runQuitting("<Space> <shot main> d <shot empty> <Esc> <shot back> D <shot again> <Esc> <Esc> <Esc>");
    EXPECT_EQ(r.out.find('\a'), std::string::npos) << "D opens the screen; no bell";
    Image empty = shot("empty");
    ASSERT_TRUE(empty.valid());
    EXPECT_EQ(textMismatches(empty, "Matching a dozen", areaX(319), areaY(HEADING_Y), H_CENTRE, V_CENTRE, vga(14)), 0);
    EXPECT_EQ(textMismatches(empty, STATUS, 319, 470, H_CENTRE, V_TOP, vga(4)), 0);
    EXPECT_EQ(textMismatches(empty, MENU_MASK, areaX(319), areaY(MENU_Y), H_CENTRE, V_CENTRE, vga(4)), 0);
    // Each red key letter is its word's own, drawn over that very letter.
    for (size_t i = 0; i < sizeof MENU_MASK - 1; ++i) {
        if (MENU_MASK[i] != ' ') {
            EXPECT_EQ(MENU_MASK[i], MENU[i]) << "column " << i;
        }
    }
    EXPECT_EQ(setCellText(empty, 0, "Untitled"), 0) << "a fresh set named as the untitled set-up";
    EXPECT_EQ(setCellText(empty, 1, "12"), 0);
    EXPECT_EQ(setCellText(empty, 2, "ASTM"), 0);
    EXPECT_EQ(setCellText(empty, 4, "2") + setCellText(empty, 5, "40"), 0);
    EXPECT_EQ(markedCell(empty), (Marked{0, 0})) << "the marker starts on the first arrow's shaft";
    for (int arrow = 0; arrow < 12; ++arrow)
        EXPECT_EQ(tableText(empty, arrow, NUMBER, std::to_string(arrow + 1), 0), 0);
    // Without totals the count is 0 and the rest are dashes; a mean of nothing is not shown as 0.
    EXPECT_EQ(statsMismatches(empty, 4, "Total, gr", "     0        -        -        -        -        -"), 0);
    EXPECT_EQ(textAt(empty, "Tolerance - gr", STATS_X, TOLERANCE_Y, 14), 0);
    EXPECT_EQ(textAt(empty, "none: no arrow has a total weight yet", STATS_X, TOLERANCE_Y + 10, 0), 0);
    EXPECT_EQ(countDifferent(shot("back"), shot("main")), 0) << "the main screen as before";
    EXPECT_EQ(countDifferent(shot("again"), empty), 0);
    EXPECT_EQ(fileOrNone("DOZENS.DTA"), "(none)") << "nothing typed, nothing written";
}

TEST_F(DozenRun, PairingTheWorkedExampleNarrowsTheSpreadAndMovesThePoints) {
    runQuitting("<Space> d " + WORKED +
                "<shot typed> M <shot match> N <shot kept> M Y <shot paired> <Esc> <Esc> <Esc>");
    Image typed = shot("typed");
    ASSERT_TRUE(typed.valid());
    EXPECT_EQ(setCellText(typed, 1, "4"), 0);
    const Row before[4] = {{"400.2", "100.4", "", "", "500.6"},
                           {"401.0", "99.6", "", "", "500.6"},
                           {"399.5", "100.1", "", "", "499.6"},
                           {"400.7", "99.9", "", "", "500.6"}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rowMismatches(typed, i, before[i]), 0) << i;
    // A set of four draws no fifth row, though the file holds 24 arrows for it.
    EXPECT_NE(tableText(typed, 4, NUMBER, "5", 0), 0) << "four rows only";
    EXPECT_EQ(markedCell(typed), (Marked{3, 1})) << "Enter took the last point and stayed on the last row";
    EXPECT_EQ(statsMismatches(typed, 0, "Shaft, gr", "     4   400.35   399.50   401.00     1.50    0.656"), 0);
    // The mean is 2001.4 / 4 = 500.35. The squares of 0.25, three times, and of 0.75 sum to 0.75,
    // and the root of 0.75 / 3 is 0.500, so the deviation divides by the count less one.
    EXPECT_EQ(statsMismatches(typed, 4, "Total, gr", "     4   500.35   499.60   500.60     1.00    0.500"), 0);

    Image match = shot("match");
    ASSERT_TRUE(match.valid());
    // The heaviest shaft takes the lightest point and so on down: 401.0 with 99.6, 400.7 with
    // 99.9, 400.2 with 100.1, 399.5 with 100.4. Arrows 2 and 4 keep their points, and 1 and 3
    // exchange theirs.
    const char* const pairs[4] = {
        "Arrow  2: shaft   401.0 + point of arrow  2    99.6 =   500.6 gr",
        "Arrow  4: shaft   400.7 + point of arrow  4    99.9 =   500.6 gr",
        "Arrow  1: shaft   400.2 + point of arrow  3   100.1 =   500.3 gr",
        "Arrow  3: shaft   399.5 + point of arrow  1   100.4 =   499.9 gr",
    };
    for (int k = 0; k < 4; ++k) EXPECT_EQ(textAt(match, pairs[k], 64, 54 + 10 * k, 0), 0) << k;
    EXPECT_EQ(textAt(match, "As now: totals 499.6 to 500.6 gr, spread 1.0 gr, s.d. 0.50 gr", 64, 100, 0), 0);
    EXPECT_EQ(textAt(match, "Paired: totals 499.9 to 500.6 gr, spread 0.7 gr, s.d. 0.33 gr", 64, 110, 14), 0);
    EXPECT_EQ(textAt(match, "Take this pairing? (Y/N)", 64, 126, 4), 0);
    EXPECT_EQ(countDifferent(shot("kept"), typed), 0) << "N leaves the points";

    Image paired = shot("paired");
    const Row after[4] = {{"400.2", "100.1", "", "", "500.3"},
                          {"401.0", "99.6", "", "", "500.6"},
                          {"399.5", "100.4", "", "", "499.9"},
                          {"400.7", "99.9", "", "", "500.6"}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rowMismatches(paired, i, after[i]), 0) << i;
    EXPECT_EQ(statsMismatches(paired, 4, "Total, gr", "     4   500.35   499.90   500.60     0.70    0.332"), 0);
    std::vector<DozenSet> sets = keptSets();
    ASSERT_EQ(sets.size(), 1u);
    const char* const points[4] = {"100.1", "99.6", "100.4", "99.9"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sets[0].rows[i].cells[DOZEN_POINT], points[i]) << "moved as typed";
}

TEST_F(DozenRun, SpineFormsFocAndTheToleranceAtTheirPlaces) {
    measuredBow(280);
    // Four arrows of 500 gr, one 501; the first spined and balanced.
    runQuitting("<Space> d " + arrowCount("5") + column({"400", "400", "400", "400", "401"}) + "<Up><Up><Up><Up><Tab>" +
                column({"100", "100", "100", "100", "100"}) + "<Up><Up><Up><Up><Tab><Enter>0.500<Enter>" +
                "<Up><Tab><Enter>11.022<Enter> <shot worked> " + OTHER_TEST + "<shot amo>" + setValue(4, "0.8") +
                "<shot typed> <Esc> <Esc> <Esc>");
    Image worked = shot("worked");
    ASSERT_TRUE(worked.valid());
    // The limits given for the balance, -0.875 to 27.450 in, are 28.325 in apart with the middle
    // at 13.2875: (13.2875 - 11.022) / 28.325 is 8.0 %. The ASTM deflection over 1.2115 is the AMO
    // one, 0.413, and 26 over that is 63.0 lb.
    EXPECT_EQ(rowMismatches(worked, 0, {"400", "100", "0.500", "11.022", "500.0", "8.0", "0.500", "0.413", "63.0"}), 0);
    EXPECT_EQ(rowMismatches(worked, 4, {"401", "100", "", "", "501.0"}), 0);
    // By the help text's formula, 2 m H v^2 / (g L^2) with the mean of 500.2 gr, 2 in as 1/6 ft,
    // 280 ft/s, 32.174 and 40 yd as 120 ft gives 28.2 gr, half of it to either side.
    EXPECT_EQ(textAt(worked, "Tolerance 28.2 gr: arrows within the mean +- 14.11 gr", STATS_X, TOLERANCE_Y, 14), 0);
    EXPECT_EQ(textAt(worked, "from a spread of 2 in at 40 yd at 280 ft/s (measured)", STATS_X, TOLERANCE_Y + 10, 0), 0);
    // One value has a spread of 0 but no deviation, since the count less one is 0; that shows as a
    // dash.
    EXPECT_EQ(statsMismatches(worked, 2, "Spine, in", "     1    0.500    0.500    0.500    0.000        -"), 0);
    EXPECT_EQ(statsMismatches(worked, 5, "F.O.C., %", "     1      8.0      8.0      8.0      0.0        -"), 0);

    Image amo = shot("amo");
    EXPECT_EQ(setCellText(amo, 2, "AMO", 15), 0) << "Enter changes the test";
    EXPECT_EQ(textAt(amo, "2 lb at the middle of a 26 in span", 184, 44, 8), 0);
    // The typed 0.500 stays and is now read as an AMO deflection: 0.500 * 1.2115 = 0.606 in ASTM,
    // 26 / 0.500 = 52.0 lb. Total and F.O.C. do not depend on the test.
    EXPECT_EQ(rowMismatches(amo, 0, {"400", "100", "0.500", "11.022", "500.0", "8.0", "0.606", "0.500", "52.0"}), 0);
    EXPECT_EQ(tableText(amo, 1, SPINE, "", 0) + textAt(amo, "in AMO", TABLE_X + 8 * 24, 82, 0), 0);

    // A typed tolerance of 0.8 gr: 501 lies 0.8 gr above the mean of 500.2.
    Image typed = shot("typed");
    EXPECT_EQ(setCellText(typed, 3, "0.8"), 0);
    EXPECT_EQ(textAt(typed, "Tolerance 0.8 gr: arrows within the mean +- 0.40 gr", STATS_X, TOLERANCE_Y, 14), 0);
    EXPECT_EQ(textAt(typed, "as typed", STATS_X, TOLERANCE_Y + 10, 0), 0);
    EXPECT_EQ(tableText(typed, 4, TOTAL, "501.0", 4), 0) << "outside: red";
    EXPECT_EQ(tableText(typed, 3, TOTAL, "500.0", 14), 0);
    // Column 47 is 14 for the label and 33 for the count, mean, lowest and highest before it: 6
    // characters and three times 9.
    EXPECT_EQ(textAt(typed, "     1.00", STATS_X + 8 * 47, STATS_TOP + 40, 4), 0) << "the spread in red";
    EXPECT_GE(noteLine(typed, "Totals in red lie outside the mean +- half the tolerance."), 0);
    EXPECT_GE(noteLine(typed, "The totals' spread of 1.00 gr exceeds the tolerance."), 0);
}

// --- The grid ---

TEST_F(DozenRun, MarkerKeysAndClicksMoveThroughTheTableAndItsRows) {
    // Steps follow on from one another in one run, so marked and topRow depend on those before;
    // one put in between moves the expectations after it and the shot numbers used below.
    struct Step {
        const char* keys;
        Marked marked;
        int topRow;  // the first row shown
    };
    const Step steps[] = {
        {"<Tab>", {0, 1}, 0},
        {"<Right>", {0, 2}, 0},
        {"<Shift-Tab>", {0, 1}, 0},
        {"<Left>", {0, 0}, 0},
        {"<Left>", {0, 3}, 0},  // round the row
        {"<Tab>", {1, 0}, 0},   // on to the next row
        {"<Up>", {0, 0}, 0},
        {"<Up>", {23, 0}, 12},  // from the first row to the last, the last twelve shown
        {"<Down>", {0, 0}, 0},
        {"<PgDn>", {12, 0}, 12},
        {"<PgUp>", {0, 0}, 0},
        {"<PgUp>", {0, 0}, 0},
        {"<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>", {11, 0}, 0},
        {"<Down>", {12, 0}, 1},  // past the rows shown: one row on
        {"<PgDn><PgDn>", {23, 0}, 12},
    };
    std::string script = "<Space> d " + arrowCount("24");
    int n = 0;
    for (const Step& step : steps) script += std::string(step.keys) + " <shot step" + std::to_string(n++) + "> ";
    // The last step leaves arrows 13 to 24 shown, so place 5 on the page is row 17 and place 0 is
    // row 12, counted from 0. The 4 pixels put the click inside the column's first character.
    script += click(TABLE_X + 8 * COLUMN_FROM[BALANCE] + 4, rowY(5)) + " <shot clicked> " +
              click(TABLE_X + 8 * COLUMN_FROM[POINT] + 4, rowY(0)) + " <shot clickedFirst> <Esc> <Esc> <Esc>";
    runQuitting(script);
    n = 0;
    for (const Step& step : steps) {
        const std::string name = "step" + std::to_string(n++);
        Image image = shot(name);
        ASSERT_TRUE(image.valid());
        EXPECT_EQ(markedCell(image, step.topRow), step.marked) << name << " " << step.keys;
        EXPECT_EQ(tableText(image, 0, NUMBER, std::to_string(step.topRow + 1), 0), 0)
            << name << ": the first row shown";
    }
    EXPECT_EQ(textAt(shot("step14"), "Arrows 13 to 24 of 24: PgUp and PgDn show the others", TABLE_X, 230, 8), 0);
    EXPECT_EQ(textAt(shot("step13"), "Arrows 2 to 13 of 24: PgUp and PgDn show the others", TABLE_X, 230, 8), 0);
    EXPECT_EQ(markedCell(shot("clicked"), 12), (Marked{17, 3})) << "a click marks the cell under it";
    EXPECT_EQ(markedCell(shot("clickedFirst"), 12), (Marked{12, 1}));
}

TEST_F(DozenRun, TheSetsValuesAreAListOfTheirOwn) {
    // The second click is at y = 144, which is 96 + 16 * 3, the fourth value. Enter there asks for
    // a tolerance, while on the test one row up it changes ASTM to AMO at once. Del does nothing
    // to the test, which must be one of the two, and empties the tolerance.
    runQuitting("<Space> d " + click(300, 44) + " <shot values> <Down> <shot arrows> " + click(100, 144) +
                " <shot clicked> <Enter> <shot ask> 1.5 <Enter> <shot typed> <Up> <Enter> <shot test> <Del> "
                "<shot kept> <Down> <Del> <shot cleared> <Esc> <shot back> <Esc> <Esc> <Esc>");
    Image values = shot("values");
    ASSERT_TRUE(values.valid());
    EXPECT_EQ(textMismatches(values, "The set's values", areaX(319), areaY(72), H_CENTRE, V_CENTRE, vga(14)), 0);
    const char* const labels[6] = {"Name", "Arrows", "Spine test", "Tolerance, gr", "Spread, in", "Distance, yd"};
    const char* const shown[6] = {"Untitled", "12", "ASTM", "", "2", "40"};
    for (int row = 0; row < 6; ++row) {
        const int y = 96 + 16 * row;
        EXPECT_EQ(textAt(values, labels[row], 56, y, 0), 0) << labels[row];
        if (shown[row][0] != '\0') {
            EXPECT_EQ(textAt(values, shown[row], 204, y, 15), 0) << labels[row];
        }
    }
    EXPECT_EQ(textAt(values, "rows, 1 to 24", 288, 112, 8), 0);
    auto markedValue = [](const Image& image) {
        // Gives the marked row from 1, 0 when there is none and -1 when there are several; the
        // marker's pixel at x = 53 lies left of the labels at 56.
        int found = 0;
        for (int row = 0; row < 6; ++row)
            if (image.at(areaX(53), areaY(96 + 16 * row)) == vga(4)) found = found == 0 ? row + 1 : -1;
        return found;
    };
    EXPECT_EQ(markedValue(values), 1) << "a click on the set's values opens them on the name";
    EXPECT_EQ(markedValue(shot("arrows")), 2);
    EXPECT_EQ(markedValue(shot("clicked")), 4);
    EXPECT_EQ(textMismatches(shot("ask"), "Tolerance, gr", areaX(320), areaY(210), H_CENTRE, V_CENTRE, vga(14)), 0);
    Image typed = shot("typed");
    EXPECT_EQ(textAt(typed, "1.5", 204, 144, 15), 0);
    EXPECT_EQ(setCellText(typed, 3, "1.5"), 0) << "shown at the top too";
    EXPECT_EQ(markedValue(typed), 4);
    EXPECT_EQ(textAt(shot("test"), "AMO", 204, 128, 15), 0) << "Enter changes the test";
    EXPECT_EQ(textAt(shot("kept"), "AMO", 204, 128, 15), 0) << "Del leaves the test";
    EXPECT_NE(textAt(shot("cleared"), "1.5", 204, 144, 15), 0) << "Del empties the tolerance";
    Image back = shot("back");
    EXPECT_EQ(markedCell(back), (Marked{0, 0})) << "the table's marker where it was";
    EXPECT_EQ(setCellText(back, 2, "AMO"), 0);
    std::vector<DozenSet> sets = keptSets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].test, SPINE_AMO);
    EXPECT_EQ(sets[0].tolerance, "");
}

TEST_F(DozenRun, EscInAnEntryKeepsTheValueAndDelEmptiesIt) {
    // Enter after 400 moves to arrow 2, hence the <Up> before E, which opens the entry as Enter
    // does. The 12 typed next is dropped by Esc, and Del then empties the cell without an entry.
    runQuitting(
        "<Space> d <Enter>400<Enter> <Up> E <shot ask> 12 <shot typing> <Esc> <shot kept> <Del> <shot cleared> "
        "<Esc> <Esc> <Esc>");
    Image ask = shot("ask");
    ASSERT_TRUE(ask.valid());
    EXPECT_EQ(textMismatches(ask, "Shaft weight of arrow 1, gr", areaX(320), areaY(366), H_CENTRE, V_CENTRE, vga(14)),
              0);
    EXPECT_EQ(textMismatches(ask, "Esc to abort...", 319, 470, H_CENTRE, V_TOP, vga(4)), 0);
    Image kept = shot("kept");
    // With no point typed the set-up's 125 gr counts, shown in brackets: 400 + 125 = 525.0.
    EXPECT_EQ(rowMismatches(kept, 0, {"400", "(125)", "", "", "525.0"}), 0) << "the set-up's ideal point";
    EXPECT_EQ(markedCell(kept), (Marked{0, 0}));
    Image cleared = shot("cleared");
    EXPECT_NE(tableText(cleared, 0, SHAFT, "400", 15), 0) << "Del emptied the shaft";
    EXPECT_NE(tableText(cleared, 0, TOTAL, "525.0", 14), 0);
    std::vector<DozenSet> sets = keptSets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].rows[0].cells[DOZEN_SHAFT], "");
}

// --- Sorting and the sets ---

TEST_F(DozenRun, SortMovesWholeRowsAndNumberOrderUndoesIt) {
    // Arrow 3 is passed over with <Down> and has no shaft. The totals with the 125 gr point are
    // 526, 524, none and 525.
    runQuitting("<Space> d " + arrowCount("4") + "<Enter>401<Enter><Enter>399<Enter><Down><Enter>400<Enter>" +
                "<Up><Up><Up><Tab><Tab>" + column({"0.52", "0.48", "0.50", "0.47"}) +
                " S <shot panel> T <shot total> S S <shot spine> S N "
                "<shot number> S <Esc> <shot escaped> <Esc> <Esc> <Esc>");
    Image panel = shot("panel");
    ASSERT_TRUE(panel.valid());
    EXPECT_EQ(textMismatches(panel, "Sort the rows by", areaX(319), areaY(162), H_CENTRE, V_CENTRE, vga(14)), 0);
    EXPECT_EQ(textAt(panel, "   total weight", 248, 194, 14) + textAt(panel, "T", 248, 194, 4), 0);
    struct Case {
        const char* shot;
        int numbers[4];
    };
    // By total, 524, 525 and 526 are arrows 2, 4 and 1, with arrow 3 last for want of one. By
    // spine, 0.47, 0.48, 0.50 and 0.52 are arrows 4, 2, 3 and 1. Esc leaves the order of the sort
    // before it.
    for (const Case& c : {Case{"total", {2, 4, 1, 3}}, Case{"spine", {4, 2, 3, 1}}, Case{"number", {1, 2, 3, 4}},
                          Case{"escaped", {1, 2, 3, 4}}}) {
        Image image = shot(c.shot);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(tableText(image, i, NUMBER, std::to_string(c.numbers[i]), 0), 0) << c.shot;
    }
    Image total = shot("total");
    EXPECT_EQ(rowMismatches(total, 0, {"399", "(125)", "0.48", "", "524.0", "", "0.480", "0.396", "65.6"}, 2), 0);
    EXPECT_EQ(rowMismatches(total, 3, {"", "", "0.50", "", "", "", "0.500", "0.413", "63.0"}, 3), 0);
}

TEST_F(DozenRun, NewOpenAndDeleteSetsEachKeptInTheFile) {
    // The set-up is named Hunting before the screen opens. The first set gets 400, N adds a second
    // with 500, renamed Target set; the list then opens on the set shown, so one <Up> reaches the
    // first, which D and Y remove.
    runQuitting("<Space> F S Hunting <Enter> <Esc> d <Enter>400<Enter> N <shot new> <Enter>500<Enter> " +
                setValue(1, "Target<Space>set") + "O <shot open> <Up> <Enter> <shot opened> " +
                "D <shot ask> Y <shot deleted> <Esc> <Esc> <Esc>");
    Image created = shot("new");
    ASSERT_TRUE(created.valid());
    EXPECT_EQ(setCellText(created, 0, "Hunting"), 0) << "named as the set-up";
    EXPECT_NE(tableText(created, 0, SHAFT, "400", 15), 0) << "empty";
    Image open = shot("open");
    EXPECT_EQ(textAt(open, "1  Hunting", 64, 54, 0), 0);
    EXPECT_EQ(textAt(open, "2  Target set", 64, 70, 0), 0);
    EXPECT_EQ(open.at(areaX(61), areaY(70)), vga(4)) << "the set shown marked";
    EXPECT_EQ(textMismatches(open, "Set 2 of 2: Enter opens it", areaX(319), areaY(384), H_CENTRE, V_CENTRE, vga(0)),
              0);
    Image opened = shot("opened");
    EXPECT_EQ(setCellText(opened, 0, "Hunting"), 0);
    EXPECT_EQ(tableText(opened, 0, SHAFT, "400", 15), 0);
    EXPECT_EQ(textMismatches(shot("ask"), "Delete this set? (Y/N)", areaX(319), areaY(212), H_CENTRE, V_CENTRE, vga(4)),
              0);
    Image deleted = shot("deleted");
    EXPECT_EQ(setCellText(deleted, 0, "Target set"), 0) << "the next set";
    EXPECT_EQ(tableText(deleted, 0, SHAFT, "500", 15), 0);
    std::vector<DozenSet> sets = keptSets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].name, "Target set");
    EXPECT_EQ(sets[0].rows[0].cells[DOZEN_SHAFT], "500");
}

// --- DOZENS.DTA ---

TEST_F(DozenRun, SetsAreKeptBetweenRunsExactlyAsTyped) {
    // WORKED ends on arrow 4's point, so three <Up> and two <Tab> reach the balance of arrow 1.
    runQuitting("<Space> d " + WORKED + "<Up><Up><Up><Tab><Tab><Enter>.5000<Enter> <Esc> <Esc> <Esc>");
    const std::string kept = file("DOZENS.DTA");
    // The empty spine shows as two commas together, and the zeros of .5000 are kept, as values
    // stay text from the entry to the file.
    EXPECT_NE(kept.find("arrow 1,400.2,100.4,,.5000\r\n"), std::string::npos) << kept;
    RunResult second = runQuitting("<Space> d <shot again> <Esc> <Esc> <Esc>");
    EXPECT_EQ(second.out.find("DOZENS"), std::string::npos) << second.out;
    Image again = shot("again");
    ASSERT_TRUE(again.valid());
    EXPECT_EQ(rowMismatches(again, 0, {"400.2", "100.4", "", ".5000", "500.6", "45.1"}), 0);
    EXPECT_EQ(rowMismatches(again, 3, {"400.7", "99.9", "", "", "500.6"}), 0);
    EXPECT_EQ(file("DOZENS.DTA"), kept) << "reading writes nothing";
}

TEST_F(DozenRun, ADamagedFileIsSaidShownEmptyAndKeptWholeBesideAtTheFirstChange) {
    const std::string damaged = "FLETCHWISE PLUS sets of arrows 1\r\nset Mine\r\narrows 12\r\narrow 1,400 gr,,,\r\n";
    put("DOZENS.DTA", damaged);
    RunResult looked = runQuitting("<Space> d <shot damaged> <Esc> <Esc> <Esc>");
    EXPECT_NE(looked.out.find("\n*** DOZENS.DTA line 4: a value is up to 8 digits, points and minus signs"),
              std::string::npos)
        << looked.out;
    EXPECT_NE(looked.out.find("\n*** Sets shown empty; the first change keeps the file as DOZENS.DTA.bad"),
              std::string::npos);
    Image image = shot("damaged");
    ASSERT_TRUE(image.valid());
    // On the message line below the menu, as the bow card's are: the heading
    // and the set's values stay readable.
    EXPECT_EQ(consoleTextMismatches(image, "*** Sets shown empty; the first change keeps the file as DOZENS.DTA.bad", 0,
                                    MESSAGE_ROW, vga(1)),
              0);
    EXPECT_EQ(textMismatches(image, "Matching a dozen", areaX(319), areaY(HEADING_Y), H_CENTRE, V_CENTRE, vga(14)), 0);
    EXPECT_EQ(setCellText(image, 0, "Untitled"), 0);
    EXPECT_EQ(markedCell(image), (Marked{0, 0})) << "shown empty";
    EXPECT_EQ(textAt(image, "Tolerance - gr", STATS_X, TOLERANCE_Y, 14), 0);
    EXPECT_EQ(file("DOZENS.DTA"), damaged) << "left untouched while nothing changes";
    EXPECT_EQ(fileOrNone("DOZENS.DTA.bad"), "(none)");

    RunResult changed = runQuitting("<Space> d <Enter>400<Enter> <shot kept> <Esc> <Esc> <Esc>");
    EXPECT_NE(changed.out.find("\n*** The damaged DOZENS.DTA is kept as DOZENS.DTA.bad"), std::string::npos)
        << changed.out;
    Image kept = shot("kept");
    EXPECT_EQ(
        consoleTextMismatches(kept, "*** The damaged DOZENS.DTA is kept as DOZENS.DTA.bad", 0, MESSAGE_ROW, vga(1)), 0);
    EXPECT_EQ(setCellText(kept, 0, "Untitled"), 0) << "the set's line clear of it";
    EXPECT_EQ(file("DOZENS.DTA.bad"), damaged) << "kept whole";
    std::vector<DozenSet> sets = keptSets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].rows[0].cells[DOZEN_SHAFT], "400");
}

TEST_F(DozenRun, AnUnreadableFileIsNeverWrittenOver) {
    ASSERT_EQ(::mkdir((dir + "/DOZENS.DTA").c_str(), 0755), 0);  // a folder of that name
    RunResult r = runQuitting("<Space> d <Enter>400<Enter> <shot typed> <Esc> <Esc> <Esc>");
    EXPECT_NE(r.out.find("\n*** Cannot read DOZENS.DTA: the sets are shown empty and not kept"), std::string::npos);
    EXPECT_NE(r.out.find("\n*** Cannot read DOZENS.DTA: the change is not kept"), std::string::npos) << r.out;
    EXPECT_EQ(tableText(shot("typed"), 0, SHAFT, "400", 15), 0) << "shown for the run all the same";
    struct stat info;
    ASSERT_EQ(::stat((dir + "/DOZENS.DTA").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

// --- Bad values ---

TEST_F(DozenRun, EveryBadValueIsRedWithADashAndTheFileStaysReadable) {
    // One case tests one bad value: column picks a cell of the table, and with -1 setCell picks
    // one of the set's. dashes are the figures that hang on the bad value.
    struct Case {
        const char* what;
        std::string keys;  // from the first arrow's shaft
        int column;        // the bad cell's table column, or -1 for a set cell
        int setCell;       // the bad set cell
        const char* shown;
        const char* note;
        std::vector<int> dashes;  // table columns of arrow 1 that show a dash
    };
    // The limits in the weights' notes leave out 0 and take in 5000, so 0 and 5001 both fail. A
    // bad balance costs the F.O.C. alone, a bad deflection the three spine forms, a bad weight the
    // total.
    const Case cases[] = {
        {"negative shaft", column({"-400"}), SHAFT, 0, "-400", "Arrow 1: shaft weight above 0 to 5000 gr.", {TOTAL}},
        {"zero shaft", column({"0"}), SHAFT, 0, "0", "Arrow 1: shaft weight above 0 to 5000 gr.", {TOTAL}},
        {"huge shaft",
         column({"99999999"}),
         SHAFT,
         0,
         "99999999",
         "Arrow 1: shaft weight above 0 to 5000 gr.",
         {TOTAL}},
        {"not a number", column({"1.2.3"}), SHAFT, 0, "1.2.3", "Arrow 1: shaft weight above 0 to 5000 gr.", {TOTAL}},
        {"zero point",
         column({"400"}) + "<Up><Tab>" + column({"0"}),
         POINT,
         0,
         "0",
         "Arrow 1: point weight above 0 to 5000 gr.",
         {TOTAL}},
        {"huge point",
         column({"400"}) + "<Up><Tab>" + column({"5001"}),
         POINT,
         0,
         "5001",
         "Arrow 1: point weight above 0 to 5000 gr.",
         {TOTAL}},
        {"deflection of 0",
         "<Tab><Tab>" + column({"0"}),
         SPINE,
         0,
         "0",
         "Arrow 1: spine deflection above 0 to 10 in.",
         {ASTM, AMO, WOOD}},
        {"balance behind the nock",
         "<Tab><Tab><Tab>" + column({"27.45"}),
         BALANCE,
         0,
         "27.45",
         "Arrow 1: balance inside the arrow, -0.875 to 27.450 in.",
         {FOC}},
        {"balance before the tip",
         "<Tab><Tab><Tab>" + column({"-1"}),
         BALANCE,
         0,
         "-1",
         "Arrow 1: balance inside the arrow, -0.875 to 27.450 in.",
         {FOC}},
        {"more than 24 arrows",
         arrowCount("25") + column({"400"}),
         -1,
         1,
         "25",
         "Arrows: a whole number from 1 to 24; no set figures until it is one.",
         {}},
        {"no arrows",
         arrowCount("0") + column({"400"}),
         -1,
         1,
         "0",
         "Arrows: a whole number from 1 to 24; no set figures until it is one.",
         {}},
        {"tolerance 0", setValue(4, "0"), -1, 3, "0", "Tolerance: above 0 to 1000 gr, or empty to work it out.", {}},
        {"spread 0", setValue(5, "0"), -1, 4, "0", "Spread: above 0 to 120 in.", {}},
        {"huge distance", setValue(6, "99999999"), -1, 5, "99999999", "Distance: above 0 to 200 yd.", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened again, the marker moved off the first arrow's cells.
        runQuitting("<Space> d " + c.keys + "<Esc> d <Down> <shot card> P P <Esc> <Esc> <Esc>");
        Image image = shot("card");
        ASSERT_TRUE(image.valid());
        if (c.column >= 0)
            EXPECT_EQ(tableText(image, 0, c.column, c.shown, 4), 0) << "red, as typed";
        else
            EXPECT_EQ(setCellText(image, c.setCell, c.shown, 4), 0) << "red, as typed";
        EXPECT_GE(noteLine(image, c.note), 0) << c.note;
        for (int column : c.dashes) EXPECT_EQ(tableText(image, 0, column, "-", 14), 0) << column;
        if (c.setCell == 1) {
            // No set figures, all 24 rows shown, the arrow's own total kept.
            EXPECT_EQ(statsMismatches(image, 4, "Total, gr", "     -        -        -        -        -        -"), 0);
            EXPECT_EQ(tableText(image, 0, TOTAL, "525.0", 14), 0);
            EXPECT_EQ(textAt(image, "Arrows 1 to 12 of 24: PgUp and PgDn show the others", TABLE_X, 230, 8), 0);
        }
        // Whatever was typed, the file reads back and keeps it as typed.
        std::vector<DozenSet> sets = keptSets();
        ASSERT_EQ(sets.size(), 1u);
        // The notes are printed two characters in, with \r\n, so the paper gives the same reason
        // as the screen.
        const std::string printed = fileOrNone("lpt1.out");
        EXPECT_NE(printed.find("  " + std::string(c.note) + "\r\n"), std::string::npos) << printed;
        // nan, inf and e+ are how C prints what is not a number, is infinite or is in exponent
        // form; a bad value has to end as a dash instead.
        for (const char* garbage : {"nan", "inf", "e+"}) EXPECT_EQ(printed.find(garbage), std::string::npos) << printed;
        // Without these removals the next case would open on this one's set instead of a fresh
        // one, and a printout left here could pass for its own.
        std::remove((dir + "/lpt1.out").c_str());
        std::remove((dir + "/DOZENS.DTA").c_str());
    }
}

// --- The printout ---

const char WORKED_PRINTOUT[] =
    "FLETCHWISE PLUS dozen\n"
    "Untitled\n"
    "Set-up: *** Untitled ***\n"
    "Spine test: ASTM, 1.94 lb at the middle of a 28 in span\n"
    "\n"
    "  No     Shaft    Point    Spine  Balance    Total F.O.C.   ASTM    AMO   Wood\n"
    "            gr       gr  in ASTM       in       gr      %     in     in     lb\n"
    "   1     400.2    100.4     .500   11.022    500.6    8.0  0.500  0.413   63.0\n"
    "   2     401.0     99.6                      500.6\n"
    "   3     399.5    100.1                      499.6                              outside\n"
    "   4     400.7     99.9                      500.6\n"
    "\n"
    "                 count     mean   lowest  highest   spread     s.d.\n"
    "  Shaft, gr          4   400.35   399.50   401.00     1.50    0.656\n"
    "  Point, gr          4   100.00    99.60   100.40     0.80    0.337\n"
    "  Spine, in          1    0.500    0.500    0.500    0.000        -\n"
    "  Balance, in        1   11.022   11.022   11.022    0.000        -\n"
    "  Total, gr          4   500.35   499.60   500.60     1.00    0.500  over\n"
    "  F.O.C., %          1      8.0      8.0      8.0      0.0        -\n"
    "\n"
    "  Tolerance 0.5 gr: arrows within the mean +- 0.25 gr\n"
    "  as typed\n"
    "  Totals in red lie outside the mean +- half the tolerance.\n"
    "  The totals' spread of 1.00 gr exceeds the tolerance.\n"
    "\n\n\n";

TEST_F(DozenRun, PrintoutIsTheSetsTextToTheFilePort) {
    // After WORKED the marker is on arrow 4's point; three <Up> and a <Tab> reach arrow 1's spine.
    // Since Enter moves down, an <Up> comes before the <Tab> to the balance. The first P opens the
    // panel and the second prints.
    runQuitting("<Space> d " + WORKED + "<Up><Up><Up><Tab><Enter>.500<Enter><Up><Tab><Enter>11.022<Enter>" +
                setValue(4, ".5") + "<shot before> P <shot confirm> P <shot after> <Esc> <Esc> <Esc>");
    // The mean is 500.35 and half the tolerance 0.25. Arrow 3 at 499.6 is 0.75 below and marked
    // outside; 500.6 lies right on the edge and counts as inside. The words outside and over stand
    // for the red of the screen.
    EXPECT_EQ(fileOrNone("lpt1.out"), withCrLf(WORKED_PRINTOUT));
    Image confirm = shot("confirm");
    ASSERT_TRUE(confirm.valid());
    EXPECT_EQ(
        textMismatches(confirm, "About to print on port LPT1", areaX(324), areaY(165), H_CENTRE, V_CENTRE, vga(14)), 0);
    EXPECT_EQ(countDifferent(shot("after"), shot("before")), 0) << "the screen again";
}

TEST_F(DozenRun, PrintoutGoesThroughThePortPanelsAndTheirErrors) {
    EnvList env;
    // The four ports get the same status, so printing fails whichever of them is chosen.
    for (int n = 1; n <= 4; ++n) env.push_back({"FLETCHWISE_LPT" + std::to_string(n) + "_STATUS", "0x08"});
    // Space leaves the error, S and 3 choose LPT3, which is kept in port.cfg, and Esc then leads
    // back to the dozen screen.
    runQuitting("<Space> d P P <shot error> <Space> S 3 <Esc> <shot screen> <Esc> <Esc> <Esc>", env);
    EXPECT_EQ(fileOrNone("lpt1.out") + fileOrNone("lpt3.out"), "(none)(none)");
    EXPECT_EQ(textMismatches(shot("error"), "I/O error on your printer port", areaX(320), areaY(194), H_CENTRE,
                             V_CENTRE, vga(4)),
              0);
    EXPECT_EQ(fileOrNone("port.cfg"), "LPT3");
    EXPECT_EQ(
        textMismatches(shot("screen"), "Matching a dozen", areaX(319), areaY(HEADING_Y), H_CENTRE, V_CENTRE, vga(14)),
        0);
}

using DozenPrintQueue = PrintQueueFixture<DozenRun>;

TEST_F(DozenPrintQueue, PrintoutIsOneTextJobOfTheFilePortsBytes) {
    EnvList env;
    // A failed ASSERT in a helper leaves just the helper; this wrapper ends the test as well,
    // before it prints with no queue to take the job.
    ASSERT_NO_FATAL_FAILURE(printToDefaultQueue("raw", QUEUE_RAW, env));
    const std::string keys = "<Space> d " + WORKED +
                             "<Up><Up><Up><Tab><Enter>.500<Enter><Up><Tab><Enter>11.022<Enter>" + setValue(4, ".5") +
                             "P P <Esc> <Esc> <Esc>";
    runQuitting(keys, env);
    // The job may reach the server after the program has ended, so the test waits for it up to a
    // limit instead of looking once.
    std::vector<CapturedJob> jobs = waitForJobs(server, "raw", 1, 20000);
    ASSERT_EQ(jobs.size(), 1u) << privateCupsLog(server);
    EXPECT_EQ(jobs[0].document, withCrLf(WORKED_PRINTOUT));
    EXPECT_EQ(jobs[0].attributes["title"], "FLETCHWISE PLUS dozen - Untitled");
    EXPECT_EQ(jobs[0].attributes["content-type"], "text/plain");
}

// --- In process: the texts ---

TEST(DozenText, LinesKeepTheirColumnsWhateverTheValues) {
    DozenSet set = newDozenSet("Texts");
    set.arrows = "24";
    set.rows[0].cells[DOZEN_SHAFT] = "5000";
    set.rows[0].cells[DOZEN_POINT] = "5000";
    set.rows[0].cells[DOZEN_SPINE] = ".0001";  // 26 / 0.0001 lb: too wide, a dash
    set.rows[1].cells[DOZEN_SHAFT] = "-12345.6";
    set.rows[23].cells[DOZEN_BALANCE] = "-0.8";
    // 125.0 is the point weight used where none is typed; it shows as (125) in the lines below.
    const DozenView view = makeDozenView(set, ArrowSetup{}, BowSetup{}, 125.0);
    // 5000 is the upper limit and still valid, so the widest total is 10000.0, seven characters in
    // a column of 7.
    EXPECT_EQ(dozenRowLine(view, 0), " 1      5000     5000    .0001           10000.0         0.000  0.000      -");
    // -12345.6 fills the column's 8 characters and, being below 0, gives no total.
    EXPECT_EQ(dozenRowLine(view, 1), " 2  -12345.6    (125)                          -");
    // The balance alone is enough for the F.O.C.: (13.2875 + 0.8) / 28.325 is 49.7 %. The point
    // from the set-up appears because the row is not empty.
    EXPECT_EQ(dozenRowLine(view, 23), "24              (125)              -0.8            49.7");
    EXPECT_EQ(dozenRowLine(view, 2), " 3") << "an empty row shows its number alone";
    for (int row = 0; row < 24; ++row) EXPECT_LE(dozenRowLine(view, row).size(), size_t(DOZEN_TABLE_WIDTH));
    for (const std::string& note : dozenNotes(view)) EXPECT_LE(note.size(), size_t(DOZEN_TABLE_WIDTH)) << note;
    // Many arrows with one fault are named in one short line.
    for (int i = 0; i < 24; ++i) set.rows[i].cells[DOZEN_SHAFT] = "0";
    const std::vector<std::string> notes = dozenNotes(makeDozenView(set, ArrowSetup{}, BowSetup{}, 125.0));
    ASSERT_FALSE(notes.empty());
    // Five arrows are named and 24 - 5 = 19 counted, which keeps the line short enough for the
    // table's width.
    EXPECT_EQ(notes[0], "Arrows 1, 2, 3, 4, 5 and 19 more: shaft weight above 0 to 5000 gr.");
}

}  // namespace

namespace {

// The help text names each formula the screen uses and where it comes from.
TEST(DozenHelp, TheSectionGivesTheFormulasAndTheirSources) {
    const std::string help = readFile(std::string(FLETCHWISE_SOURCE_DIR) + "/data/fws.hlp");
    const size_t section = help.find("\nMATCHING A DOZEN (key D)\n");
    ASSERT_NE(section, std::string::npos);
    // The search below is held to this section, up to the heading FILES; the same words elsewhere
    // in the help do not count. If that heading were gone, the text would run to the end of the
    // file.
    const std::string text = help.substr(section, help.find("\nFILES", section) - section);
    // The pieces are matched character by character, so wrapping a help line in the middle of one,
    // or a change of blanks, fails the test. 1.2115 is (1.94 / 2) (28 / 26)^3, the factor behind
    // the spine figures checked above.
    for (const char* needed :
         {"ASTM F2031", "1.94", "28 in span", "2 lb on a 26 in span", "(1.94 / 2) (28 / 26)^3", "1.2115",
          "26 / AMO deflection", "recommends no spine", "dW g L^2 / (2 m v^2)", "dW = 2 m H v^2 / (g L^2)", "32.174",
          "= 28.2 gr", "koniaris.com", "sqrt(sum (x - mean)^2 / (count - 1))", "+-0.5 gr", "DOZENS.DTA.bad"})
        EXPECT_NE(text.find(needed), std::string::npos) << needed;
}

}  // namespace
