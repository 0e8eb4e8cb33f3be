// The main screen: title bar and frame, the arrow schematic with its
// dimension lines and figures, the field list and the menu bar. The
// schematic and field list take their colours, so the print screen shares them.
#include "screens/main/main_screen.h"

#include <cctype>
#include <cstring>
#include <string>

#include "calc/balance.h"
#include "platform/screen/graphics.h"
#include "state/state.h"
#include "ui/click_map.h"
#include "ui/figures.h"
#include "ui/screen_kit.h"

const MainField MAIN_FIELDS[ARROW_FIELD_COUNT] = {
    {"Front of Center percent", 1, "%", 333},
    {"Balance position without point", 3, "", 347},
    {"Length of arrow without point", 3, "", 363},
    {"Weight of arrow without point", 2, " g", 378},
    {"Length of point", 3, "", 393},
    {"Balance position of point", 3, "", 408},
};

namespace {

// The menu bar's words and their key letters as drawHotText overlays them:
// the text with each word's first letter left out, the mask with only those.
std::string menuText;
std::string menuKeys;

constexpr int FIELD_LABEL_X = 360;
constexpr int FIELD_FIGURE_X = 355;
constexpr int MARKER_LEFT = 358;
constexpr int MARKER_RIGHT = 599;

// One horizontal or vertical piece of pixel art.
struct Stroke {
    int colour;
    int x1, y1, x2, y2;
};

// The arrow, drawn in this order: colour-5 lines, light grey, white, dark
// grey. The point is a field point tapering to its tip at (40, 174); the
// nock has a string groove cut into its back end.
constexpr Stroke ARROW[] = {
    // colour 5: point's lower edge, collar, nock joint and lower edge, groove bottom, shadow
    {5, 45, 176, 69, 176},
    {5, 50, 177, 69, 177},
    {5, 67, 170, 67, 177},
    {5, 68, 170, 68, 177},
    {5, 69, 170, 69, 177},
    {5, 564, 170, 564, 177},
    {5, 565, 177, 588, 177},
    {5, 586, 173, 586, 174},
    {5, 53, 178, 587, 178},
    // light grey: point's upper face, shaft rows, nock highlight
    {7, 46, 171, 66, 171},
    {7, 44, 172, 66, 172},
    {7, 41, 173, 66, 173},
    {7, 70, 170, 563, 170},
    {7, 70, 174, 563, 174},
    {7, 70, 175, 563, 175},
    {7, 565, 171, 591, 171},
    // white: the shaft's lit rows
    {15, 70, 171, 563, 171},
    {15, 70, 172, 563, 172},
    {15, 70, 173, 563, 173},
    // dark grey: point's upper edge and shaded underside, shaft shade, nock body
    {8, 47, 170, 66, 170},
    {8, 44, 171, 45, 171},
    {8, 42, 172, 43, 172},
    {8, 40, 174, 66, 174},
    {8, 42, 175, 66, 175},
    {8, 70, 176, 563, 176},
    {8, 70, 177, 563, 177},
    {8, 565, 170, 588, 170},
    {8, 590, 170, 593, 170},
    {8, 565, 172, 593, 172},
    {8, 565, 173, 585, 173},
    {8, 565, 174, 585, 174},
    {8, 565, 175, 593, 175},
    {8, 565, 176, 591, 176},
};

// The upper vane's rows from 170 upwards; the lower vane mirrors it.
constexpr int VANE_ROWS[19][2] = {
    {446, 551}, {447, 550}, {449, 549}, {452, 548}, {456, 548}, {459, 547}, {462, 546},
    {465, 546}, {468, 545}, {472, 545}, {476, 544}, {480, 543}, {484, 542}, {488, 542},
    {493, 541}, {498, 540}, {504, 538}, {510, 536}, {519, 528},
};

// A marker's colour is one of the three balance positions' colours.
struct Marker {
    int x, y;
    int SchematicColours::*colour;
};
constexpr Marker MARKERS[] = {
    {339, 179, &SchematicColours::markerNoPoint}, {62, 179, &SchematicColours::markerPoint},
    {278, 179, &SchematicColours::markerFoc},     {36, 278, &SchematicColours::markerPoint},
    {36, 288, &SchematicColours::markerFoc},      {36, 298, &SchematicColours::markerNoPoint},
};

struct Extension {
    int x, top, bottom;
};
constexpr Extension EXTENSIONS[] = {
    {39, 17, 134},   {39, 150, 163},  {39, 185, 261},  {62, 130, 163},  {62, 185, 224},
    {66, 50, 163},   {278, 130, 163}, {278, 185, 224}, {317, 130, 163}, {317, 185, 261},
    {339, 100, 134}, {339, 150, 163}, {339, 185, 224}, {594, 17, 163},  {594, 185, 261},
};

struct DimensionPiece {
    int y, left, right;
};
constexpr DimensionPiece DIMENSIONS[] = {
    {29, 39, 281},   {29, 351, 594},  {62, 66, 295},   {62, 365, 594},  {88, 30, 39},
    {88, 66, 75},    {112, 66, 168},  {112, 238, 339}, {142, 53, 62},   {142, 66, 135},
    {142, 205, 278}, {142, 317, 326}, {212, 62, 135},  {212, 205, 278}, {212, 308, 317},
    {212, 339, 348}, {249, 39, 143},  {249, 213, 317}, {249, 317, 421}, {249, 491, 592},
};

struct Arrowhead {
    int x, y;
    bool pointsLeft;
};
constexpr Arrowhead ARROWHEADS[20] = {
    {40, 29, true},    {593, 29, false}, {67, 62, true},    {593, 62, false},  {38, 88, false},
    {67, 88, true},    {67, 112, true},  {338, 112, false}, {61, 142, false},  {67, 142, true},
    {277, 142, false}, {318, 142, true}, {63, 212, true},   {277, 212, false}, {316, 212, false},
    {340, 212, true},  {40, 249, true},  {316, 249, false}, {318, 249, true},  {593, 249, false},
};

void drawArrowhead(const Arrowhead& a) {
    int back = a.pointsLeft ? 3 : -3, mid = a.pointsLeft ? 2 : -2;
    moveto(a.x + back, a.y - 3);
    lineto(a.x + back, a.y + 3);
    lineto(a.x, a.y);
    lineto(a.x + mid, a.y - 2);
    lineto(a.x + mid, a.y + 2);
}

// The drawing area's width: a figure that would run past its edges is cut.
constexpr int AREA_WIDTH = 638;

// A figure in its place; one that is not a number, or too long for the
// place (a value no arrow has, read from a record), shows a dash there.
void writeFigure(int x, int y, int justify, float value, int decimals = 3, const char* suffix = "") {
    settextjustify(justify, CENTER_TEXT);
    std::string figure = placedFigure(value, decimals, suffix);
    int width = textwidth(figure.c_str());
    int left = justify == RIGHT_TEXT ? x - width : justify == CENTER_TEXT ? x - width / 2 : x;
    bool fits = left >= 0 && left + width <= AREA_WIDTH;
    TextCursor cursor{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    drawTextLine(cursor, "%s", fits ? figure.c_str() : "-");
}

void drawFigures(const SchematicColours& colours) {
    const BalanceResults& r = balanceResults;
    const ArrowSetup& a = arrowSetup;
    setcolor(colours.figures);
    writeFigure(316, 30, CENTER_TEXT, r.totalLength);
    writeFigure(330, 63, CENTER_TEXT, a.lengthWithoutPoint);
    writeFigure(203, 113, CENTER_TEXT, a.balanceWithoutPoint);
    writeFigure(172, 143, CENTER_TEXT, r.focBalancePosition);
    writeFigure(170, 213, CENTER_TEXT, r.pointLeverArm);
    writeFigure(colours.pointBalanceFigureX, 143, RIGHT_TEXT, a.pointBalance);
    writeFigure(81, 89, LEFT_TEXT, a.pointLength);
    writeFigure(178, 250, CENTER_TEXT, r.halfLength);
    writeFigure(456, 250, CENTER_TEXT, r.halfLength);
    writeFigure(332, 143, LEFT_TEXT, r.focDistance);
    writeFigure(354, 213, LEFT_TEXT, r.centreToBalance);

    for (int n = 1; n <= 6; ++n) drawFieldFigure(n, colours.figures);
}

void drawArrow(const SchematicColours& colours) {
    for (const Stroke& s : ARROW) {
        setcolor(s.colour);
        line(s.x1, s.y1, s.x2, s.y2);
    }
    setcolor(colours.vanes);
    for (int row = 0; row < 19; ++row) {
        line(VANE_ROWS[row][0], 170 - row, VANE_ROWS[row][1], 170 - row);
        line(VANE_ROWS[row][0], 177 + row, VANE_ROWS[row][1], 177 + row);
    }
}

void drawDimensions(const SchematicColours& colours) {
    setcolor(colours.dimension);
    for (const Extension& e : EXTENSIONS) line(e.x, e.top, e.x, e.bottom);
    for (const DimensionPiece& d : DIMENSIONS) line(d.left, d.y, d.right, d.y);
    for (const Arrowhead& a : ARROWHEADS) drawArrowhead(a);
}

void markerBar(int n, int colour) {
    int y = MAIN_FIELDS[n - 1].y;
    setfillstyle(SOLID_FILL, colour);
    bar(MARKER_LEFT, y - 5, MARKER_RIGHT, y + 4);
}

void writeLabel(int n, int colour) {
    const MainField& field = MAIN_FIELDS[n - 1];
    setcolor(colour);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    outtextxy(FIELD_LABEL_X, field.y, field.label);
    // The row up to its neighbours' (14 to 16 pixels apart), bar and label.
    int right = FIELD_LABEL_X + textwidth(field.label) - 1;
    addChoicePlace(MAIN_FIELD_CHOICES, n, MARKER_LEFT, field.y - 7, right > MARKER_RIGHT ? right : MARKER_RIGHT,
                   field.y + 6);
}

}  // namespace

const SchematicColours MAIN_COLOURS = {
    .background = COLOUR_BACKGROUND_BLUE,
    .figures = COLOUR_YELLOW,
    .vanes = COLOUR_BROWN,
    .markerPoint = COLOUR_YELLOW,
    .markerFoc = COLOUR_LIGHT_MAGENTA,
    .markerNoPoint = COLOUR_LIGHT_BLUE,
    .dimension = COLOUR_LIGHT_GREEN,
    .markerBar = COLOUR_RED,
    .labels = COLOUR_LIGHT_CYAN,
    .pointBalanceFigureX = 49,
};

void drawSchematic(const SchematicColours& colours) {
    computeBalance();
    setlinestyle(SOLID_LINE, 0, 1);
    setbkcolor(colours.background);
    setpalette(COLOUR_DARK, 0);

    drawFigures(colours);
    drawArrow(colours);
    for (const Marker& m : MARKERS) drawMarkerGlyph(m.x, m.y, colours.*m.colour);
    drawDimensions(colours);
}

void drawFieldList(const SchematicColours& colours) {
    markerBar(1, colours.markerBar);
    for (int n = 1; n <= 6; ++n) writeLabel(n, colours.labels);
    TextCursor legend{45, 280};
    drawTextLine(legend, "Balance position of point");
    drawTextLine(legend, "F.O.C. balance position");
    drawTextLine(legend, "Balance position without point");
}

void setMainCommands(const MainCommand* commands, int count) {
    menuText.clear();
    menuKeys.clear();
    for (int i = 0; i < count; ++i) {
        const char* word = commands[i].word;
        if (!commands[i].onMenuBar || word[0] == '\0') continue;
        if (!menuText.empty()) {
            menuText.append(4, ' ');
            menuKeys.append(4, ' ');
        }
        menuText.push_back(' ');
        menuText.append(word + 1);
        menuKeys.push_back(word[0]);
        menuKeys.append(std::strlen(word) - 1, ' ');
    }
}

bool runsCommand(const MainCommand& command, uint16_t key) {
    const unsigned char letter = static_cast<unsigned char>(command.word[0]);
    if (key == std::tolower(letter) || key == std::toupper(letter)) return true;
    for (uint16_t other : command.otherKeys)
        if (other != 0 && other == key) return true;
    return false;
}

void drawMenuBar(int left, int right) {
    setviewport(0, 0, screenMaxX, screenMaxY, 1);
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    bar(left, 468, right, 478);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    drawHotText(320, 474, menuText.c_str(), menuKeys.c_str(), COLOUR_DARK);
    setDrawingArea();
}

void drawFieldFigure(int n, int colour) {
    setcolor(colour);
    const MainField& field = MAIN_FIELDS[n - 1];
    writeFigure(FIELD_FIGURE_X, field.y, RIGHT_TEXT, arrowField(arrowSetup, n), field.decimals, field.suffix);
}

void drawFieldLabel(int n, bool marked) {
    markerBar(n, marked ? COLOUR_RED : COLOUR_BACKGROUND_BLUE);
    writeLabel(n, COLOUR_LIGHT_CYAN);
}

void drawMainScreen() {
    programFlags.currentField = 1;
    setviewport(0, 0, screenMaxX, screenMaxY, 1);
    drawWindowFrame("FLETCHWISE PLUS");
    drawSchematic(MAIN_COLOURS);
    if (programFlags.hideMenuBar == 0) drawMenuBar(0, 639);
    drawFieldList(MAIN_COLOURS);
}
