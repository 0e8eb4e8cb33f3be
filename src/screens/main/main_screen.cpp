// The main screen: title bar and frame, the arrow schematic with its
// dimension lines and figures, the field list and the menu bar. The
// schematic and field list take their colours, so the print screen shares them.
#include "screens/main/main_screen.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "calc/balance.h"
#include "platform/screen/graphics.h"
#include "state/state.h"
#include "ui/click_map.h"
#include "ui/figures.h"
#include "ui/screen_kit.h"

// Draws the main screen from constant tables of pixel positions, taking most colours from the
// SchematicColours passed in. drawMainScreen lays down the frame and then calls drawSchematic,
// which runs computeBalance before any figure is written; the menu bar and field list follow. Edit
// mode redraws single rows through drawFieldFigure and drawFieldLabel. Fields are numbered from 1,
// so field n is entry n - 1 here, and the order must agree with arrowField.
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
// The commands' keys that the menu bar has no word for, with their words.
std::vector<std::pair<uint16_t, std::string>> keysOffTheBar;

constexpr int FIELD_LABEL_X = 360;
constexpr int FIELD_FIGURE_X = 355;
// The bar starts between the figures, which end at 355, and the labels, which start at 360, so
// moving the marker never paints over a figure.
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
    // A pointer to member, so the same table picks its colour from whichever scheme is being
    // drawn.
    int SchematicColours::*colour;
};
// The three at y 179 sit under the arrow; the three at x 36 are the legend's keys and must keep
// the order of the legend texts in drawFieldList.
constexpr Marker MARKERS[] = {
    {339, 179, &SchematicColours::markerNoPoint}, {62, 179, &SchematicColours::markerPoint},
    {278, 179, &SchematicColours::markerFoc},     {36, 278, &SchematicColours::markerPoint},
    {36, 288, &SchematicColours::markerFoc},      {36, 298, &SchematicColours::markerNoPoint},
};

struct Extension {
    int x, top, bottom;
};
// Some lines are split to leave room for a figure: x 39 and x 339 both stop at 134 and resume at
// 150, because figures are written across them at y 143.
constexpr Extension EXTENSIONS[] = {
    {39, 17, 134},   {39, 150, 163},  {39, 185, 261},  {62, 130, 163},  {62, 185, 224},
    {66, 50, 163},   {278, 130, 163}, {278, 185, 224}, {317, 130, 163}, {317, 185, 261},
    {339, 100, 134}, {339, 150, 163}, {339, 185, 224}, {594, 17, 163},  {594, 185, 261},
};

struct DimensionPiece {
    int y, left, right;
};
// The pieces leave a gap for the figure. At y 29 the gap runs from 281 to 351, and its middle,
// 316, is where drawFigures centres the total length.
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
// Tips stop one pixel short of the extension line, as 40 beside 39. Where the span is too narrow,
// as for the point length at y 88, the heads stand outside it and point inwards.
constexpr Arrowhead ARROWHEADS[20] = {
    {40, 29, true},    {593, 29, false}, {67, 62, true},    {593, 62, false},  {38, 88, false},
    {67, 88, true},    {67, 112, true},  {338, 112, false}, {61, 142, false},  {67, 142, true},
    {277, 142, false}, {318, 142, true}, {63, 212, true},   {277, 212, false}, {316, 212, false},
    {340, 212, true},  {40, 249, true},  {316, 249, false}, {318, 249, true},  {593, 249, false},
};

void drawArrowhead(const Arrowhead& a) {
    // Offsets run from the tip back into the head: a left-pointing head at x 40 has its back edge
    // at 43 and its inner stroke at 42.
    int back = a.pointsLeft ? 3 : -3, mid = a.pointsLeft ? 2 : -2;
    moveto(a.x + back, a.y - 3);
    lineto(a.x + back, a.y + 3);
    lineto(a.x, a.y);
    lineto(a.x + mid, a.y - 2);
    lineto(a.x + mid, a.y + 2);
}

// The drawing area's width: a figure that would run past its edges is cut.
constexpr int AREA_WIDTH = 638;

// The box outtextxy(x, y, text) writes in, a pixel wider all round.
ScreenBox textBox(int x, int y, const char* text) {
    ViewPort view;
    getviewsettings(&view);
    TextSettings style;
    gettextsettings(&style);
    int width = textwidth(text), height = textheight(text);
    int left = x + view.left, top = y + view.top;
    if (style.horizontal == CENTER_TEXT)
        left -= width / 2;
    else if (style.horizontal == RIGHT_TEXT)
        left -= width;
    if (style.vertical == CENTER_TEXT)
        top -= height / 2;
    else if (style.vertical == BOTTOM_TEXT)
        top -= height;
    return {left - 1, top - 1, left + width, top + height};
}

