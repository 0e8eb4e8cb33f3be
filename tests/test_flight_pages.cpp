// The bow card's pages 3 and 4 end to end through the real binary: the
// chronograph case's figures at their places on the screen (worked out by
// hand from the closed forms), the marks shot in and the eye-to-sight
// distance they imply, every bad value red with its figures as a dash or a
// word, the unit, the keys and clicks, both printouts' exact bytes to a
// file port, and the tape's picture in the printer's language to a file
// and through a private CUPS server to a PDF whose lines are measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/flight.h"
#include "e2e.h"
#include "pdf_page.h"
#include "print_queue_run.h"
#include "printer_decode.h"
#include "private_cups.h"
#include "program_run.h"
#include "settings/bow_config.h"

namespace {

// Where the pages put their texts, in drawing-area coordinates.
constexpr int HEADING_Y = 16, SUMMARY_Y = 40;
constexpr int FIELD_VALUE_RIGHT = 138, FIELD_LABEL_X = 194, FIELD_BAR_LEFT = 190, FIELD_BAR_RIGHT = 392;
constexpr int TABLE_X = 16, DRAG_Y = 154, TABLE_TOP = 190, TABLE_STEP = 10;
constexpr int FLIGHT_NOTES_TOP = 388;
constexpr int MARKS_X = 120, MARKS_SECOND_X = 296, MARKS_TOP = 124, EYE_Y = 236, TAPE_NOTES_TOP = 256;
constexpr int MARK_X = TABLE_X + 68 * 8;

int fieldY(int n) {
    return 54 + 11 * (n - 1);
}
int rowY(int row) {
    return TABLE_TOP + TABLE_STEP * row;
}
// The right edge of a table column that ends before character column c.
int columnRight(int c) {
    return TABLE_X + 8 * c;
}
constexpr int SPEED_END = 9, ENERGY_END = 21, TIME_END = 43, DROP_END = 50;

const char PAGE3_STATUS[] = "Up & Down arrow keys     PgUp     PgDn     Esc to abort...";
const char PAGE4_STATUS[] = "Up & Down arrow keys     PgUp     Esc to abort...";

// A field of the page, from the first: its value typed.
std::string typeInto(int field, const std::string& value) {
    std::string keys;
    for (int n = 1; n < field; ++n) keys += "<Down>";
    keys += "E" + value + "<Enter>";
    for (int n = 1; n < field; ++n) keys += "<Up>";
    return keys + " ";
}

// The chronograph case: a 382.6 gr arrow (282.6 gr without its 100 gr
// point) read at 277 ft/s 20 yd out and 255 ft/s at 40 yd; on page 3.
const std::string CHRONOGRAPH = "<Space> <Down><Down><Down> E 282.6 <Enter> b " + typeInto(1, "100") +
                                typeInto(6, "277") + "<PgDn> <PgDn> " + typeInto(2, "20") + typeInto(3, "255") +
                                typeInto(4, "40");

int textAt(const Image& image, const std::string& text, int x, int y, HJust h, int colour) {
    return textMismatches(image, text, areaX(x), areaY(y), h, V_CENTRE, vga(colour));
}

int statusMismatches(const Image& image, const char* status) {
    return textMismatches(image, status, 319, 470, H_CENTRE, V_TOP, vga(4));
}

// The note line (0..) that holds text in red, -1 for none.
int noteLine(const Image& image, const std::string& text, int x, int top) {
    for (int line = 0; line < 8; ++line)
        if (textAt(image, text, x, top + 10 * line, H_LEFT, 4) == 0) return line;
    return -1;
}

// The field whose label bar is red, 0 for none.
int markedField(const Image& image, int fields) {
    int marked = 0;
    for (int n = 1; n <= fields; ++n)
        if (image.at(areaX(FIELD_BAR_LEFT + 1), areaY(fieldY(n))) == vga(4) &&
            image.at(areaX(FIELD_BAR_RIGHT - 2), areaY(fieldY(n))) == vga(4))
            marked = marked == 0 ? n : -1;
    return marked;
}

// Marks at 20 and 60 yd for a sight `eyeToSight` inches from the eye on a
// millimetre scale, for the chronograph case's arrow: 10 + 25.4 d tan(a).
std::string marksFor(double eyeToSight, std::string& first) {
    const double k = std::log(277.0 / 255.0) / 60.0;
    const FlightConditions c{277.0 * std::exp(k * 60.0), k, GRAVITY_FPS2, 0.0, 10 * 5280.0 / 3600.0};
    const double eye = 3.5 / 12;
    const double t20 = std::tan(aimAt(c, 60, eye).angle), t60 = std::tan(aimAt(c, 180, eye).angle);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 10.0);
    first = text;
    std::snprintf(text, sizeof text, "%.2f", 10.0 + 25.4 * eyeToSight * (t60 - t20));
    return text;
}

