// Compare on the File screen, end to end through the real binary: a record
// beside the set-up in use on both pages, the figures at their places in
// their colours (at the bow and, by the flight model, at 40 yd), the record
// asked for as Open asks, the File screen again after Esc, and the
// printout's exact bytes on a file port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e.h"
#include "library_fixtures.h"
#include "program_run.h"

namespace {

// A hunting arrow with every Make component; its point length is the
// default's, so that row is the same on both sides.
const std::vector<std::string> HUNTING = {"11.5",  "15.25", "29.125", "412.5", "0.875", "0.375", "8.5",
                                          "28.25", "12",    "1",      "0.5",   "0.5",   "15.75", "2",
                                          "1.5",   "1",     "3",      "9",     "0.6",   "0.3",   "0.2"};
const char BOW_WITH_RATING[] =
    "draw_weight_lb 50\ndraw_length_in 28\nspeed_rating_fps 330\nstring_weight_gr 0\nmeasured_speed_fps 0\n";

// Drawing-area places of the page (the bow card's window).
constexpr int IN_USE_RIGHT = 408, RECORD_RIGHT = 498, DIFFERENCE_RIGHT = 588, LABEL_X = 48;
constexpr int ROW_TOP = 80, ROW_STEP = 14;

int rowY(int row) {
    return ROW_TOP + ROW_STEP * (row - 1);
}

struct Compare : ProgramRun {
    void SetUp() override {
        ProgramRun::SetUp();
        put("SAVEFWS.DTA", withCrLf(libraryRecord("Plain", DEFAULT_LIBRARY_VALUES) +
                                    libraryRecord("Hunting M\x81ller, 125 gr", HUNTING)));
        put("bow.cfg", BOW_WITH_RATING);
    }
    // Text in the 8x8 font at a drawing-area point.
    int textAt(const Image& image, const std::string& text, int x, int y, HJust h, uint32_t rgb) {
        return textMismatches(image, text, areaX(x), areaY(y), h, V_CENTRE, rgb);
    }
    // A row's label, both figures and the difference (empty: none drawn).
    void expectRow(const Image& image, int row, const std::string& label, const std::string& inUse,
                   const std::string& record, const std::string& difference) {
        SCOPED_TRACE(label);
        const int y = rowY(row);
        EXPECT_EQ(textAt(image, label, LABEL_X, y, H_LEFT, vga(0)), 0);
        const uint32_t figures = difference.empty() ? vga(0) : vga(14);
        EXPECT_EQ(textAt(image, inUse, IN_USE_RIGHT, y, H_RIGHT, figures), 0);
        EXPECT_EQ(textAt(image, record, RECORD_RIGHT, y, H_RIGHT, figures), 0);
        if (difference.empty())
            EXPECT_EQ(countNot(image, areaX(DIFFERENCE_RIGHT - 80), areaY(y - 4), areaX(DIFFERENCE_RIGHT), areaY(y + 3),
                               vga(7)),
                      0);
        else
            EXPECT_EQ(textAt(image, difference, DIFFERENCE_RIGHT, y, H_RIGHT, vga(4)), 0);
    }
};

TEST_F(Compare, ShowsTheRecordBesideTheSetUpInUse) {
    runToQuit(
        "f <shot list> c 2 <Enter> <shot values> <PgDn> <shot figures> <PgUp> <shot again> <Esc> "
        "<shot back> <Esc> <shot main>");
    Image values = shot("values");
    EXPECT_EQ(textAt(values, "COMPARE: VALUES", 319, 16, H_CENTRE, vga(14)), 0);
    EXPECT_EQ(textAt(values, "*** Untitled ***", 160, 32, H_LEFT, vga(15)), 0);
    EXPECT_EQ(textAt(values, "Record 2", 48, 44, H_LEFT, vga(0)), 0);
    EXPECT_EQ(textAt(values, "Hunting M\x81ller, 125 gr", 160, 44, H_LEFT, vga(15)), 0);
    EXPECT_EQ(textAt(values, "Difference", DIFFERENCE_RIGHT, 62, H_RIGHT, vga(0)), 0);
    // The main values in field order, then the Make components.
    expectRow(values, 1, "Front of Center percent, %", "8.0", "11.5", "-3.5");
    expectRow(values, 2, "Balance position without point, in", "14.562", "15.250", "-0.688");
    expectRow(values, 4, "Weight of arrow without point, gr", "394.00", "412.50", "-18.50");
    expectRow(values, 5, "Length of point, in", "0.875", "0.875", "");
    expectRow(values, 6, "Balance position of point, in", "0.125", "0.375", "-0.250");
    EXPECT_EQ(textAt(values, "Make components", LABEL_X, rowY(7), H_LEFT, vga(14)), 0);
    expectRow(values, 8, "Weight of shaft per inch, gr/in", "0.000", "8.500", "-8.500");
    expectRow(values, 22, "Placement of nock, in", "0.000", "0.200", "-0.200");

    // The figures: the balance model's, Make's where measured, the bow card's.
    Image figures = shot("figures");
    EXPECT_EQ(textAt(figures, "COMPARE: FIGURES", 319, 16, H_CENTRE, vga(14)), 0);
    expectRow(figures, 2, "Whole length, in", "28.325", "30.000", "-1.675");
    expectRow(figures, 5, "Ideal point weight, gr", "125", "171", "-46");
    expectRow(figures, 7, "Balance without point, in", "-", "15.270", "-");
    expectRow(figures, 8, "Weight without point, gr", "-", "279.88", "-");
    expectRow(figures, 11, "Point weight, gr", "125", "171", "-46");
    expectRow(figures, 12, "Total weight, gr", "519.0", "583.5", "-64.5");
    expectRow(figures, 13, "F.O.C. on the whole length, %", "8.0", "11.5", "-3.5");
    expectRow(figures, 16, "Arrow speed, ft/s", "220", "199", "+22");
    // The flight model's at 40 yd, slower than at the bow.
    EXPECT_EQ(textAt(figures, "At 40 yd, by the flight model", LABEL_X, rowY(19), H_LEFT, vga(14)), 0);
    expectRow(figures, 20, "Arrow speed, ft/s", "204", "185", "+18");
    expectRow(figures, 21, "Kinetic energy, ft-lb", "47.8", "44.5", "+3.3");
    EXPECT_EQ(textAt(figures, "Speed: estimated from the bow's rating (bow.cfg), as the bow card does.", 319, 404,
                     H_CENTRE, vga(8)),
              0);

    // PgUp goes back; Esc is the File screen as it was; the set-up in use is untouched.
    EXPECT_EQ(countDifferent(shot("again"), values), 0);
    EXPECT_EQ(countDifferent(shot("back"), shot("list")), 0);
    EXPECT_EQ(textAt(shot("main"), "8.0%", 355, 333, H_RIGHT, vga(14)), 0);
}

TEST_F(Compare, AMeasuredSpeedIsTheSetUpInUsesAndMovedForTheRecord) {
    put("bow.cfg",
        "draw_weight_lb 50\ndraw_length_in 28\nspeed_rating_fps 0\nstring_weight_gr 0\nmeasured_speed_fps 280\n");
    runToQuit("f c 2 <Enter> <PgDn> <shot figures> <Esc> <Esc>");
    Image figures = shot("figures");
    // 583.5 gr against 519 gr: 21.5 ft/s slower by the rule.
    expectRow(figures, 16, "Arrow speed, ft/s", "280", "258", "+22");
    EXPECT_EQ(textAt(figures, "Speed: measured for the set-up in use; the record's moved 1 ft/s per 3 gr.", 319, 404,
                     H_CENTRE, vga(8)),
              0);
}

TEST_F(Compare, AsksForARecordAsOpenDoes) {
    // A number that names no record asks again; Esc leaves the list as it was.
    runToQuit(
        "f <shot list> c <shot asked> 3 <Enter> <shot again> 0 <Enter> <Esc> <shot left> "
        "<click 160 98> c <shot marked> <Esc> <Esc>");
    EXPECT_EQ(textAt(shot("asked"), "Enter a number to compare", 320, 379, H_CENTRE, vga(14)), 0);
    EXPECT_EQ(countDifferent(shot("again"), shot("asked")), 0);
    EXPECT_EQ(countDifferent(shot("left"), shot("list")), 0);
    // A row marked by a click is compared without asking.
    Image marked = shot("marked");
    EXPECT_EQ(textAt(marked, "Record 1", 48, 44, H_LEFT, vga(0)), 0);
    EXPECT_EQ(textAt(marked, "Plain", 160, 44, H_LEFT, vga(15)), 0);
    // The default set-up against its own values: nothing marked changed.
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(countNot(marked, areaX(DIFFERENCE_RIGHT - 80), areaY(rowY(row) - 4), areaX(DIFFERENCE_RIGHT),
                           areaY(rowY(row) + 3), vga(7)),
                  0)
            << row;
}

TEST_F(Compare, TheMenuLineOffersCompareBesideTheOthers) {
    runToQuit("f <shot list> <click 488 392> <shot clicked> <Esc> <Esc>");
    Image list = shot("list");
    EXPECT_EQ(textAt(list, " ave           pen           elete", 320, 379, H_CENTRE, vga(0)), 0);
    EXPECT_EQ(textAt(list, " ompare", 512, 379, H_CENTRE, vga(0)), 0);
    EXPECT_EQ(textAt(list, "C      ", 512, 379, H_CENTRE, vga(4)), 0);
    // A click on it is the key.
    EXPECT_EQ(textAt(shot("clicked"), "Enter a number to compare", 320, 379, H_CENTRE, vga(14)), 0);
}

TEST_F(Compare, EachCommandOfTheMenuLineIsItsKeyUnderAClick) {
    // Clicks on "PgDn Figures", "PgUp Values" and "Esc File list" do what
    // their keys do; the menu line is centred at 319, 8 pixels a character.
    const int y = areaY(432);
    const auto at = [&](int column) {
        return " " + std::to_string(areaX(319 - 20 * 8 + column * 8 + 4)) + " " + std::to_string(y) + ">";
    };
    runToQuit("f c 1 <Enter> <shot values> <PgDn> <shot figures> <PgUp> <click" + at(12) + " <shot clicked> <click" +
              at(12) + " <shot back> <click" + at(30) + " <shot left> <Esc> <Esc>");
    EXPECT_EQ(countDifferent(shot("clicked"), shot("figures")), 0);
    EXPECT_EQ(countDifferent(shot("back"), shot("values")), 0);
    EXPECT_EQ(textAt(shot("left"), " ompare", 512, 379, H_CENTRE, vga(0)), 0);
}

TEST_F(Compare, PrintsTheComparisonAsText) {
    runToQuit("f c 2 <Enter> p <shot confirm> p <shot printed> <Esc> <Esc>", {{"FLETCHWISE_LPT1", dir + "/lpt1.out"}});
    EXPECT_EQ(textAt(shot("printed"), "COMPARE: VALUES", 319, 16, H_CENTRE, vga(14)), 0);
    const std::string expected =
        "FLETCHWISE PLUS comparison\n"
        "\n"
        "In use      *** Untitled ***\n"
        "Record 2    Hunting M\x81ller, 125 gr\n"
        "\n"
        "                                        In use    Record 2  Difference\n"
        "Front of Center percent, %                 8.0        11.5        -3.5 *\n"
        "Balance position without point, in      14.562      15.250      -0.688 *\n"
        "Length of arrow without point, in       27.450      29.125      -1.675 *\n"
        "Weight of arrow without point, gr       394.00      412.50      -18.50 *\n"
        "Length of point, in                      0.875       0.875\n"
        "Balance position of point, in            0.125       0.375      -0.250 *\n"
        "\n"
        "Make components\n"
        "Weight of shaft per inch, gr/in          0.000       8.500      -8.500 *\n"
        "Length of shaft, in                      0.000      28.250     -28.250 *\n"
        "Weight of insert, gr                     0.000      12.000     -12.000 *\n"
        "Length of insert, in                     0.000       1.000      -1.000 *\n"
        "Balance position of insert, in           0.000       0.500      -0.500 *\n"
        "Placement of insert, in                  0.000       0.500      -0.500 *\n"
        "Weight of fletching, gr                  0.000      15.750     -15.750 *\n"
        "Length of fletching, in                  0.000       2.000      -2.000 *\n"
        "Balance position of fletching, in        0.000       1.500      -1.500 *\n"
        "Placement of fletching, in               0.000       1.000      -1.000 *\n"
        "Weight of fletching glue, gr             0.000       3.000      -3.000 *\n"
        "Weight of nock, gr                       0.000       9.000      -9.000 *\n"
        "Length of nock, in                       0.000       0.600      -0.600 *\n"
        "Balance position of nock, in             0.000       0.300      -0.300 *\n"
        "Placement of nock, in                    0.000       0.200      -0.200 *\n"
        "\n"
        "                                        In use    Record 2  Difference\n"
        "\n"
        "Balance\n"
        "Whole length, in                        28.325      30.000      -1.675 *\n"
        "F.O.C. balance position, in             11.022      10.675      +0.347 *\n"
        "F.O.C. in front of the centre, in        2.266       3.450      -1.184 *\n"
        "Ideal point weight, gr                     125         171         -46 *\n"
        "\n"
        "Make, from the components\n"
        "Balance without point, in                    -      15.270           - *\n"
        "Weight without point, gr                     -      279.88           - *\n"
        "Length without point, in                     -      29.150           - *\n"
        "\n"
        "Bow card, with the ideal point\n"
        "Point weight, gr                           125         171         -46 *\n"
        "Total weight, gr                         519.0       583.5       -64.5 *\n"
        "F.O.C. on the whole length, %              8.0        11.5        -3.5 *\n"
        "F.O.C. as AMO/ATA take it, %               9.8        13.4        -3.5 *\n"
        "Grains per pound, gr/lb                   10.4        11.7        -1.3 *\n"
        "Arrow speed, ft/s                          220         199         +22 *\n"
        "Kinetic energy, ft-lb                     56.0        51.2        +4.7 *\n"
        "Momentum, slug-ft/s                      0.507       0.515      -0.007 *\n"
        "\n"
        "At 40 yd, by the flight model\n"
        "Arrow speed, ft/s                          204         185         +18 *\n"
        "Kinetic energy, ft-lb                     47.8        44.5        +3.3 *\n"
        "Momentum, slug-ft/s                      0.469       0.480      -0.011 *\n"
        "\n"
        "Difference: the set-up in use less Record 2; * marks a changed row.\n"
        "Speed: estimated from the bow's rating (bow.cfg), as the bow card does.\n"
        "\n"
        "\n";
    EXPECT_EQ(file("lpt1.out"), withCrLf(expected));
}

// A record value that cannot be read (and so none after it, as Open reads
// them) is no number: "unreadable" with no difference, not the set-up in
// use's value shown as the same.
TEST_F(Compare, AValueThatCannotBeReadIsUnreadableWithNoDifference) {
    std::vector<std::string> damaged = HUNTING;
    damaged[4] = "abc";  // the length of point
    put("SAVEFWS.DTA", withCrLf(libraryRecord("Plain", DEFAULT_LIBRARY_VALUES) + libraryRecord("Damaged", damaged)));
    runToQuit("f c 2 <Enter> <shot values> <PgDn> <shot figures> p p <Esc> <Esc>",
              {{"FLETCHWISE_LPT1", dir + "/lpt1.out"}});
    Image values = shot("values");
    expectRow(values, 4, "Weight of arrow without point, gr", "394.00", "412.50", "-18.50");
    expectRow(values, 5, "Length of point, in", "0.875", "unreadable", "");
    expectRow(values, 6, "Balance position of point, in", "0.125", "unreadable", "");
    expectRow(values, 8, "Weight of shaft per inch, gr/in", "0.000", "unreadable", "");
    expectRow(values, 22, "Placement of nock, in", "0.000", "unreadable", "");
    // No figure is made from what could not be read.
    Image figures = shot("figures");
    expectRow(figures, 2, "Whole length, in", "28.325", "-", "-");
    const std::string printed = file("lpt1.out");
    EXPECT_NE(printed.find("Length of point, in                      0.875  unreadable\r\n"), std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("Length of point, in                      0.875       0.875"), std::string::npos);
}

}  // namespace