// A figure as it is written: its text at (x, y), justified so, and the box
// it is written in.
struct PlacedFigure {
    int x, y, justify;
    std::string text;
    ScreenBox box;
};

bool sameFigure(const PlacedFigure& a, const PlacedFigure& b) {
    return a.x == b.x && a.y == b.y && a.justify == b.justify && a.text == b.text;
}

// A figure in its place; one that is not a number, or too long for the
// place (a value no arrow has, read from a record), shows a dash there.
// Leaves the figure's justification in force.
PlacedFigure placeFigure(int x, int y, int justify, float value, int decimals = 3, const char* suffix = "") {
    settextjustify(justify, CENTER_TEXT);
    std::string figure = placedFigure(value, decimals, suffix);
    int width = textwidth(figure.c_str());
    int left = justify == RIGHT_TEXT ? x - width : justify == CENTER_TEXT ? x - width / 2 : x;
    bool fits = left >= 0 && left + width <= AREA_WIDTH;
    PlacedFigure placed{x, y, justify, fits ? std::move(figure) : std::string("-"), {}};
    placed.box = textBox(x, y, placed.text.c_str());
    return placed;
}

void writePlaced(const PlacedFigure& figure) {
    settextjustify(figure.justify, CENTER_TEXT);
    TextCursor cursor{static_cast<int16_t>(figure.x), static_cast<int16_t>(figure.y)};
    drawTextLine(cursor, "%s", figure.text.c_str());
}

void writeFigure(int x, int y, int justify, float value, int decimals = 3, const char* suffix = "") {
    writePlaced(placeFigure(x, y, justify, value, decimals, suffix));
}

PlacedFigure placeFieldFigure(int n) {
    const MainField& field = MAIN_FIELDS[n - 1];
    return placeFigure(FIELD_FIGURE_X, field.y, RIGHT_TEXT, arrowField(arrowSetup, n), field.decimals, field.suffix);
}

// The schematic's figures and then the field figures, in the order they
// are written.
std::vector<PlacedFigure> schematicFigures(const SchematicColours& colours) {
    const BalanceResults& r = balanceResults;
    const ArrowSetup& a = arrowSetup;
    std::vector<PlacedFigure> figures;
    figures.reserve(11 + ARROW_FIELD_COUNT);
    figures.push_back(placeFigure(316, 30, CENTER_TEXT, r.totalLength));
    figures.push_back(placeFigure(330, 63, CENTER_TEXT, a.lengthWithoutPoint));
    figures.push_back(placeFigure(203, 113, CENTER_TEXT, a.balanceWithoutPoint));
    figures.push_back(placeFigure(172, 143, CENTER_TEXT, r.focBalancePosition));
    figures.push_back(placeFigure(170, 213, CENTER_TEXT, r.pointLeverArm));
    figures.push_back(placeFigure(colours.pointBalanceFigureX, 143, RIGHT_TEXT, a.pointBalance));
    figures.push_back(placeFigure(81, 89, LEFT_TEXT, a.pointLength));
    figures.push_back(placeFigure(178, 250, CENTER_TEXT, r.halfLength));
    figures.push_back(placeFigure(456, 250, CENTER_TEXT, r.halfLength));
    figures.push_back(placeFigure(332, 143, LEFT_TEXT, r.focDistance));
    figures.push_back(placeFigure(354, 213, LEFT_TEXT, r.centreToBalance));
    for (int n = 1; n <= ARROW_FIELD_COUNT; ++n) figures.push_back(placeFieldFigure(n));
    return figures;
}

void drawFigures(const SchematicColours& colours) {
    setcolor(colours.figures);
    for (const PlacedFigure& figure : schematicFigures(colours)) writePlaced(figure);
}

void drawArrow(const SchematicColours& colours) {
    for (const Stroke& s : ARROW) {
        setcolor(s.colour);
        line(s.x1, s.y1, s.x2, s.y2);
    }
    setcolor(colours.vanes);
    // Row 0 lies on the shaft's edge rows, 170 and 177, and row 18 reaches 152 and 195. The vanes
    // come after the strokes so that they cover the shaft there.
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
    // Ten pixels high, less than the row spacing: field 1 covers 328 to 337 and field 2 starts at
    // 342.
    bar(MARKER_LEFT, y - 5, MARKER_RIGHT, y + 4);
}