// The chronograph case with marks at 20 and 60 yd for a sight 32 in from the
// eye, as both pages print it.
const char TAPE_PRINTOUT[] =
    "FLETCHWISE PLUS bow card: sight tape\n"
    "*** Untitled ***\n"
    "\n"
    "  The arrow: 382.6 gr at 277 ft/s (measured)\n"
    "  Eye above arrow                 3.50 in     peep or anchor\n"
    "  First mark shot at              20.0 yd     0: none\n"
    "  First mark                     10.00\n"
    "  Second mark shot at             60.0 yd     0: none\n"
    "  Second mark                    29.15\n"
    "  Marks per inch                 25.40        of the scale; 25.4: mm\n"
    "\n"
    "  The marks put the sight 32.0 in from the eye\n"
    "\n"
    "  Marks every 5 yd\n"
    "    10 yd     9.24*\n"
    "    15 yd     8.93*\n"
    "    20 yd    10.00\n"
    "    25 yd    11.67\n"
    "    30 yd    13.67\n"
    "    35 yd    15.89\n"
    "    40 yd    18.29\n"
    "    45 yd    20.82\n"
    "    50 yd    23.48\n"
    "    55 yd    26.26\n"
    "    60 yd    29.15\n"
    "    65 yd    32.15*\n"
    "    70 yd    35.25*\n"
    "    75 yd    38.47*\n"
    "    80 yd    41.79*\n"
    "    85 yd    45.23*\n"
    "    90 yd    48.79*\n"
    "    95 yd    52.46*\n"
    "   100 yd    56.26*\n"
    "  * outside the marks shot in: shoot it before you trust it.\n"
    "\n"
    "\n"
    "\n";

const char FLIGHT_PRINTOUT[] =
    "FLETCHWISE PLUS bow card: in flight\n"
    "*** Untitled ***\n"
    "\n"
    "  The arrow: 382.6 gr at 277 ft/s (measured)\n"
    "  Distances in                      yd        E: yards or metres\n"
    "  Measured speed taken at         20.0 yd     0: at the bow\n"
    "  Second chronograph speed       255.0 ft/s   0: none\n"
    "  Second speed taken at           40.0 yd\n"
    "  Shaft outside diameter         0.300 in\n"
    "  Drag coefficient                2.60        about 1.5 to 3\n"
    "  Altitude                           0 ft\n"
    "  Crosswind                       10.0 mph\n"
    "  Shot angle                       0.0 deg    up +, down -\n"
    "  Eye above arrow                 3.50 in     peep or anchor\n"
    "  First mark shot at              20.0 yd     0: none\n"
    "  First mark                     10.00\n"
    "  Second mark shot at             60.0 yd     0: none\n"
    "  Second mark                    29.15\n"
    "  Marks per inch                 25.40        of the scale; 25.4: mm\n"
    "\n"
    "  Drag from two speeds: k = 0.001379 per ft, 300.9 ft/s at the bow\n"
    "\n"
    "     dist   speed  energy  momentum   time    drop   drift     mark\n"
    "             ft/s   ft-lb slug-ft/s      s      in      in\n"
    "    10 yd   288.7    70.8     0.490  0.102     2.0     0.4     9.24*\n"
    "    20 yd   276.9    65.2     0.470  0.208     8.1     1.5    10.00\n"
    "    30 yd   265.7    60.0     0.451  0.319    18.8     3.4    13.67\n"
    "    40 yd   254.9    55.2     0.433  0.434    34.4     6.2    18.29\n"
    "    50 yd   244.6    50.8     0.415  0.554    55.3     9.8    23.48\n"
    "    60 yd   234.7    46.8     0.398  0.680    82.1    14.2    29.15\n"
    "    70 yd   225.2    43.1     0.382  0.811   115.2    19.7    35.25*\n"
    "    80 yd   216.2    39.7     0.367  0.947   155.1    26.1    41.79*\n"
    "    90 yd   207.5    36.6     0.352  1.090   202.5    33.5    48.79*\n"
    "   100 yd   199.2    33.7     0.338  1.239   258.1    42.0    56.26*\n"
    "\n"
    "  In metric units\n"
    "     dist   speed  energy  momentum   time    drop   drift\n"
    "              m/s       J    kg m/s      s      cm      cm\n"
    "    10 yd    88.0    96.0      2.18  0.102     5.0     0.9\n"
    "    20 yd    84.4    88.3      2.09  0.208    20.6     3.8\n"
    "    30 yd    81.0    81.3      2.01  0.319    47.7     8.7\n"
    "    40 yd    77.7    74.9      1.93  0.434    87.4    15.6\n"
    "    50 yd    74.6    68.9      1.85  0.554   140.6    24.8\n"
    "    60 yd    71.5    63.4      1.77  0.680   208.6    36.2\n"
    "    70 yd    68.7    58.4      1.70  0.811   292.6    50.0\n"
    "    80 yd    65.9    53.8      1.63  0.947   394.0    66.3\n"
    "    90 yd    63.2    49.6      1.57  1.090   514.4    85.1\n"
    "   100 yd    60.7    45.7      1.50  1.239   655.5   106.7\n"
    "  * outside the marks shot in: shoot it before you trust it.\n"
    "\n"
    "\n"
    "\n";

// Page 4 of the chronograph case with those marks, its first field marked.
const std::string MARKED =
    CHRONOGRAPH + "<PgDn> " + typeInto(2, "20") + typeInto(3, "10") + typeInto(4, "60") + typeInto(5, "29.15");
// The marks shot in lie (29.15 - 10) / 25.4 in apart on the printed tape.
constexpr double SHOT_IN_APART = (29.15 - 10.0) / 25.4;

using FlightRun = ProgramRun;

// The help text gives each constant the flight pages act on its source or
// the reasoning for it: the constants of the model, the drag coefficients'
// papers, the eye-to-sight bounds and the cut-offs that decide "out of reach".
TEST(FlightHelp, EveryConstantHasItsSourceOrItsReason) {
    const std::string help = readFile(std::string(FLETCHWISE_SOURCE_DIR) + "/data/fws.hlp");
    const size_t section = help.find("The arrow in flight (pages 3 and 4)");
    ASSERT_NE(section, std::string::npos);
    const std::string text = help.substr(section, help.find("\nCOMPARE\n", section) - section);
    for (const char* needed : {"32.174 ft/s^2, standard gravity", "ISA standard", "2.25577e-5", "64.79891 mg", "Ortiz",
                               "Miyazaki", "Mukaiyama", "outside 18 to 42 in", "a draw length behind the bow's grip",
                               "18 in, a youth", "10 in ahead", "1000 ft below that line", "sqrt(2 x 1000 / g)",
                               "after 30 s", "2 v sin 45 / g", "19.8 s", "1 ft below the eye's line"})
        EXPECT_NE(text.find(needed), std::string::npos) << needed;
}

}  // namespace

