// The Make screen end to end through the real binary: the field list, the
// highlight, editing, the results panel and placing into the main screen.
#include <gtest/gtest.h>

#include <string>

#include "e2e.h"

namespace {

struct Row {
    const char* label;
    int y;
};
const Row ROWS[15] = {
    {"weight of shaft per inch", 90},       {"length of shaft", 105},
    {"weight of insert", 130},              {"length of insert", 145},
    {"balance position of insert", 160},    {"placement of insert", 175},
    {"weight of fletching", 200},           {"length of fletching", 215},
    {"balance position of fletching", 230}, {"placement of fletching", 245},
    {"weight of fletching glue", 260},      {"weight of nock", 285},
    {"length of nock", 300},                {"balance position of nock", 315},
    {"placement of nock", 330},
};

const char* const WORKED[15] = {"9",   "29",   "12", "1",   "0.5", "1",   "18", "4",
                                "1.5", "1.25", "3",  "10", "0.9", "0.6", "0.3"};
const char* const WORKED_SHOWN[15] = {"9.0000",  "29.0000", "12.0000", "1.0000", "0.5000",
                                      "1.0000",  "18.0000", "4.0000",  "1.5000", "1.2500",
                                      "3.0000",  "10.0000", "0.9000",  "0.6000", "0.3000"};

const char LIST_HINT[] = "Up & Down arrow keys         Esc to abort...";

// Keys that type values into the fields from the first on, moving down.
std::string typeFields(const char* const (&values)[15]) {
    std::string keys;
    for (int k = 0; k < 15; ++k) keys += std::string("<Enter>") + values[k] + "<Enter><Down>";
    return keys;
}

struct Make : ::testing::Test {
    std::string dir;
    RunResult result;
    // After the title panel's key; the script should end back on the main
    // screen, where the two Esc quit.
    void run(const std::string& script, int timeoutMs = 60000) {
        dir = makeScratchDir(std::string("make_") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        result = runFletchwise(dir, "<Space> " + script + " <Esc> <Esc>", {}, timeoutMs);
        EXPECT_EQ(result.status, 1) << result.err;
    }
    Image shot(const std::string& name) {
        Image image = loadPng(dir + "/" + name + ".png");
        EXPECT_TRUE(image.valid()) << name;
        return image;
    }
};

int highlighted(const Image& image) {
    int found = 0;
    for (int k = 1; k <= 15; ++k) {
        uint32_t c = image.at(areaX(478), areaY(ROWS[k - 1].y + 4));
        if (c == vga(4)) found = found == 0 ? k : -1;
        else EXPECT_EQ(c, vga(7)) << "row " << k;
    }
    return found;
}

int labelMismatches(const Image& image) {
    int bad = 0;
    for (const Row& r : ROWS)
        bad += textMismatches(image, r.label, areaX(250), areaY(r.y), H_LEFT, V_CENTRE, vga(0));
    return bad;
}

int valueMismatches(const Image& image, int k, const std::string& text) {
    return textMismatches(image, text, areaX(240), areaY(ROWS[k - 1].y), H_RIGHT, V_CENTRE,
                          vga(15));
}

int centred(const Image& image, const std::string& text, int y, int colour) {
    return textMismatches(image, text, areaX(320), areaY(y), H_CENTRE, V_CENTRE, vga(colour));
}

int mainFigure(const Image& image, int y, const std::string& text) {
    return textMismatches(image, text, areaX(355), areaY(y), H_RIGHT, V_CENTRE, vga(14));
}

TEST_F(Make, OpensWithLabelsValuesAndHighlight) {
    run("m <shot open> <Esc>");
    Image open = shot("open");
    EXPECT_EQ(labelMismatches(open), 0);
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(valueMismatches(open, k, "0.0000"), 0) << k;
    EXPECT_EQ(highlighted(open), 1);
    EXPECT_EQ(centred(open, "This will determine arrow weight & balance", 40, 14), 0);
    EXPECT_EQ(centred(open, "a point to aid in arrow making.", 60, 14), 0);
    EXPECT_EQ(centred(open, " alculate                  dit", 420, 0), 0);
    EXPECT_EQ(centred(open, "C                         E   ", 420, 4), 0);
    EXPECT_EQ(textMismatches(open, LIST_HINT, 319, 470, H_CENTRE, V_TOP, vga(4)), 0);
    EXPECT_EQ(open.at(areaX(100), areaY(200)), vga(15)) << "lit left edge";
    EXPECT_EQ(open.at(areaX(539), areaY(200)), vga(0)) << "shadowed right edge";
    EXPECT_EQ(open.at(areaX(105), areaY(200)), vga(7)) << "panel face";
}

TEST_F(Make, WorkedExampleIsSolvedAndPlaced) {
    run("m " + typeFields(WORKED) + " <shot typed> c <shot result> p <shot main>");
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

    EXPECT_EQ(mainFigure(main, 347, "15.240"), 0);
    EXPECT_EQ(mainFigure(main, 363, "29.600"), 0);
    EXPECT_EQ(mainFigure(main, 378, "304.00 g"), 0);
    EXPECT_EQ(mainFigure(main, 333, "8.0%"), 0) << "untouched";
    EXPECT_EQ(mainFigure(main, 408, "0.125"), 0) << "untouched";
}

TEST_F(Make, ProtrudingInsertMovesTheBalanceShown) {
    // Field 4, the length of insert, 1.25 against a placement of 1.
    run("m " + typeFields(WORKED) + " <Down><Down><Down> <Enter>1.25<Enter> c <shot result> p "
        "<shot main>");
    Image res = shot("result"), main = shot("main");
    EXPECT_EQ(centred(res, "15.4903", 367, 14), 0);
    EXPECT_EQ(centred(res, "304.0000", 397, 14), 0);
    EXPECT_EQ(mainFigure(main, 347, "15.490"), 0);
    EXPECT_EQ(mainFigure(main, 363, "29.850"), 0);
    EXPECT_EQ(mainFigure(main, 378, "304.00 g"), 0);
}

TEST_F(Make, HighlightWrapsBothWays) {
    run("m <Up> <shot up> <Down> <shot down> <Up><Tab> <shot tab> <Up><Space> <shot space> <Esc>");
    Image up = shot("up"), down = shot("down");
    EXPECT_EQ(highlighted(up), 15);
    EXPECT_EQ(highlighted(down), 1);
    EXPECT_EQ(highlighted(shot("tab")), 1);
    EXPECT_EQ(highlighted(shot("space")), 1);
    EXPECT_EQ(labelMismatches(up), 0);
    EXPECT_EQ(labelMismatches(down), 0);
}

TEST_F(Make, EscAtTheResultsReturnsToTheList) {
    run("m <shot list> c <shot result> <Esc> <shot back> <Esc> <shot main>");
    Image list = shot("list"), res = shot("result"), back = shot("back"), main = shot("main");
    EXPECT_EQ(centred(res, "0.0000", 367, 14), 0);
    EXPECT_EQ(centred(res, "0.0000", 397, 14), 0);
    EXPECT_EQ(countDifferent(list, back), 0);
    EXPECT_EQ(mainFigure(main, 347, "14.562"), 0) << "nothing placed";
    EXPECT_EQ(textMismatches(main, "FLETCHWISE PLUS", 319, 3, H_CENTRE, V_TOP, vga(0)), 0);
}

TEST_F(Make, OtherKeysDoNothing) {
    run("m <shot before> q <F1> x 7 <PgDn> <Left> <shot after> <Esc>");
    EXPECT_EQ(countDifferent(shot("before"), shot("after")), 0);
    EXPECT_EQ(result.out.find('\a'), std::string::npos) << "ignored silently";
}

TEST_F(Make, EscInAnEntryKeepsTheValue) {
    run("m <Down> <Enter>5<Enter> <Enter>7<Esc> <shot list> <Esc>");
    Image list = shot("list");
    EXPECT_EQ(valueMismatches(list, 2, "5.0000"), 0);
    EXPECT_EQ(highlighted(list), 2) << "the highlight stays on the edited field";
    EXPECT_EQ(countNot(list, areaX(110), areaY(340), areaX(530), areaY(409), vga(7)), 0)
        << "prompt and box removed";
    EXPECT_EQ(textMismatches(list, LIST_HINT, 319, 470, H_CENTRE, V_TOP, vga(4)), 0);
}

TEST_F(Make, ValuesStayBetweenCommandsAndZerosPlaceZeros) {
    run("m <Enter>5<Enter> <Down> <Esc> m <shot again> <Esc> m <Enter>0<Enter> c p <shot main>");
    Image again = shot("again"), main = shot("main");
    EXPECT_EQ(valueMismatches(again, 1, "5.0000"), 0);
    EXPECT_EQ(highlighted(again), 1);
    EXPECT_EQ(mainFigure(main, 347, "0.000"), 0);
    EXPECT_EQ(mainFigure(main, 363, "0.000"), 0);
    EXPECT_EQ(mainFigure(main, 378, "0.00 g"), 0);
}

TEST_F(Make, HugeShaftEndsPromptly) {
    run("m <Enter>9<Enter> <Down> <Enter>99999999<Enter> c <shot result> <Esc> <Esc>", 20000);
    Image res = shot("result");
    EXPECT_EQ(centred(res, "50000000.0000", 367, 14), 0);
    EXPECT_EQ(centred(res, "900000000.0000", 397, 14), 0);
}

}  // namespace
