// Edit mode, the field cursor and the Weight command, end to end through the
// real binary.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "e2e.h"
#include "program_run.h"
#include "screen_checks.h"

namespace {

using Session = ProgramRun;

// Pixels that differ in the rows above `bottom`.
int differentAbove(const Image& a, const Image& b, int bottom) {
    // The row `bottom` itself is left out: 467 compares rows 0 to 466. The width is fixed at 640,
    // so both images must be full screens.
    int diff = 0;
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < 640; ++x)
            if (a.at(x, y) != b.at(x, y)) ++diff;
    return diff;
}

// Which field's marker bar is red; 0 when none, -1 when several.
int markedField(const Image& image) {
    int marked = 0;
    for (int n = 1; n <= 6; ++n) {
        // One pixel stands for the whole bar, so a partly painted bar can pass here. The fields
        // count from 1, the arrays from 0.
        uint32_t c = image.at(areaX(598), areaY(MAIN_FIELD_LINES[n - 1]));
        // A second red bar turns the result into -1, and it stays -1 because `marked` is no longer
        // 0: red bars at 2 and 5 give 2, then -1. A bar that is not red must be colour 1, or the
        // calling test fails even though a number is still returned.
        if (c == vga(4))
            marked = marked == 0 ? n : -1;
        else
            EXPECT_EQ(c, vga(1)) << "field " << n;
    }
    return marked;
}

// Sums the mismatches of all six labels, each compared in colour 11 on its own line. 0 means that
// moving the marker damaged none of them.
int labelMismatches(const Image& image) {
    int bad = 0;
    for (int n = 1; n <= 6; ++n)
        bad += textMismatches(image, MAIN_FIELD_LABELS[n - 1], areaX(360), areaY(MAIN_FIELD_LINES[n - 1]), H_LEFT,
                              V_CENTRE, vga(11));
    return bad;
}

// The cursor starts on field 1, so Enter edits it without any move. The starting 8 percent gives
// 28.325 x 0.08 = 2.266, which is the distance that must outlast the edit.
TEST_F(Session, EnterEditsFieldOneAndKeepsDerivedFiguresUntilCalculate) {
    // The shots sit between the keys, so each shows the screen as the keys before it left it. The
    // closing x is the key that ends the wait on Calculate's result.
    runToQuit("<shot before> <Enter> <shot panel> 8.5 <shot typed> <Enter> <shot after> c <shot calc> x");
    Image before = shot("before"), panel = shot("panel"), typed = shot("typed"), after = shot("after"),
          calc = shot("calc");

    EXPECT_EQ(textMismatches(panel, "Enter", areaX(148), areaY(350), H_CENTRE, V_CENTRE, vga(0)), 0);
    EXPECT_EQ(textMismatches(panel, MAIN_FIELD_LABELS[0], areaX(148), areaY(360), H_CENTRE, V_CENTRE, vga(0)), 0);
    EXPECT_EQ(textMismatches(panel, "Esc to abort...", 319, 470, H_CENTRE, V_TOP, vga(4)), 0);
    // These three pixels run down one column of the entry box: row 370 is its top edge, 375 its
    // face and 386 its bottom edge.
    EXPECT_EQ(panel.at(areaX(150), areaY(375)), vga(8)) << "entry box";
    EXPECT_EQ(panel.at(areaX(150), areaY(386)), vga(15)) << "entry box bottom edge";
    EXPECT_EQ(panel.at(areaX(150), areaY(370)), vga(0)) << "entry box top edge";
    EXPECT_EQ(panel.at(areaX(60), areaY(330)), vga(7)) << "panel face";
    EXPECT_EQ(textMismatches(typed, "8.5", areaX(139), areaY(379), H_CENTRE, V_CENTRE, vga(15)), 0);

    EXPECT_EQ(fieldFigureMismatches(after, 1, "8.5%"), 0);
    // The box reaches from 25,325 to 270,410, so this area covers it and some rows below. Any
    // pixel not in the background colour 1 would be a remnant of the panel.
    EXPECT_EQ(countNot(after, areaX(25), areaY(325), areaX(270), areaY(425), vga(1)), 0) << "panel removed";
    EXPECT_EQ(menuBarMismatches(after), 0);
    // Above the bottom bar only the figure changed.
    int changed = 0;
    for (int y = 0; y < 467; ++y)
        for (int x = 0; x < 640; ++x) {
            bool inFigure = x >= areaX(270) && x <= areaX(355) && y >= areaY(328) && y <= areaY(338);
            if (!inFigure && before.at(x, y) != after.at(x, y)) ++changed;
        }
    EXPECT_EQ(changed, 0);
    // The derived F.O.C. distance still belongs to 8 percent...
    EXPECT_EQ(textMismatches(after, "2.266", areaX(332), areaY(143), H_LEFT, V_CENTRE, vga(14)), 0);
    // ...until Calculate draws the screen in full: 28.325 x 8.5% = 2.408.
    EXPECT_EQ(textMismatches(calc, "2.408", areaX(332), areaY(143), H_LEFT, V_CENTRE, vga(14)), 0);
}