// --- The pages ---

TEST_F(FlightRun, InFlightShowsTheChronographCase) {
    runQuitting(CHRONOGRAPH + "<shot flight> <Esc> <Esc> <Esc>");
    Image page = shot("flight");
    ASSERT_TRUE(page.valid());
    EXPECT_EQ(textAt(page, "BOW CARD: IN FLIGHT", 319, HEADING_Y, H_CENTRE, 14), 0);
    EXPECT_EQ(statusMismatches(page, PAGE3_STATUS), 0);
    EXPECT_EQ(textAt(page, "The arrow: 382.6 gr at 277 ft/s (measured)", 319, SUMMARY_Y, H_CENTRE, 0), 0);
    EXPECT_EQ(textAt(page, "20.0", FIELD_VALUE_RIGHT, fieldY(2), H_RIGHT, 15), 0);
    EXPECT_EQ(textAt(page, "255.0", FIELD_VALUE_RIGHT, fieldY(3), H_RIGHT, 15), 0);
    EXPECT_EQ(textAt(page, "Second speed taken at", FIELD_LABEL_X, fieldY(4), H_LEFT, 0), 0);
    // k = ln(277 / 255) / 60 ft and v0 = 277 e^(60 k).
    EXPECT_EQ(
        textAt(page, "Drag from two speeds: k = 0.001379 per ft, 300.9 ft/s at the bow", TABLE_X, DRAG_Y, H_LEFT, 0),
        0);
    // The readings come back where they were taken, 266 ft/s was read at
    // 30 yd, and 382.6 gr at 277 ft/s is 65.2 ft-lb.
    EXPECT_EQ(textAt(page, "277", columnRight(SPEED_END), rowY(1), H_RIGHT, 0), 0);
    EXPECT_EQ(textAt(page, "266", columnRight(SPEED_END), rowY(2), H_RIGHT, 0), 0);
    EXPECT_EQ(textAt(page, "255", columnRight(SPEED_END), rowY(3), H_RIGHT, 0), 0);
    EXPECT_EQ(textAt(page, "65.2", columnRight(ENERGY_END), rowY(1), H_RIGHT, 0), 0);
    // The time of the shot aimed at 90 ft, 0.3186 s: a little over the
    // flat shot's (e^(kx) - 1) / (k v0) = 0.3185 s, as its path arcs over
    // the line. The flat-fire drop at 120 ft.
    EXPECT_EQ(textAt(page, "0.319", columnRight(TIME_END), rowY(2), H_RIGHT, 0), 0);
    EXPECT_EQ(textAt(page, "34.4", columnRight(DROP_END), rowY(3), H_RIGHT, 0), 0);
    EXPECT_EQ(textAt(page, "100", columnRight(4), rowY(9), H_RIGHT, 0), 0);
    // No marks yet: a dash in the mark column.
    EXPECT_EQ(textAt(page, "      -", MARK_X, rowY(3), H_LEFT, 1), 0);
}

TEST_F(FlightRun, SightTapeShowsTheMarksShotInAndTheDistanceTheyImply) {
    std::string first;
    const std::string second = marksFor(32.0, first);
    runQuitting(CHRONOGRAPH + "<PgDn> " + typeInto(2, "20") + typeInto(3, first) + typeInto(4, "60") +
                typeInto(5, second) + "<shot tape> <PgUp> <shot flight> <Esc> <Esc> <Esc>");
    Image tape = shot("tape");
    ASSERT_TRUE(tape.valid());
    EXPECT_EQ(textAt(tape, "BOW CARD: SIGHT TAPE", 319, HEADING_Y, H_CENTRE, 14), 0);
    EXPECT_EQ(statusMismatches(tape, PAGE4_STATUS), 0);
    // The marks shot in come back exactly, in their columns of the list.
    EXPECT_EQ(textAt(tape, "  20 yd    10.00", MARKS_X, MARKS_TOP + 20, H_LEFT, 0), 0);
    EXPECT_EQ(
        textAt(tape, "  60 yd" + std::string(9 - second.size(), ' ') + second, MARKS_SECOND_X, MARKS_TOP, H_LEFT, 0),
        0);
    EXPECT_EQ(textAt(tape, "The marks put the sight 32.0 in from the eye", MARKS_X, EYE_Y, H_LEFT, 0), 0);
    // Those outside them are told apart, in grey with a star; their note.
    EXPECT_EQ(textAt(tape, "  10 yd", MARKS_X, MARKS_TOP, H_LEFT, 8), 0);
    EXPECT_GE(noteLine(tape, "* outside the marks shot in: shoot it before you trust it.", MARKS_X, TAPE_NOTES_TOP), 0);
    // Page 3's mark column: the 20 yd mark as typed.
    Image flight = shot("flight");
    EXPECT_EQ(textAt(flight, "  10.00 ", MARK_X, rowY(1), H_LEFT, 1), 0);
}

