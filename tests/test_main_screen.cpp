// The main screen and Calculate, end to end through the real binary, and the
// figure formatting of non-finite values.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "e2e.h"
#include "headless_screen.h"
#include "library_fixtures.h"
#include "platform/screen/graphics.h"
#include "program_run.h"
#include "screen_checks.h"
#include "screens/main/main_screen.h"
#include "state/state.h"
#include "ui/click_map.h"
#include "ui/figures.h"
#include "ui/screen_kit.h"

namespace {

// The expected text and its anchor; h says which way the text runs from x. In the field list the
// figure "8.0%" ends at 355 (H_RIGHT) and its label starts at 360 (H_LEFT) on the same row 333.
struct Placed {
    const char* text;
    int x, y;  // drawing-area point
    HJust h;
};

// The eleven figures of the arrow picture and the six of the field list.
const Placed DEFAULT_FIGURES[] = {
    {"28.325", 316, 30, H_CENTRE},  {"27.450", 330, 63, H_CENTRE},  {"14.562", 203, 113, H_CENTRE},
    {"11.022", 172, 143, H_CENTRE}, {"11.147", 170, 213, H_CENTRE}, {"0.125", 49, 143, H_RIGHT},
    {"0.875", 81, 89, H_LEFT},      {"14.163", 178, 250, H_CENTRE}, {"14.163", 456, 250, H_CENTRE},
    {"2.266", 332, 143, H_LEFT},    {"1.275", 354, 213, H_LEFT},    {"8.0%", 355, 333, H_RIGHT},
    {"14.562", 355, 347, H_RIGHT},  {"27.450", 355, 363, H_RIGHT},  {"394.00 g", 355, 378, H_RIGHT},
    {"0.875", 355, 393, H_RIGHT},   {"0.125", 355, 408, H_RIGHT},
};

// The first six share their rows, 333 to 408, with the field list figures; the last three stand
// beside the legend marks sampled below.
const Placed LABELS[] = {
    {"Front of Center percent", 360, 333, H_LEFT},
    {"Balance position without point", 360, 347, H_LEFT},
    {"Length of arrow without point", 360, 363, H_LEFT},
    {"Weight of arrow without point", 360, 378, H_LEFT},
    {"Length of point", 360, 393, H_LEFT},
    {"Balance position of point", 360, 408, H_LEFT},
    {"Balance position of point", 45, 280, H_LEFT},
    {"F.O.C. balance position", 45, 290, H_LEFT},
    {"Balance position without point", 45, 300, H_LEFT},
};

// One pixel and the palette index it must have. PICTURE_SAMPLES go through areaX and areaY before
// the lookup, while FRAME_SAMPLES hold screen coordinates and are looked up as they stand.
struct Sample {
    const char* what;
    int x, y;  // drawing-area point
    int colour;
};

// Some points come in pairs that fix an edge from both sides: the upper vane's tip is colour 6 at
// x 520, but two pixels to the left, at 518, the background colour 1 must show. Moving a shape by
// a few pixels therefore breaks a sample.
const Sample PICTURE_SAMPLES[] = {
    {"point tip", 40, 174, 8},
    {"point face", 50, 173, 7},
    {"point lower edge", 50, 176, 0},
    {"collar", 68, 173, 0},
    {"shaft row 170", 200, 170, 7},
    {"shaft white", 200, 172, 15},
    {"shaft row 174", 200, 174, 7},
    {"shaft shade", 200, 177, 8},
    {"nock body", 570, 170, 8},
    {"nock highlight", 570, 171, 7},
    {"nock groove", 592, 173, 1},
    {"shadow line", 300, 178, 0},
    {"upper vane", 500, 160, 6},
    {"upper vane tip", 520, 152, 6},
    {"above vane tip", 518, 152, 1},
    {"lower vane", 500, 187, 6},
    {"lower vane tip", 528, 195, 6},
    {"marker point", 62, 179, 14},
    {"marker F.O.C.", 278, 183, 13},
    {"marker without point", 339, 182, 9},
    {"legend point", 36, 282, 14},
    {"legend F.O.C.", 36, 288, 13},
    {"legend without point", 32, 302, 9},
    {"whole arrow line", 100, 29, 10},
    {"whole arrow gap", 290, 29, 1},
    {"extension nock", 594, 100, 10},
    {"extension tip", 39, 200, 10},
    {"extension gap", 39, 137, 1},
    {"arrowhead left tip", 40, 29, 10},
    {"arrowhead left back", 43, 26, 10},
    {"arrowhead right back", 590, 32, 10},
    {"short span head", 35, 85, 10},
    {"field 1 marker", 598, 333, 4},
    {"field 2 no marker", 598, 347, 1},
};

// Title bar, frame and the space under it, in screen coordinates.
const Sample FRAME_SAMPLES[] = {
    {"title bar lit top", 5, 0, 15},
    {"title bar lit top right", 639, 0, 15},
    {"title bar face", 5, 1, 7},
    {"title bar face low", 630, 11, 7},
    {"frame top-left is colour 5", 0, 12, 0},
    {"frame top-right is colour 5", 639, 12, 0},
    {"frame left", 0, 13, 15},
    {"frame right", 639, 13, 15},
    {"frame bottom-left", 0, 467, 15},
    {"frame bottom", 320, 467, 15},
    {"frame bottom-right", 639, 467, 15},
    {"inside the frame", 1, 466, 1},
    {"below the menu bar", 320, 479, 1},
};

using MainScreen = ProgramRun;

// The shot is taken before any command runs, so the figures are those of the start-up values. Exit
// status 1 is the expected result of leaving with two Escs, not a failure.
TEST_F(MainScreen, DefaultSetUpIsDrawn) {
    RunResult r = run("<Space> <shot main> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1);
    Image main = shot("main");
    ASSERT_TRUE(main.valid());

    for (const Placed& f : DEFAULT_FIGURES)
        EXPECT_EQ(textMismatches(main, f.text, areaX(f.x), areaY(f.y), f.h, V_CENTRE, vga(14)), 0)
            << f.text << " at " << f.x << "," << f.y;
    for (const Placed& l : LABELS)
        EXPECT_EQ(textMismatches(main, l.text, areaX(l.x), areaY(l.y), l.h, V_CENTRE, vga(11)), 0) << l.text;
    for (const Sample& s : PICTURE_SAMPLES) EXPECT_EQ(main.at(areaX(s.x), areaY(s.y)), vga(s.colour)) << s.what;
    for (const Sample& s : FRAME_SAMPLES) EXPECT_EQ(main.at(s.x, s.y), vga(s.colour)) << s.what;

    EXPECT_EQ(textMismatches(main, "FLETCHWISE PLUS", 319, 3, H_CENTRE, V_TOP, vga(0)), 0);
    // The title's 15 letters of 8 pixels centred on 319 start near x 259, so x 100 shows the bare
    // bar.
    EXPECT_EQ(main.at(100, 5), vga(7));
    EXPECT_EQ(main.at(0, 300), vga(15));
    EXPECT_EQ(main.at(639, 300), vga(15));
    EXPECT_EQ(main.at(300, 12), vga(0));  // the frame's top line is colour 5
    EXPECT_EQ(countNot(main, 0, 468, 639, 468, vga(7)), 0);
    EXPECT_EQ(menuBarMismatches(main), 0);
}

// Pixels of that colour in the rectangle of screen points (corners in).
int countColour(const Image& image, int left, int top, int right, int bottom, uint32_t rgb) {
    int total = (right - left + 1) * (bottom - top + 1);
    return total - countNot(image, left, top, right, bottom, rgb);
}

// A record holding values no arrow has (a hand edit, another program): a
// not-a-number and a figure too long for its place show a dash there, an
// infinity its word; nothing runs across the screen, and the library is
// left as it is.
TEST_F(MainScreen, FiguresThatAreNoNumbersOrDoNotFitShowADash) {
    std::string library =
        withCrLf(libraryRecord("Wild", {"8", "14.5625", "3.4e38", "nan", "0.875", "inf", "0", "0", "0", "0", "0",
                                        "0", "0",       "0",      "0",   "0",     "0",   "0", "0", "0", "0"}));
    put("SAVEFWS.DTA", library);
    RunResult r = run("<Space> f o 1 <Enter> <shot opened> <Space> <shot main> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1) << r.err;
    Image opened = shot("opened"), main = shot("main");
    ASSERT_TRUE(opened.valid() && main.valid());
    const char* const fields[6] = {"8.0%", "14.562", "-", "-", "0.875", "inf"};
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(fieldFigureMismatches(main, n, fields[n - 1]), 0) << "field " << n;
    // Nothing but the dashes left of the field list's figures.
    for (int n : {3, 4}) {
        int y = areaY(MAIN_FIELD_LINES[n - 1]);
        EXPECT_EQ(countColour(main, areaX(0), y - 4, areaX(340), y + 4, vga(14)), 0) << "field " << n;
    }
    // The whole arrow's length, centred over its line, is a dash alone.
    EXPECT_EQ(textMismatches(main, "-", areaX(316), areaY(30), H_CENTRE, V_CENTRE, vga(14)), 0);
    EXPECT_EQ(countColour(main, areaX(0), areaY(26), areaX(305), areaY(34), vga(14)), 0);
    EXPECT_EQ(countColour(main, areaX(327), areaY(26), areaX(637), areaY(34), vga(14)), 0);
    // No ideal point weight for a weight that is no number.
    EXPECT_EQ(textMismatches(opened, "- Grains", areaX(148), areaY(370), H_CENTRE, V_CENTRE, vga(14)), 0);
    EXPECT_TRUE(file("SAVEFWS.DTA") == library) << "the library changed";
}

TEST_F(MainScreen, CalculateShowsTheIdealWeightAndRestores) {
    RunResult r = run("<Space> <shot main> c <shot calc> x <shot after> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find('\a'), std::string::npos) << "the closing key runs no command";
    Image main = shot("main"), calc = shot("calc"), after = shot("after");
    ASSERT_TRUE(main.valid() && calc.valid() && after.valid());

    // The panel's corners in screen coordinates, edges included. Its texts are centred on 148, the
    // rounded middle of 25 and 270.
    const int panelLeft = areaX(25), panelTop = areaY(325);
    const int panelRight = areaX(270), panelBottom = areaY(410);
    EXPECT_EQ(textMismatches(calc, "Ideal point weight", areaX(148), areaY(340), H_CENTRE, V_CENTRE, vga(0)), 0);
    EXPECT_EQ(textMismatches(calc, "for this configuration is", areaX(148), areaY(350), H_CENTRE, V_CENTRE, vga(0)), 0);
    EXPECT_EQ(textMismatches(calc, "125 Grains", areaX(148), areaY(370), H_CENTRE, V_CENTRE, vga(14)), 0);
    EXPECT_EQ(textMismatches(calc, "Press any key to continue", areaX(148), areaY(400), H_CENTRE, V_CENTRE, vga(4)), 0);
    EXPECT_EQ(textMismatches(calc, "*** Untitled ***", 320, 474, H_CENTRE, V_CENTRE, vga(0)), 0);
    // The status bar under it: a white line at 467, light grey to the bottom.
    EXPECT_EQ(countNot(calc, 0, 467, 639, 467, vga(15)), 0);
    EXPECT_EQ(countNot(calc, 0, 468, 639, 469, vga(7)), 0);
    EXPECT_EQ(countNot(calc, 0, 479, 639, 479, vga(7)), 0);
    // The 16 characters of the name take 128 pixels, centred on 320 from x 256 to 383, so 255 is
    // the last column free of text. The rows checked at full width, 468, 469 and 479, lie above
    // and below the letters.
    EXPECT_EQ(countNot(calc, 0, 468, 255, 479, vga(7)), 0);
    // Result box: white top and left, dark bottom and right, two pixels each.
    EXPECT_EQ(calc.at(panelLeft, 380), vga(15));
    // The sides are sampled at y 380 and the top and bottom at x 150, well away from the corners
    // where light and dark edges meet.
    EXPECT_EQ(calc.at(panelLeft + 1, 380), vga(15));
    EXPECT_EQ(calc.at(150, panelTop), vga(15));
    EXPECT_EQ(calc.at(150, panelTop + 1), vga(15));
    EXPECT_EQ(calc.at(150, panelBottom), vga(0));
    EXPECT_EQ(calc.at(150, panelBottom - 1), vga(0));
    EXPECT_EQ(calc.at(panelRight, 380), vga(0));
    EXPECT_EQ(calc.at(panelRight - 1, 380), vga(0));

    // Drawn without its menu bar, the screen matches the full one everywhere
    // outside the panel and the bottom bar.
    int differ = 0;
    // Stops above row 467, where the status bar begins, because the name shown there replaces the
    // menu bar.
    for (int y = 0; y < 467; ++y)
        for (int x = 0; x < 640; ++x) {
            bool inPanel = x >= panelLeft && x <= panelRight && y >= panelTop && y <= panelBottom;
            if (!inPanel && calc.at(x, y) != main.at(x, y)) ++differ;
        }
    EXPECT_EQ(differ, 0);

    // Closed: the panel area is background again, the menu bar is back and
    // field 1 is marked.
    EXPECT_EQ(countNot(after, panelLeft, panelTop, panelRight, panelBottom, vga(1)), 0);
    EXPECT_EQ(menuBarMismatches(after), 0);
    EXPECT_EQ(after.at(areaX(598), areaY(333)), vga(4));
    int changed = 0;
    // Row 479 is left out: the status bar paints it light grey, while the main screen has colour 1
    // there.
    for (int y = 0; y < 479; ++y)
        for (int x = 0; x < 640; ++x)
            if (after.at(x, y) != main.at(x, y)) ++changed;
    EXPECT_EQ(changed, 0);
}

// Whatever key closes the result panel, it runs no command: Esc opens no
// Quit panel, Enter no Edit, and F1's scan code does not reach the loop.
class CalculateClosingKey : public MainScreen, public ::testing::WithParamInterface<const char*> {};

TEST_P(CalculateClosingKey, IsConsumedByThePanel) {
    // The key under test comes straight after c, so the open panel is the first to read it. A key
    // that leaked through would beep, alter the second shot or upset the two Escs that end the
    // run.
    RunResult r = run(std::string("<Space> <shot main> c ") + GetParam() + " <shot after> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find('\a'), std::string::npos);
    Image main = shot("main"), after = shot("after");
    ASSERT_TRUE(main.valid() && after.valid());
    int changed = 0;
    for (int y = 0; y < 479; ++y)
        for (int x = 0; x < 640; ++x)
            if (after.at(x, y) != main.at(x, y)) ++changed;
    EXPECT_EQ(changed, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, CalculateClosingKey, ::testing::Values("<Esc>", "<Enter>", "<F1>", "<Up>", "q"),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "<Esc>" becomes "Esc".
                             std::string name;
                             for (const char* c = info.param; *c; ++c)
                                 if (isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// In-process: the state drawMainScreen leaves behind, which the field cursor
// and the commands drawing over the screen start from.
TEST(MainScreenState, DrawLeavesTheDrawingAreaAndItsStyles) {
    // The drawing calls below need an open screen, so a failure ends the test here. The later
    // checks are EXPECTs, which let it run on to closegraph.
    ASSERT_TRUE(openHeadlessScreen());

    // Starts away from field 1 so that the reset made by drawMainScreen can be seen.
    programFlags.currentField = 4;
    programFlags.hideMenuBar = 0;
    drawMainScreen();
    EXPECT_EQ(programFlags.currentField, 1);

    // The view port is the inside of the frame, which takes columns 0 and 639 and rows 12 and 467.
    // Later bar, getpixel and outtextxy calls count from its corner, so (0, 0) there is screen (1,
    // 13).
    ViewPort view;
    getviewsettings(&view);
    EXPECT_EQ(view.left, 1);
    EXPECT_EQ(view.top, 13);
    EXPECT_EQ(view.right, 638);
    EXPECT_EQ(view.bottom, 466);
    EXPECT_NE(view.clip, 0);
    EXPECT_EQ(getcolor(), 11);

    // The fill is solid red.
    bar(10, 440, 12, 442);
    EXPECT_EQ(getpixel(11, 441), 4);
    // Text is left-justified and vertically centred: "I" written at (20, 445)
    // has its stem in the glyph's middle columns, rows 441 to 447.
    const uint8_t* glyph = bitmapGlyph('I');
    // Clears the ground to colour 1 first, since leftover pixels of colour 11 under the letter
    // would count as misses.
    setfillstyle(SOLID_FILL, 1);
    bar(0, 430, 40, 452);
    outtextxy(20, 445, "I");
    // Bit 0x80 is the glyph's leftmost column. A cell counts when glyph and screen disagree, so
    // both missing and stray pixels are caught. Row 0 is 441 because the 8-pixel cell starts 4
    // above 445.
    int misses = 0;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if (((glyph[row] & (0x80 >> col)) != 0) != (getpixel(20 + col, 441 + row) == 11)) ++misses;
    EXPECT_EQ(misses, 0);
    closegraph();
}

// The main screen drawn part by part, as every draw once did: the frame,
// the schematic with its figures, the menu bar, the field list.
void drawMainScreenPartByPart() {
    programFlags.currentField = 1;
    setviewport(0, 0, screenMaxX, screenMaxY, 1);
    drawWindowFrame("FLETCHWISE PLUS");
    drawSchematic(MAIN_COLOURS);
    if (programFlags.hideMenuBar == 0) drawMenuBar(0, 639);
    drawFieldList(MAIN_COLOURS);
}

// What a draw leaves: the picture, the settings, and what a click does at
// every fourth point of the screen.
struct DrawnScreen {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(SCREEN_WIDTH * SCREEN_HEIGHT);
    DrawingSettings settings{};
    std::vector<int> clicks;
    std::vector<std::string> keys;  // the keys the screen shows, as a host lists them
};

DrawnScreen drawnScreen() {
    DrawnScreen drawn;
    copyScreenOut(drawn.pixels.data());
    drawn.settings = drawingSettings();
    for (int y = 0; y < SCREEN_HEIGHT; y += 4) {
        for (int x = 0; x < SCREEN_WIDTH; x += 4) {
            ClickPlace place{};
            drawn.clicks.push_back(clickPlaceAt(x, y, &place) ? place.key * 1000 + place.list * 100 + place.index : -1);
        }
    }
    std::vector<KeyPlace> keys;
    shownKeyPlaces(keys);
    for (const KeyPlace& k : keys) drawn.keys.push_back(std::to_string(k.key) + " " + k.label);
    return drawn;
}

struct Random {
    uint64_t state;
    int below(int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
    }
};

void noCommand() {}
const MainCommand COMMANDS[] = {{"Help", true, {0, 0}, noCommand, false},
                                {"Edit", true, {0, 0}, noCommand, false},
                                {"Calculate", true, {0, 0}, noCommand, false},
                                {"Zoom", false, {0, 0}, noCommand, false},
                                {"Quit", true, {0, 0}, noCommand, false}};

// Each draw of the main screen gives what drawing it part by part gives,
// pixel for pixel, settings, click map and keys shown, whatever came
// before: values of
// every size (figures that run into the lines, dashes), the menu bar hidden
// and shown and its words changed, the settings left by other drawing, and
// panels, lines, text and the console drawn over the last draw.
TEST(MainScreenState, EachDrawIsTheDrawOfEveryPart) {
    ASSERT_TRUE(openHeadlessScreen());
    const float VALUES[] = {0.0f,
                            8.0f,
                            14.5625f,
                            27.45f,
                            -3.25f,
                            123456.7f,
                            -9.87654e7f,
                            1e30f,
                            -1e-6f,
                            394.0f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    const int VALUE_COUNT = sizeof VALUES / sizeof VALUES[0];
    Random random{12345};
    setMainCommands(COMMANDS, 5);
    drawMainScreen();
    int differences = 0;
    // First a long figure that lies over its neighbours, and then not (the
    // arrow 1e29 inches long, then as it was); then chance.
    const std::pair<int, float> SCRIPTED[] = {{3, 1e29f}, {3, 27.45f}, {3, -4e28f}, {6, 2.5f}, {3, 27.45f}};
    const int SCRIPTED_STEPS = sizeof SCRIPTED / sizeof SCRIPTED[0];
    for (int step = 0; step < 400 && differences < 5; ++step) {
        std::string what;
        if (step < SCRIPTED_STEPS) {
            arrowField(arrowSetup, SCRIPTED[step].first) = SCRIPTED[step].second;
            what = " value " + std::to_string(SCRIPTED[step].first);
        }
        // What happens between two draws, one thing or a few.
        for (int change = step < SCRIPTED_STEPS ? 0 : random.below(3) + 1; change > 0; --change) {
            switch (random.below(9)) {
                case 0:
                case 1: {
                    int n = random.below(ARROW_FIELD_COUNT) + 1;
                    arrowField(arrowSetup, n) = VALUES[random.below(VALUE_COUNT)];
                    what += " value " + std::to_string(n);
                    break;
                }
                case 2:
                    programFlags.hideMenuBar = static_cast<int16_t>(random.below(2));
                    what += " menu bar " + std::to_string(programFlags.hideMenuBar);
                    break;
                case 3:
                    setMainCommands(COMMANDS, random.below(5) + 1);
                    what += " commands";
                    break;
                case 4: {
                    // A panel: its places a layer over the screen's.
                    startClickLayer();
                    setviewport(0, 0, 639, 479, 1);
                    int left = random.below(600), top = random.below(440);
                    setfillstyle(SOLID_FILL, random.below(16));
                    bar(left, top, left + random.below(300), top + random.below(200));
                    addKeyPlace(left, top, left + 20, top + 10, 'Y', "Yes");
                    what += " panel";
                    break;
                }
                case 5:
                    setcolor(random.below(16));
                    line(random.below(640), random.below(480), random.below(640), random.below(480));
                    what += " line";
                    break;
                case 6:
                    settextjustify(random.below(3), random.below(3));
                    setcolor(random.below(16));
                    outtextxy(random.below(640), random.below(480), "over the figures");
                    what += " text";
                    break;
                case 7:
                    drawFieldLabel(random.below(ARROW_FIELD_COUNT) + 1, random.below(2) == 0);
                    drawFieldFigure(random.below(ARROW_FIELD_COUNT) + 1, random.below(16));
                    what += " field";
                    break;
                default:
                    // Settings other drawing leaves in force.
                    setTextStyleChecked(random.below(2) == 0 ? DEFAULT_FONT : GOTHIC_FONT, HORIZ_DIR, 1);
                    setpalette(random.below(16), random.below(16));
                    setlinestyle(SOLID_LINE, 0, 1);
                    setviewport(random.below(100), random.below(100), 639 - random.below(100), 479, 1);
                    what += " settings";
                    break;
            }
        }
        // The part-by-part draw from here, then the screen put back as it
        // was (the same pixels written, so a draw from the kept layer
        // knows what was drawn over it).
        std::vector<uint8_t> before(SCREEN_WIDTH * SCREEN_HEIGHT);
        copyScreenOut(before.data());
        const DrawingSettings settings = drawingSettings();
        const ScreenBox written = takeWrittenBox();
        const int16_t field = programFlags.currentField;
        // Each draw from the same click map (the panels' places are drawn
        // over by either).
        forgetClickPlaces();
        drawMainScreenPartByPart();
        const DrawnScreen expected = drawnScreen();
        copyScreenIn(before.data());
        takeWrittenBox();
        copyScreenBoxIn(before.data(), written.left, written.top, written.right, written.bottom);
        setDrawingSettings(settings);
        programFlags.currentField = field;
        forgetClickPlaces();

        drawMainScreen();
        const DrawnScreen drawn = drawnScreen();
        size_t wrong = 0;
        for (size_t i = 0; i < drawn.pixels.size(); ++i) wrong += drawn.pixels[i] != expected.pixels[i];
        EXPECT_EQ(wrong, 0u) << "step " << step << ":" << what;
        EXPECT_TRUE(drawn.settings == expected.settings) << "step " << step << ":" << what;
        EXPECT_TRUE(drawn.clicks == expected.clicks) << "step " << step << ":" << what;
        EXPECT_EQ(drawn.keys, expected.keys) << "step " << step << ":" << what;
        differences += wrong != 0 || !(drawn.settings == expected.settings) || drawn.clicks != expected.clicks ||
                       drawn.keys != expected.keys;
    }
    setMainCommands(nullptr, 0);
    closegraph();
}

// printf may write a NaN with its sign bit set as "-nan", so shownValue has to drop that sign, yet
// keep it for -inf and -1.5.
TEST(FigureFormat, NonFiniteValuesShowWithoutNegativeNan) {
    struct Case {
        double value;
        const char* shown;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {inf, "inf"}, {-inf, "-inf"}, {nan, "nan"}, {-nan, "nan"}, {-1.5, "-1.500"}, {0.0, "0.000"},
    };
    for (const Case& c : cases) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", shownValue(c.value));
        EXPECT_STREQ(text, c.shown);
    }
}

}  // namespace