// One edit on a fresh start: where to move, what to type and how the figure must then look.
struct FormatCase {
    const char* name;
    const char* keys;  // cursor moves before Enter
    // Counts from 1. It selects the figure to compare and is also the field the marker must be on,
    // so it has to agree with where `keys` leads from field 1.
    int field;
    const char* typed;
    const char* shown;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase. Without it a failing case is listed as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

// Session is already a GoogleTest fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second Test base.
class EditFormats : public Session, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(EditFormats, ShowsTheFieldsFormat) {
    const FormatCase& c = GetParam();
    // Spaces separate the parts of a script, so an empty `keys` leaves just a leading space and
    // the edit opens on field 1.
    runToQuit(std::string(c.keys) + " <Enter> " + c.typed + " <Enter> <shot after>");
    Image after = shot("after");
    EXPECT_EQ(fieldFigureMismatches(after, c.field, c.shown), 0);
    EXPECT_EQ(markedField(after), c.field) << "the marker stays";
}

// The moves start from field 1: three Tabs reach 4, four Downs reach 5, one Up wraps to 6 and one
// Space reaches 2. Between them the cases cover one decimal with a percent sign, two decimals with
// a g, and three decimals alone. A lone minus counts as zero and is shown without a sign.
INSTANTIATE_TEST_SUITE_P(Fields, EditFormats,
                         ::testing::Values(FormatCase{"Percent", "", 1, "8.5", "8.5%"},
                                           FormatCase{"Grams", "<Tab><Tab><Tab>", 4, "400", "400.00 g"},
                                           FormatCase{"PointLength", "<Down><Down><Down><Down>", 5, "0.75", "0.750"},
                                           FormatCase{"PointBalanceFromUp", "<Up>", 6, "-1", "-1.000"},
                                           FormatCase{"ZeroFromMinus", "<Space>", 2, "-", "0.000"}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Up wraps from field 1 to field 6. A prompt that always named the first field would pass the
// field 1 test and fail here.
TEST_F(Session, EditPromptUsesTheCurrentLabel) {
    runToQuit("<Up> <Enter> <shot panel> <Esc>");
    Image panel = shot("panel");
    EXPECT_EQ(textMismatches(panel, MAIN_FIELD_LABELS[5], areaX(147), areaY(360), H_CENTRE, V_CENTRE, vga(0)), 0);
}

TEST_F(Session, EscInEditChangesNothing) {
    // 12 is typed before Esc so that there is an entry to throw away.
    runToQuit("<shot before> <Enter> 12 <Esc> <shot after>");
    Image before = shot("before"), after = shot("after");
    // The status bar's last row stays below the restored menu bar.
    EXPECT_EQ(differentAbove(before, after, 467), 0);
    EXPECT_EQ(menuBarMismatches(after), 0);
}

// Tab, Space and Down all step forward. From field 1 the five mixed keys reach field 6, and one
// more Space wraps back to 1.
TEST_F(Session, FieldCursorWrapsAndRepaintsBothBars) {
    runToQuit(
        "<shot start> <Up> <shot up> <Down> <shot down> <Tab><Space><Down><Tab><Space> "
        "<shot six> <Space> <shot wrapped>");
    struct Step {
        const char* shot;
        int marked;
    } steps[] = {{"start", 1}, {"up", 6}, {"down", 1}, {"six", 6}, {"wrapped", 1}};
    for (const Step& s : steps) {
        Image image = shot(s.shot);
        EXPECT_EQ(markedField(image), s.marked) << s.shot;
        EXPECT_EQ(labelMismatches(image), 0) << s.shot;
    }
    // After a full trip round the fields the whole screen must match the first shot, so no repaint
    // may leave a trace.
    EXPECT_EQ(countDifferent(shot("start"), shot("wrapped")), 0);
    // The bell character would show that a cursor key had been refused as unknown.
    EXPECT_EQ(result.out.find('\a'), std::string::npos);
}

// The expected weight agrees with 100 x (12 + 0.5) / (15 - 12) = 416.6667. Y then puts 15 in field
// 2, the weight in field 4 and 0.5 in field 6, while the other three fields keep their starting
// figures.
TEST_F(Session, WeightComputesAndYStores) {
    runToQuit(
        "w <shot ask> 100<Enter> 15<Enter> 12<Enter> 0.5<Enter> <shot result> Y <shot main> c "
        "<shot calc> x");
    Image ask = shot("ask"), resultShot = shot("result"), main = shot("main"), calc = shot("calc");

    EXPECT_EQ(textMismatches(ask, "This will calculate the", areaX(320), areaY(80), H_CENTRE, V_CENTRE, vga(14)), 0);
    EXPECT_EQ(textMismatches(ask, "Enter the weight of point you are using", areaX(320), areaY(120), H_CENTRE, V_CENTRE,
                             vga(0)),
              0);
    EXPECT_EQ(ask.at(areaX(300), areaY(135)), vga(8)) << "first entry box";
    EXPECT_EQ(textMismatches(ask, "Esc to abort...", 319, 470, H_CENTRE, V_TOP, vga(4)), 0);

    struct Line {
        const char* text;
        // The colour also tells the two kinds of line apart: 15 marks a typed number, anything
        // else a centred text.
        int y, colour;
    } lines[] = {
        {"100", 139, 15},
        {"15", 188, 15},
        {"12", 237, 15},
        {"0.5", 296, 15},
        {"(where point and arrow would meet to balance position)", 169, 0},
        {"Enter the balance position with the point installed", 208, 0},
        {"balance position of the point", 277, 0},
        {"The weight of the arrow without the point installed is:", 316, 14},
        {"416.6667 Grains", 326, 14},
        {"Would you like these numbers placed", 356, 4},
        {"into the main screen? Y N", 366, 4},
    };
    for (const Line& l : lines) {
        // Typed numbers start at x 306 and run right; texts are centred at 320.
        bool typed = l.colour == 15;
        // Half of an 8-pixel character is taken off 306, so a typed number is compared from its
        // left edge at 302.
        int x = typed ? 306 - 4 : 320;
        EXPECT_EQ(textMismatches(resultShot, l.text, areaX(x), areaY(l.y), typed ? H_LEFT : H_CENTRE, V_CENTRE,
                                 vga(l.colour)),
                  0)
            << l.text;
    }

    EXPECT_EQ(fieldFigureMismatches(main, 2, "15.000"), 0);
    EXPECT_EQ(fieldFigureMismatches(main, 4, "416.67 g"), 0);
    EXPECT_EQ(fieldFigureMismatches(main, 6, "0.500"), 0);
    EXPECT_EQ(fieldFigureMismatches(main, 1, "8.0%"), 0) << "untouched";
    EXPECT_EQ(fieldFigureMismatches(main, 3, "27.450"), 0) << "untouched";
    EXPECT_EQ(fieldFigureMismatches(main, 5, "0.875"), 0) << "untouched";
    // This set-up was never saved or opened under a name, so Calculate shows it as untitled.
    EXPECT_EQ(textMismatches(calc, "*** Untitled ***", 320, 474, H_CENTRE, V_CENTRE, vga(0)), 0);
}

// `keys` continues right after the w that opens the Weight panel and must lead back to the main
// screen without storing anything.
struct RefusalCase {
    const char* name;
    const char* keys;
};
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class WeightRefused : public Session, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(WeightRefused, LeavesTheMainScreenUnchanged) {
    runToQuit(std::string("<shot before> w ") + GetParam().keys + " <shot after>");
    // The whole screen is compared, the bottom bar included, unlike the Esc test of Edit, which
    // stops at row 467.
    EXPECT_EQ(countDifferent(shot("before"), shot("after")), 0);
}

// The first five cases answer the final question with something other than Y, and Enter counts as
// a refusal too. The last four press Esc at each of the four entries in turn, with digits already
// typed in all but the fourth.
INSTANTIATE_TEST_SUITE_P(Answers, WeightRefused,
                         ::testing::Values(RefusalCase{"AnswerN", "100<Enter>15<Enter>12<Enter>0.5<Enter> N"},
                                           RefusalCase{"AnswerLowerN", "100<Enter>15<Enter>12<Enter>0.5<Enter> n"},
                                           RefusalCase{"AnswerEnter", "100<Enter>15<Enter>12<Enter>0.5<Enter> <Enter>"},
                                           RefusalCase{"AnswerEsc", "100<Enter>15<Enter>12<Enter>0.5<Enter> <Esc>"},
                                           RefusalCase{"AnswerArrow", "100<Enter>15<Enter>12<Enter>0.5<Enter> <Up>"},
                                           RefusalCase{"EscFirst", "10<Esc>"},
                                           RefusalCase{"EscSecond", "100<Enter> 15<Esc>"},
                                           RefusalCase{"EscThird", "100<Enter>15<Enter> 12<Esc>"},
                                           RefusalCase{"EscFourth", "100<Enter>15<Enter>12<Enter> <Esc>"}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

// The result box of Edit and Calculate: a colour-5 outline with inner bottom
// and right lines, then white left and top edges over it.
const PixelSample RESULT_BOX[] = {
    {"top-left corner", 25, 325, 15},
    {"top-right corner", 270, 325, 15},
    {"bottom-left corner", 25, 410, 0},
    {"bottom-right corner", 270, 410, 0},
    {"left above the corner", 25, 409, 15},
    {"right below the corner", 270, 326, 0},
    {"inner top-left", 26, 326, 15},
    {"inner top-right", 269, 326, 15},
    {"inner bottom-left", 26, 409, 0},
    {"inner bottom-right", 269, 409, 0},
    {"inner left", 26, 408, 15},
    {"inner top at the outline", 26, 325, 15},
    {"bottom inner", 150, 409, 0},
    {"right inner", 269, 380, 0},
    {"face", 30, 330, 7},
    {"outside", 24, 380, 1},
};
// Edit's entry box: a colour-5 outline, then white bottom and right edges.
const PixelSample EDIT_ENTRY_BOX[] = {
    {"box top-left", 100, 370, 0},     {"box top-right", 195, 370, 15},
    {"box bottom-left", 100, 386, 15}, {"box bottom-right", 195, 386, 15},
    {"box left", 100, 378, 0},         {"box right", 195, 378, 15},
    {"box face", 190, 378, 8},         {"box face inside the left edge", 101, 371, 8},
};

struct PanelCase {
    const char* name;
    const char* key;
    // True for Edit, which has a box to type in; Calculate shows the same outer box without one.
    bool entryBox;
};
void PrintTo(const PanelCase& c, std::ostream* out) {
    *out << c.name;
}

class ResultBox : public Session, public ::testing::WithParamInterface<PanelCase> {};

// Corners show the drawing order, because two edges meet there and the later one wins. At the top
// right the white top edge covers 270,325 and the dark right edge shows from row 326 down.
TEST_P(ResultBox, EdgesAreDrawnInOrder) {
    // Esc closes either panel: it aborts Edit and ends the wait in Calculate.
    runToQuit(std::string(GetParam().key) + " <shot panel> <Esc>");
    Image panel = shot("panel");
    EXPECT_EQ(pixelMismatches(panel, RESULT_BOX, std::size(RESULT_BOX), "panel"), 0);
    if (GetParam().entryBox) {
        EXPECT_EQ(pixelMismatches(panel, EDIT_ENTRY_BOX, std::size(EDIT_ENTRY_BOX), "panel"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ResultBox,
                         ::testing::Values(PanelCase{"Edit", "<Enter>", true}, PanelCase{"Calculate", "c", false}),
                         [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

TEST_F(Session, EditRepaintsTheWholeFigureArea) {
    // "394.00 g" is wider than "1.00 g": none of it may stay left of the new figure.
    runToQuit("<Tab><Tab><Tab> <Enter> 1 <Enter> <shot after>");
    Image after = shot("after");
    EXPECT_EQ(fieldFigureMismatches(after, 4, "1.00 g"), 0);
    // Six characters of 8 pixels ending at 355 start at 307, so the area up to 306 must be
    // background. The old eight characters started at 291, and a leftover would show between 291
    // and 306.
    EXPECT_EQ(countNot(after, areaX(270), areaY(373), areaX(355 - 6 * 8 - 1), areaY(383), vga(1)), 0);
}

// The Weight panel is dark bottom and right, its lit edges drawn last; the
// entry boxes are sunken with one-pixel edges, white bottom and right last.
const PixelSample WEIGHT_PANEL[] = {
    {"top-left corner", 90, 60, 15},
    {"top-right corner", 550, 60, 15},
    {"bottom-left corner", 90, 385, 15},
    {"bottom-right corner", 550, 385, 0},
    {"inner top-left", 91, 61, 15},
    {"inner top-right", 549, 61, 15},
    {"inner bottom-left", 91, 384, 15},
    {"inner bottom-right", 549, 384, 0},
    {"top", 300, 60, 15},
    {"top inner", 300, 61, 15},
    {"left", 90, 200, 15},
    {"left inner", 91, 200, 15},
    {"bottom", 300, 385, 0},
    {"bottom inner", 300, 384, 0},
    {"right", 550, 200, 0},
    {"right inner", 549, 200, 0},
    {"face", 93, 370, 7},
    {"outside", 89, 200, 1},
    {"box top-left", 273, 130, 0},
    {"box top-right", 367, 130, 15},
    {"box bottom-left", 273, 146, 15},
    {"box bottom-right", 367, 146, 15},
    {"box top", 280, 130, 0},
    {"box left", 273, 138, 0},
    {"box bottom", 280, 146, 15},
    {"box right", 367, 138, 15},
    {"box face", 274, 131, 8},
    {"box face right", 366, 145, 8},
};

TEST_F(Session, WeightPanelAndBoxHaveTheirEdgesInDrawingOrder) {
    // The shot is taken at the first question, so the box samples in rows 130 to 146 belong to the
    // first entry box.
    runToQuit("w <shot ask> <Esc>");
    Image ask = shot("ask");
    EXPECT_EQ(pixelMismatches(ask, WEIGHT_PANEL, std::size(WEIGHT_PANEL), "ask"), 0);
}

// With both positions at 12 the divisor 12 - 12 is zero. The program must carry the infinite
// result through to the main screen instead of stopping, and a small y is accepted like Y.
TEST_F(Session, EqualBalancePositionsGiveAnInfiniteWeight) {
    runToQuit("w 100<Enter>12<Enter>12<Enter>0.5<Enter> <shot result> y <shot main>");
    EXPECT_EQ(textMismatches(shot("result"), "inf Grains", areaX(320), areaY(326), H_CENTRE, V_CENTRE, vga(14)), 0);
    EXPECT_EQ(fieldFigureMismatches(shot("main"), 4, "inf g"), 0);
}

}  // namespace

namespace {

TEST_F(Session, AFunctionKeyAtTheQuestionIsOneKeystroke) {
    // F1's scan code (';') must not reach the next entry field.
    runToQuit("w 100<Enter>15<Enter>12<Enter>0.5<Enter> <F1> f s x <Enter> <Esc>");
    std::string library = readFile(dir + "/SAVEFWS.DTA");
    // A record begins with its description line, so a stray character taken into the entry would
    // show up in these first three bytes.
    EXPECT_EQ(library.substr(0, 3), "x\r\n") << library.substr(0, 10);
}

}  // namespace