TEST_F(FlightRun, EveryBadValueIsRedWithItsFiguresADashOrAWord) {
    struct Case {
        const char* what;
        std::string keys;  // from page 3, its field 1 marked
        int page;          // the page shot
        int field;         // the field shown red; 0 for none
        const char* value;
        const char* note;  // a note of the page, in red; null for none
        bool figures;      // the 40 yd row's speed is a figure
    };
    const Case cases[] = {
        {"shot angle beyond 60 degrees", typeInto(9, "61"), 3, 9, "61.0", "Shot angle: -60 to 60 deg.", false},
        {"a crosswind past 60 mph", typeInto(8, "75"), 3, 8, "75.0", "Crosswind: 0 to 60 mph.", false},
        {"altitude above the troposphere", typeInto(3, "0") + typeInto(7, "40000"), 3, 7, "40000",
         "Altitude: -2000 to 36000 ft.", false},
        // Measured drag does not take the air from the altitude.
        {"altitude beside a measured drag", typeInto(7, "40000"), 3, 7, "40000", "Altitude: -2000 to 36000 ft.", true},
        {"no drag coefficient", typeInto(3, "0") + typeInto(6, "0"), 3, 6, "0.00", "Drag coefficient: above 0 to 10.",
         false},
        {"no shaft", typeInto(3, "0") + typeInto(5, "0"), 3, 5, "0.000", "Shaft outside diameter: above 0 to 1 in.",
         false},
        {"an odd drag coefficient warns", typeInto(3, "0") + typeInto(6, "5"), 3, 0, "",
         "Drag coefficient outside 1 to 4: fletched arrows give about 1.5 to 3.", true},
        {"a second speed no slower", typeInto(3, "280"), 3, 0, "",
         "Second speed refused: it must be slower than the first.", false},
        {"a second speed nearer the bow", typeInto(4, "10"), 3, 0, "",
         "Second speed refused: it must be taken farther from the bow.", false},
        {"eye height beyond a hand", "<PgDn> " + typeInto(1, "13"), 4, 1, "13.00", "Eye above arrow: 0 to 12 in.",
         true},
        {"no scale", "<PgDn> " + typeInto(6, "0"), 4, 6, "0.00", "Marks per inch: above 0 to 1000.", true},
        {"both marks at one distance", "<PgDn> " + typeInto(2, "30") + typeInto(4, "30"), 4, 0, "",
         "The two marks must be shot at two distances.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case from the defaults, not the values the last one kept.
        std::remove((dir + "/bow.cfg").c_str());
        runQuitting(CHRONOGRAPH + c.keys + "<shot page> <Esc> <Esc> <Esc>");
        Image page = shot("page");
        ASSERT_TRUE(page.valid());
        if (c.field != 0) {
            EXPECT_EQ(textAt(page, c.value, FIELD_VALUE_RIGHT, fieldY(c.field), H_RIGHT, 4), 0);
        }
        if (c.page == 3) {
            EXPECT_GE(noteLine(page, c.note, TABLE_X, FLIGHT_NOTES_TOP), 0);
            const bool dash = textAt(page, "-", columnRight(SPEED_END), rowY(3), H_RIGHT, 0) == 0;
            EXPECT_EQ(dash, !c.figures);
        } else {
            EXPECT_GE(noteLine(page, c.note, MARKS_X, TAPE_NOTES_TOP), 0);
            // No fit: every mark of the list a dash.
            EXPECT_EQ(textAt(page, "  40 yd        -", MARKS_X, MARKS_TOP + 60, H_LEFT, 0), 0);
        }
    }
}

TEST_F(FlightRun, DistancesBeyondReachSayItInWords) {
    // 90 ft/s measured at the bow: the far rows lie beyond any launch up to
    // 45 degrees.
    runQuitting("<Space> b " + typeInto(6, "90") + "<PgDn> <PgDn> <shot flight> <PgDn> <shot tape> <Esc> <Esc> <Esc>");
    Image flight = shot("flight");
    ASSERT_TRUE(flight.valid());
    EXPECT_EQ(textAt(flight, " 100  out of reach", TABLE_X, rowY(9), H_LEFT, 0), 0);
    EXPECT_NE(textAt(flight, "  10  out of reach", TABLE_X, rowY(0), H_LEFT, 0), 0);
    EXPECT_GE(
        noteLine(flight, "Out of reach: no launch up to 45 degrees gets the arrow there.", TABLE_X, FLIGHT_NOTES_TOP),
        0);
    EXPECT_EQ(textAt(shot("tape"), "  95 yd  out of reach", MARKS_SECOND_X, MARKS_TOP + 70, H_LEFT, 0), 0);
}

// Page 4 says what it shows: the list's two columns apart when a mark in
// the first is out of reach, why the strip is empty when the tape cannot
// be drawn, a marks per inch as it reads back; page 3, when the unit
// changes, that the numbers typed stay as they are.
TEST_F(FlightRun, ThePagesSayWhatTheyShow) {
    // 60 ft/s at the bow: nothing reaches 40 yd, nor anything in the second column.
    runQuitting("<Space> b " + typeInto(6, "60") + "<PgDn> <PgDn> <PgDn> <shot short> <Esc> <Esc> <Esc>");
    Image short_ = shot("short");
    ASSERT_TRUE(short_.valid());
    EXPECT_EQ(textAt(short_, "  50 yd  out of reach", MARKS_X, MARKS_TOP + 80, H_LEFT, 0), 0);
    EXPECT_EQ(textAt(short_, "  60 yd  out of reach", MARKS_SECOND_X, MARKS_TOP, H_LEFT, 0), 0);
    // A blank between the columns on every row.
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(countNot(short_, areaX(MARKS_X + 21 * 8), areaY(MARKS_TOP + 10 * row - 4), areaX(MARKS_SECOND_X - 1),
                           areaY(MARKS_TOP + 10 * row + 3), vga(7)),
                  0)
            << row;

    // Two marks 30 apart at 0.01 marks an inch: thousands of inches of tape.
    const std::string marks = "<Space> b " + typeInto(6, "250") + "<PgDn> <PgDn> <PgDn> " + typeInto(2, "18") +
                              typeInto(3, "10") + typeInto(4, "50") + typeInto(5, "40");
    runQuitting(marks + typeInto(6, "0.01") + "<shot long> " + typeInto(6, "0.001") + "<shot fine> <Esc> <Esc> <Esc>");
    EXPECT_GE(
        noteLine(shot("long"), "The tape is longer than a page: check the marks per inch.", MARKS_X, TAPE_NOTES_TOP),
        0);
    Image fine = shot("fine");
    EXPECT_EQ(textAt(fine, "0.001", FIELD_VALUE_RIGHT, fieldY(6), H_RIGHT, 15), 0) << "not 0.00";

    runQuitting("<Space> b <PgDn> <PgDn> E <shot metres> <PgUp> <PgDn> <shot again> E <shot yards> <Esc> <Esc> <Esc>");
    EXPECT_EQ(noteLine(shot("metres"), "Distances now in m: the numbers typed stay as they are (40 yd is 40 m).",
                       TABLE_X, FLIGHT_NOTES_TOP),
              0);
    EXPECT_EQ(noteLine(shot("again"), "Distances now in m: the numbers typed stay as they are (40 yd is 40 m).",
                       TABLE_X, FLIGHT_NOTES_TOP),
              -1)
        << "said once";
    EXPECT_EQ(noteLine(shot("yards"), "Distances now in yd: the numbers typed stay as they are (40 m is 40 yd).",
                       TABLE_X, FLIGHT_NOTES_TOP),
              0);
}

// The rows of the table under each "dist" heading of a printout, in order,
// each split at its spaces: the distance, its unit, then the figures.
using PrintedRow = std::vector<std::string>;
std::vector<std::vector<PrintedRow>> printedTables(const std::string& bytes) {
    std::vector<std::vector<PrintedRow>> tables;
    size_t at = 0;
    while ((at = bytes.find("     dist", at)) != std::string::npos) {
        tables.emplace_back();
        at = bytes.find('\n', bytes.find('\n', at) + 1) + 1;  // past the units
        for (size_t end; (end = bytes.find("\r\n", at)) != std::string::npos && end > at; at = end + 2) {
            PrintedRow row;
            for (size_t i = bytes.find_first_not_of(' ', at); i < end;) {
                const size_t stop = std::min(bytes.find(' ', i), end);
                row.push_back(bytes.substr(i, stop - i));
                i = bytes.find_first_not_of(' ', stop);
            }
            tables.back().push_back(row);
        }
    }
    return tables;
}

TEST_F(FlightRun, ASlowArrowIsSlowerAtEveryDistanceThanAtTheBow) {
    // 120 ft/s measured at the bow: a launch along the line of sight falls
    // 116 ft below it by 100 yd and gets there at 126 ft/s, faster than it
    // left; the shot aimed there climbs and comes down at the eye's line at
    // 100 ft/s, slower at every row. Page 3 in yards, then in metres, each
    // printed with its metric table.
    runQuitting("<Space> b " + typeInto(6, "120") + "<PgDn> <PgDn> <shot yards> P P E <shot metres> P P " +
                "<Esc> <Esc> <Esc>");
    const std::vector<std::vector<PrintedRow>> tables = printedTables(file("lpt1.out"));
    ASSERT_EQ(tables.size(), 4u) << file("lpt1.out");
    const char* const shots[] = {"yards", "yards", "metres", "metres"};
    constexpr int METRES_END = 15, JOULES_END = 27;
    for (size_t t = 0; t < tables.size(); ++t) {
        const bool metric = t % 2 == 1;
        SCOPED_TRACE(shots[t] + std::string(metric ? ", metric table" : ""));
        ASSERT_EQ(tables[t].size(), 10u);
        Image page = shot(shots[t]);
        ASSERT_TRUE(page.valid());
        for (int row = 0; row < 10; ++row) {
            const PrintedRow& r = tables[t][row];
            ASSERT_GE(r.size(), 6u) << row;
            SCOPED_TRACE(r[0] + " " + r[1]);
            EXPECT_EQ(r[1], t < 2 ? "yd" : "m");
            const double speed = std::stod(r[2]);
            EXPECT_LT(speed, metric ? 120 * 0.3048 : 120.0);
            EXPECT_GT(speed, 0.0);
            // The screen's columns with the printout's decimals say the
            // same: m/s, ft-lb and J, the time.
            if (metric) {
                EXPECT_EQ(textAt(page, r[2], columnRight(METRES_END), rowY(row), H_RIGHT, 0), 0);
            }
            EXPECT_EQ(textAt(page, r[3], columnRight(metric ? JOULES_END : ENERGY_END), rowY(row), H_RIGHT, 0), 0);
            EXPECT_EQ(textAt(page, r[5], columnRight(TIME_END), rowY(row), H_RIGHT, 0), 0);
        }
    }
    EXPECT_EQ(textAt(shot("yards"), "100", columnRight(SPEED_END), rowY(9), H_RIGHT, 0), 0);
}

TEST_F(FlightRun, MetresGiveTheTargetDistancesAndKeysAndClicksMoveTheMarker) {
    runQuitting(
        "<Space> b " + typeInto(6, "277") +
        "<PgDn> <shot table> <PgDn> <shot flight> E <shot metres> <Down> <Tab> "
        "<shot third> <click 250 " +
        std::to_string(areaY(fieldY(8))) +
        "> <shot clicked> <Up> <shot seventh> "
        "<PgUp> <shot back> <PgDn> <PgDn> <shot tape> <PgUp> <Up> <shot wrapped> <Esc> <shot main> <Esc> <Esc>");
    Image metres = shot("metres");
    ASSERT_TRUE(metres.valid());
    EXPECT_EQ(textAt(metres, "m", FIELD_VALUE_RIGHT, fieldY(1), H_RIGHT, 15), 0);
    EXPECT_EQ(textAt(metres, "m", columnRight(4), rowY(0) - 12, H_RIGHT, 0), 0);
    for (int row = 0; row < 10; ++row) {
        static const char* const METRES[] = {"10", "18", "20", "25", "30", "40", "50", "60", "70", "90"};
        EXPECT_EQ(textAt(metres, METRES[row], columnRight(4), rowY(row), H_RIGHT, 0), 0) << row;
    }
    EXPECT_EQ(markedField(metres, 9), 1);
    EXPECT_EQ(markedField(shot("third"), 9), 3);
    EXPECT_EQ(markedField(shot("clicked"), 9), 8);
    EXPECT_EQ(markedField(shot("seventh"), 9), 7);
    // PgUp from page 3 is page 2 as it was; back on page 3 the unit is kept.
    EXPECT_EQ(countDifferent(shot("back"), shot("table")), 0);
    EXPECT_EQ(textAt(shot("wrapped"), "m", FIELD_VALUE_RIGHT, fieldY(1), H_RIGHT, 15), 0);
    EXPECT_EQ(markedField(shot("wrapped"), 9), 6) << "the marker kept where it was, then Up";
    EXPECT_EQ(statusMismatches(shot("tape"), PAGE4_STATUS), 0);
    // Esc: the main screen.
    Image main = shot("main");
    EXPECT_EQ(textMismatches(main, "FLETCHWISE PLUS", 319, 3, H_CENTRE, V_TOP, vga(0)), 0);
}

// --- bow.cfg ---

const char BOW_LINES[] =
    "draw_weight_lb 50\r\ndraw_length_in 28\r\nspeed_rating_fps 0\r\nstring_weight_gr 0\r\nmeasured_speed_fps 0\r\n";

TEST_F(FlightRun, FlightValuesAreKeptInBowCfgBetweenRuns) {
    runQuitting("<Space> b <PgDn> <PgDn> E " + typeInto(8, "15") + typeInto(9, "-20") + "<PgDn> " +
                typeInto(1, "4.25") + typeInto(2, "18") + typeInto(3, "12.5") + typeInto(4, "50") + typeInto(5, "40") +
                "<Esc> <Esc> <Esc>");
    // The bow's five lines as ever, then the flight's values that are not
    // their defaults, in the file's order.
    EXPECT_EQ(fileOrNone("bow.cfg"), std::string(BOW_LINES) +
                                         "distance_unit m\r\ncrosswind_mph 15\r\neye_above_arrow_in 4.25\r\n"
                                         "mark1_distance 18\r\nmark1 12.5\r\nmark2_distance 50\r\nmark2 40\r\n"
                                         "shot_angle_deg -20\r\n");
    RunResult second = runQuitting("<Space> b <PgDn> <PgDn> <shot flight> <PgDn> <shot tape> <Esc> <Esc> <Esc>");
    EXPECT_EQ(second.out.find("bow.cfg"), std::string::npos) << second.out;
    Image flight = shot("flight");
    ASSERT_TRUE(flight.valid());
    EXPECT_EQ(textAt(flight, "m", FIELD_VALUE_RIGHT, fieldY(1), H_RIGHT, 15), 0);
    EXPECT_EQ(textAt(flight, "15.0", FIELD_VALUE_RIGHT, fieldY(8), H_RIGHT, 15), 0);
    EXPECT_EQ(textAt(flight, "-20.0", FIELD_VALUE_RIGHT, fieldY(9), H_RIGHT, 15), 0);
    Image tape = shot("tape");
    EXPECT_EQ(textAt(tape, "4.25", FIELD_VALUE_RIGHT, fieldY(1), H_RIGHT, 15), 0);
    EXPECT_EQ(textAt(tape, "40.00", FIELD_VALUE_RIGHT, fieldY(5), H_RIGHT, 15), 0);

    // Back to a default: its line goes; a value out of range is not kept.
    runQuitting("<Space> b <PgDn> <PgDn> E " + typeInto(8, "10") + typeInto(9, "75") + "<Esc> <Esc> <Esc>");
    EXPECT_EQ(fileOrNone("bow.cfg"), std::string(BOW_LINES) +
                                         "eye_above_arrow_in 4.25\r\nmark1_distance 18\r\nmark1 12.5\r\n"
                                         "mark2_distance 50\r\nmark2 40\r\nshot_angle_deg -20\r\n");
}

TEST_F(FlightRun, BowCfgWithSomeOrBadFlightLinesKeepsTheGoodOnes) {
    struct Case {
        const char* what;
        std::string contents;
        const char* message;  // on standard output; null: none
        const char* crosswind;
        const char* unit;
    };
    const Case cases[] = {
        {"the bow's lines alone, as ever", BOW_LINES, nullptr, "10.0", "yd"},
        {"a few flight lines", "crosswind_mph 5\r\ndistance_unit m\r\n", nullptr, "5.0", "m"},
        {"a unit it does not know", std::string(BOW_LINES) + "distance_unit km\r\ncrosswind_mph 20\r\n",
         "*** bow.cfg line 6: not yd or m", "20.0", "yd"},
        {"a flight value out of range", std::string(BOW_LINES) + "crosswind_mph 99\r\nshot_angle_deg 5\r\n",
         "*** bow.cfg line 6: out of its range", "10.0", "yd"},
        {"no number", "crosswind_mph nan\r\n", "*** bow.cfg line 1: not a number", "10.0", "yd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("bow.cfg", c.contents);
        std::remove((dir + "/bow.cfg.bad").c_str());
        RunResult r = runQuitting("<Space> b <PgDn> <PgDn> <shot flight> <Esc> <Esc> <Esc>");
        if (c.message != nullptr) {
            EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.out.find("bow.cfg"), std::string::npos) << r.out;
        }
        Image flight = shot("flight");
        ASSERT_TRUE(flight.valid());
        EXPECT_EQ(textAt(flight, c.crosswind, FIELD_VALUE_RIGHT, fieldY(8), H_RIGHT, 15), 0);
        EXPECT_EQ(textAt(flight, c.unit, FIELD_VALUE_RIGHT, fieldY(1), H_RIGHT, 15), 0);
        EXPECT_EQ(file("bow.cfg"), c.contents) << "read, not written";
    }
    // The first change keeps the damaged file beside and writes the good
    // values with the typed one.
    put("bow.cfg", std::string(BOW_LINES) + "crosswind_mph 99\r\nshot_angle_deg 5\r\n");
    runQuitting("<Space> b <PgDn> <PgDn> " + typeInto(7, "1200") + "<Esc> <Esc> <Esc>");
    EXPECT_EQ(fileOrNone("bow.cfg.bad"), std::string(BOW_LINES) + "crosswind_mph 99\r\nshot_angle_deg 5\r\n");
    EXPECT_EQ(fileOrNone("bow.cfg"), std::string(BOW_LINES) + "altitude_ft 1200\r\nshot_angle_deg 5\r\n");
}

TEST_F(FlightRun, ValuesStayForTheRun) {
    runQuitting("<Space> b <PgDn> <PgDn> " + typeInto(8, "15") + "<PgDn> " + typeInto(1, "4.25") +
                "<Esc> b <PgDn> <PgDn> <shot flight> <PgDn> <shot tape> <Esc> <Esc> <Esc>");
    EXPECT_EQ(textAt(shot("flight"), "15.0", FIELD_VALUE_RIGHT, fieldY(8), H_RIGHT, 15), 0);
    EXPECT_EQ(textAt(shot("tape"), "4.25", FIELD_VALUE_RIGHT, fieldY(1), H_RIGHT, 15), 0);
}

// --- Printing ---

TEST_F(FlightRun, PrintoutsAreThePagesTablesToTheFilePort) {
    runQuitting(MARKED +
                "<shot tape> P <shot confirm> P <shot after> <PgUp> <shot flight> P P <shot after3> "
                "<Esc> <Esc> <Esc>");
    EXPECT_EQ(fileOrNone("lpt1.out"), withCrLf(TAPE_PRINTOUT) + withCrLf(FLIGHT_PRINTOUT));
    Image confirm = shot("confirm");
    ASSERT_TRUE(confirm.valid());
    EXPECT_EQ(textAt(confirm, "About to print on port LPT1", 324, 165, H_CENTRE, 14), 0);
    EXPECT_EQ(countDifferent(shot("after"), shot("tape")), 0) << "the page again";
    EXPECT_EQ(countDifferent(shot("after3"), shot("flight")), 0);
}

TEST_F(FlightRun, TapePictureGoesToAFilePortInThePrintersLanguage) {
    struct Case {
        const char* type;
        bool pcl;
        int dpiAcross, dpiDown;
    };
    for (const Case& c : {Case{"graphics laserjet /r", true, 300, 300}, Case{"graphics color4 /r", false, 120, 72}}) {
        SCOPED_TRACE(c.type);
        put("fws.cfg", c.type);
        std::remove((dir + "/lpt1.out").c_str());
        std::remove((dir + "/bow.cfg").c_str());
        runQuitting(MARKED + "<shot tape> T <shot after> <Esc> <Esc> <Esc>");
        EXPECT_EQ(countDifferent(shot("after"), shot("tape")), 0) << "printed without a word";
        const std::string bytes = fileOrNone("lpt1.out");
        const PrinterPage page = c.pcl ? decodePclPage(bytes) : decodeIbmPage(bytes);
        ASSERT_TRUE(page.ok) << bytes.substr(0, 16);
        if (c.pcl) {
            EXPECT_EQ(page.dpi, 300);
        }
        // Down the strip's right half only the marks shot in reach: below
        // the heading, above the notes.
        const int column = static_cast<int>(std::lround((0.25 + 0.68) * c.dpiAcross));
        std::vector<double> shotIn = inkRunsDown(static_cast<int>(0.6 * c.dpiDown), static_cast<int>(1.7 * c.dpiDown),
                                                 column, [&](int x, int y) { return pageInk(page, x, y); });
        ASSERT_EQ(shotIn.size(), 2u);
        EXPECT_NEAR((shotIn[1] - shotIn[0]) / c.dpiDown, SHOT_IN_APART, 1.0 / c.dpiDown);
    }
    // No printer type chosen: the page says so, nothing is printed.
    std::remove((dir + "/fws.cfg").c_str());
    std::remove((dir + "/lpt1.out").c_str());
    runQuitting(MARKED + "T <shot refused> <Space> <shot after> <Esc> <Esc> <Esc>");
    EXPECT_FALSE(fileExists(dir + "/lpt1.out"));
    EXPECT_EQ(textAt(shot("refused"), "No printer type chosen", 320, 174, H_CENTRE, 4), 0);
    EXPECT_EQ(textAt(shot("after"), "BOW CARD: SIGHT TAPE", 319, HEADING_Y, H_CENTRE, 14), 0);
    // Without marks there is no tape.
    put("fws.cfg", "graphics laserjet /r");
    std::remove((dir + "/bow.cfg").c_str());
    runQuitting(CHRONOGRAPH + "<PgDn> T <shot none> <Space> <Esc> <Esc> <Esc>");
    EXPECT_FALSE(fileExists(dir + "/lpt1.out"));
    EXPECT_EQ(textAt(shot("none"), "No tape: it takes two marks shot in", 320, 174, H_CENTRE, 4), 0);
}

using FlightPrintQueue = PrintQueueFixture<FlightRun>;

TEST_F(FlightPrintQueue, TapePictureKeepsItsTrueSizeThroughThePrintQueueToPdf) {
    EnvList env;
    ASSERT_NO_FATAL_FAILURE(printToDefaultQueue("pdf", QUEUE_PDF, env));
    // No printer type is needed for the print queue.
    RunResult r = run(MARKED + "T <Esc> <Esc> <Esc>", env);
    EXPECT_EQ(r.status, 1) << r.err;
    std::vector<CapturedJob> jobs = waitForJobs(server, "pdf", 1, 20000);
    ASSERT_EQ(jobs.size(), 1u) << privateCupsLog(server);
    EXPECT_EQ(jobs[0].attributes["title"], "FLETCHWISE PLUS sight tape - Untitled");
    const std::string pdf = dir + "/tape.pdf";
    writeFile(pdf, jobs[0].document);
    const std::vector<PdfImage> images = pdfImages(pdf);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].xPpi, 300);
    EXPECT_EQ(images[0].yPpi, 300);

    // On the page at 600 dpi: the two lines across the strip's right half
    // (the marks shot in) and the ends of the one-inch line.
    const double dpi = 600;
    const GreyPage page = renderPdfPage(pdf, dpi);
    ASSERT_GT(page.width, 0);
    const int left = leftmostDark(page);
    ASSERT_GE(left, 0);
    auto dark = [&](int x, int y) { return page.dark(x, y); };
    std::vector<double> shotIn = inkRunsDown(0, page.height, left + static_cast<int>(0.68 * dpi), dark);
    ASSERT_GE(shotIn.size(), 2u);
    EXPECT_NEAR((shotIn[1] - shotIn[0]) / dpi, SHOT_IN_APART, 1.5 / 300);
    std::vector<double> ruler = inkRunsDown(0, page.height, left + static_cast<int>((0.7 + 0.3 + 0.05) * dpi), dark);
    ASSERT_GE(ruler.size(), 2u);
    EXPECT_NEAR((ruler[1] - ruler[0]) / dpi, 1.0, 1.5 / 300);
}