// Field n's row on the click map: up to its neighbours' (14 to 16 pixels
// apart), bar and label.
void addFieldPlace(int n) {
    const MainField& field = MAIN_FIELDS[n - 1];
    int right = FIELD_LABEL_X + textwidth(field.label) - 1;
    addChoicePlace(MAIN_FIELD_CHOICES, n, MARKER_LEFT, field.y - 7, right > MARKER_RIGHT ? right : MARKER_RIGHT,
                   field.y + 6);
}

void writeLabel(int n, int colour) {
    const MainField& field = MAIN_FIELDS[n - 1];
    setcolor(colour);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    outtextxy(FIELD_LABEL_X, field.y, field.label);
    addFieldPlace(n);
}

// The schematic's settings, before its figures.
void beginSchematic(const SchematicColours& colours) {
    computeBalance();
    setlinestyle(SOLID_LINE, 0, 1);
    setbkcolor(colours.background);
    setpalette(COLOUR_DARK, 0);
}

// The schematic's arrow, markers and dimension lines, drawn over its figures.
void drawSchematicLines(const SchematicColours& colours) {
    drawArrow(colours);
    for (const Marker& m : MARKERS) drawMarkerGlyph(m.x, m.y, colours.*m.colour);
    drawDimensions(colours);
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
    beginSchematic(colours);
    drawFigures(colours);
    drawSchematicLines(colours);
}

void drawFieldList(const SchematicColours& colours) {
    // The bar goes first, since it would paint over the label. Field 1 is the one marked because
    // drawMainScreen resets currentField to 1.
    markerBar(1, colours.markerBar);
    for (int n = 1; n <= 6; ++n) writeLabel(n, colours.labels);
    // The legend sets neither colour nor justification; it relies on those left by the last
    // writeLabel call.
    TextCursor legend{45, 280};
    drawTextLine(legend, "Balance position of point");
    drawTextLine(legend, "F.O.C. balance position");
    drawTextLine(legend, "Balance position without point");
}

void setMainCommands(const MainCommand* commands, int count) {
    menuText.clear();
    menuKeys.clear();
    keysOffTheBar.clear();
    for (int i = 0; i < count; ++i) {
        const char* word = commands[i].word;
        if (word[0] == '\0') continue;
        if (!commands[i].onMenuBar) {
            keysOffTheBar.emplace_back(static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(word[0]))), word);
            continue;
        }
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

namespace {

// The commands off the bar as key hints over it, after its words' places.
void addKeysOffTheBar(int left, int right) {
    for (const auto& [key, word] : keysOffTheBar) addKeyHint(left, 468, right, 478, key, word.c_str());
}

}  // namespace

void drawMenuBar(int left, int right) {
    setviewport(0, 0, screenMaxX, screenMaxY, 1);
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    bar(left, 468, right, 478);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    drawHotText(320, 474, menuText.c_str(), menuKeys.c_str(), COLOUR_DARK);
    addKeysOffTheBar(left, right);
    setDrawingArea();
}

void drawFieldFigure(int n, int colour) {
    setcolor(colour);
    const MainField& field = MAIN_FIELDS[n - 1];
    // Nothing is erased here, so a caller replacing an old figure must clear its place first, as
    // repaintFigure does.
    writeFigure(FIELD_FIGURE_X, field.y, RIGHT_TEXT, arrowField(arrowSetup, n), field.decimals, field.suffix);
}

void drawFieldLabel(int n, bool marked) {
    // Unmarking is painting the bar in the background colour. The colours are the main screen's
    // own, not a scheme's, and the label must be rewritten because the bar covers it.
    markerBar(n, marked ? COLOUR_RED : COLOUR_BACKGROUND_BLUE);
    writeLabel(n, COLOUR_LIGHT_CYAN);
}