// --- In process: bow.cfg's flight lines ---

TEST(BowConfigFlightLines, WriteWhatDiffersFromTheDefaultsAndReadItBack) {
    const BowSetup bow;
    struct Case {
        const char* what;
        int value;  // a FlightValue, or FLIGHT_VALUE_COUNT for the unit
        double set;
        const char* line;  // "" for none
    };
    const Case cases[] = {
        {"the defaults", FLIGHT_CROSSWIND, 10, ""},
        {"metres", FLIGHT_VALUE_COUNT, 0, "distance_unit m\n"},
        {"the lowest altitude", FLIGHT_ALTITUDE, -2000, "altitude_ft -2000\n"},
        {"the highest", FLIGHT_ALTITUDE, 36000, "altitude_ft 36000\n"},
        {"no wind", FLIGHT_CROSSWIND, 0, "crosswind_mph 0\n"},
        {"a fraction a float keeps", FLIGHT_SHAFT_DIAMETER, 0.1, "shaft_diameter_in 0.1\n"},
        {"a mark below zero", FLIGHT_MARK2, -12.75, "mark2 -12.75\n"},
        {"a steep shot down", FLIGHT_SHOT_ANGLE, -60, "shot_angle_deg -60\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlightSetup flight;
        if (c.value == FLIGHT_VALUE_COUNT)
            flight.unit = UNIT_METRES;
        else
            flightValue(flight, c.value) = c.set;
        const std::string text = bowConfigText(bow, flight);
        EXPECT_EQ(text, bowConfigText(bow) + c.line);
        BowSetup readBow;
        FlightSetup read;
        ASSERT_TRUE(parseBowConfig(text, readBow, read));
        EXPECT_EQ(read.unit, flight.unit);
        // As the program keeps typed numbers, 32-bit floats.
        for (int which = 0; which < FLIGHT_VALUE_COUNT; ++which)
            EXPECT_EQ(static_cast<float>(flightValue(read, which)), static_cast<float>(flightValue(flight, which)))
                << which;
    }
    // Nothing a card could not read back: a value out of range, or none.
    for (int which = 0; which < FLIGHT_VALUE_COUNT; ++which)
        for (double bad : {double(NAN), double(INFINITY), FLIGHT_RANGES[which].high + 1}) {
            FlightSetup flight;
            flightValue(flight, which) = bad;
            EXPECT_EQ(bowConfigText(bow, flight), "") << which << " " << bad;
        }
}