namespace {

// The main screen but its figures is the same every time it is drawn from
// the same settings: the frame and title bar below the figures; the arrow,
// markers and dimension lines, the menu bar and the field list over them.
// Those parts are drawn once into a layer kept here, and each draw copies
// it, writes the figures, and puts back what the parts over them wrote
// where the figures went, so the picture, the click map and the settings
// left are the ones drawing every part gives. The layer is made again when
// what it was drawn from changes: the settings in force as the screen is
// begun, the screen's size and adapter, the menu bar hidden or shown, the
// commands on it and off it.
struct Layer {
    bool made = false;
    DrawingSettings entry{};
    int16_t maxX = 0, maxY = 0, driver = 0, mode = 0;
    bool menuBar = false;
    std::string menuText, menuKeys;
    std::vector<std::pair<uint16_t, std::string>> keysOffTheBar;
    std::vector<uint8_t> picture;  // every part but the figures
    std::vector<uint8_t> over;     // what the parts over the figures wrote, NOT_WRITTEN elsewhere
    DrawingSettings figures{};     // in force as the figures are drawn
    DrawingSettings after{};       // in force once every part is drawn
    // Of each row, the groups of 8 pixels (bit g: pixels 8g to 8g + 7) that
    // hold a pixel of over: where a figure may have been drawn over.
    std::vector<uint64_t> overGroups;  // SCREEN_HEIGHT * GROUP_WORDS
    // The screen shows the layer and these figures on it, but for what was
    // written since the last draw.
    bool shown = false;
    std::vector<PlacedFigure> shownFigures;
    // The click map's places as the last draw added them, and whether no
    // figure lay on them (so they may be added again as they were).
    std::vector<KeptPlace> places;
    bool placesClear = false;
};
Layer layer;

// No colour number: a screen of them shows what the parts over the figures write.
constexpr uint8_t NOT_WRITTEN = 0xFF;
constexpr int GROUP_WORDS = (SCREEN_WIDTH / 8 + 63) / 64;

// What the parts over the figures wrote inside the box, over the screen.
void overlayOver(const ScreenBox& box) {
    const int firstGroup = std::max(box.left, 0) / 8, lastGroup = std::min(box.right, SCREEN_WIDTH - 1) / 8;
    for (int y = std::max(box.top, 0); y <= std::min(box.bottom, SCREEN_HEIGHT - 1); ++y) {
        const uint64_t* groups = &layer.overGroups[static_cast<size_t>(y) * GROUP_WORDS];
        bool any = false;
        for (int g = firstGroup; g <= lastGroup && !any; ++g) any = (groups[g / 64] >> (g % 64)) & 1;
        if (any) overlayScreenBox(layer.over.data(), box.left, y, box.right, y, NOT_WRITTEN);
    }
}

bool meets(const ScreenBox& a, const ScreenBox& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool overlaps(const ScreenBox& a, const KeptPlace& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The click map's places, as the menu bar and the field labels add them;
// as the last draw added them where it drew no figure on them, nor this one.
void addPlaces(bool menuBar, const std::vector<ScreenBox>& figures) {
    bool clear = layer.placesClear;
    for (const ScreenBox& box : figures)
        for (const KeptPlace& place : layer.places) clear = clear && !overlaps(box, place);
    if (clear) {
        addKeptPlaces(layer.places);
        return;
    }
    layer.places.clear();
    keepPlacesIn(&layer.places);
    if (menuBar) {
        setviewport(0, 0, screenMaxX, screenMaxY, 1);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        addHotTextPlaces(320, 474, menuText.c_str(), menuKeys.c_str());
        addKeysOffTheBar(0, 639);
    }
    setDrawingArea();
    for (int n = 1; n <= ARROW_FIELD_COUNT; ++n) addFieldPlace(n);
    keepPlacesIn(nullptr);
    layer.placesClear = true;
    for (const ScreenBox& box : figures)
        for (const KeptPlace& place : layer.places) layer.placesClear = layer.placesClear && !overlaps(box, place);
}

void drawUnderFigures() {
    drawWindowFrame("FLETCHWISE PLUS");
    beginSchematic(MAIN_COLOURS);
}

void drawOverFigures(bool menuBar) {
    drawSchematicLines(MAIN_COLOURS);
    if (menuBar) drawMenuBar(0, 639);
    drawFieldList(MAIN_COLOURS);
}

bool layerFits(const DrawingSettings& entry, bool menuBar) {
    return layer.made && layer.entry == entry && layer.maxX == screenMaxX && layer.maxY == screenMaxY &&
           layer.driver == detectedDriver && layer.mode == detectedMode && layer.menuBar == menuBar &&
           layer.menuText == menuText && layer.menuKeys == menuKeys && layer.keysOffTheBar == keysOffTheBar;
}

// Draws the parts below the figures, and those over them on a screen of
// NOT_WRITTEN, and keeps both; the settings as they were afterwards. The
// click map's places the second drawing adds are replaced by the draw.
void makeLayer(const DrawingSettings& entry, bool menuBar) {
    layer.made = true;
    layer.shown = false;
    layer.placesClear = false;
    layer.entry = entry;
    layer.maxX = screenMaxX;
    layer.maxY = screenMaxY;
    layer.driver = detectedDriver;
    layer.mode = detectedMode;
    layer.menuBar = menuBar;
    layer.menuText = menuText;
    layer.menuKeys = menuKeys;
    layer.keysOffTheBar = keysOffTheBar;
    layer.picture.resize(SCREEN_WIDTH * SCREEN_HEIGHT);
    layer.over.assign(SCREEN_WIDTH * SCREEN_HEIGHT, NOT_WRITTEN);
    drawUnderFigures();
    layer.figures = drawingSettings();
    copyScreenOut(layer.picture.data());
    copyScreenIn(layer.over.data());
    drawOverFigures(menuBar);
    layer.after = drawingSettings();
    copyScreenOut(layer.over.data());
    layer.overGroups.assign(static_cast<size_t>(SCREEN_HEIGHT) * GROUP_WORDS, 0);
    for (size_t i = 0; i < layer.picture.size(); ++i) {
        if (layer.over[i] == NOT_WRITTEN) continue;
        layer.picture[i] = layer.over[i];
        const size_t group = i % SCREEN_WIDTH / 8;
        layer.overGroups[i / SCREEN_WIDTH * GROUP_WORDS + group / 64] |= uint64_t{1} << (group % 64);
    }
    setDrawingSettings(entry);
}

}  // namespace

void drawMainScreen() {
    programFlags.currentField = 1;
    setviewport(0, 0, screenMaxX, screenMaxY, 1);
    const DrawingSettings entry = drawingSettings();
    const bool menuBar = programFlags.hideMenuBar == 0;
    if (!layerFits(entry, menuBar)) makeLayer(entry, menuBar);

    // The layer back on the screen where it was drawn on since the last
    // draw from it, or all of it; then the figures that are not on it as
    // they were: those changed, those where the screen was drawn on, and
    // those a figure written anew lies on (or lay on), which are put back
    // first, then written in their order and the parts over them put back
    // where they lie.
    const ScreenBox since = takeWrittenBox();
    if (layer.shown)
        copyScreenBoxIn(layer.picture.data(), since.left, since.top, since.right, since.bottom);
    else
        copyScreenIn(layer.picture.data());
    setDrawingSettings(layer.figures);
    computeBalance();
    std::vector<PlacedFigure> figures = schematicFigures(MAIN_COLOURS);
    const std::vector<PlacedFigure>& before = layer.shownFigures;
    const bool kept = layer.shown && before.size() == figures.size();
    std::vector<bool> anew(figures.size(), !kept);
    for (size_t i = 0; kept && i < figures.size(); ++i)
        anew[i] = !sameFigure(figures[i], before[i]) || meets(before[i].box, since);
    for (bool spread = kept; spread;) {
        spread = false;
        for (size_t i = 0; i < figures.size(); ++i) {
            for (size_t j = 0; !anew[i] && j < figures.size(); ++j) {
                if (anew[j] && (meets(figures[i].box, figures[j].box) || meets(figures[i].box, before[j].box)))
                    anew[i] = spread = true;
            }
        }
    }
    for (size_t i = 0; kept && i < figures.size(); ++i) {
        const ScreenBox& b = before[i].box;
        const bool putBack =
            b.left >= since.left && b.right <= since.right && b.top >= since.top && b.bottom <= since.bottom;
        if (anew[i] && !putBack) copyScreenBoxIn(layer.picture.data(), b.left, b.top, b.right, b.bottom);
    }
    setcolor(MAIN_COLOURS.figures);
    for (size_t i = 0; i < figures.size(); ++i)
        if (anew[i]) writePlaced(figures[i]);
    std::vector<ScreenBox> boxes;
    for (size_t i = 0; i < figures.size(); ++i) {
        if (anew[i]) overlayOver(figures[i].box);
        boxes.push_back(figures[i].box);
    }
    addPlaces(menuBar, boxes);
    setDrawingSettings(layer.after);
    layer.shownFigures = std::move(figures);
    layer.shown = true;
    takeWrittenBox();
}
