// The black-and-white print copy: the main screen's schematic and field
// list in colours that survive a black-and-white printout, on a white
// background, under its own title bar, strip and frame.
#include "screens/print/print_copy.h"

#include "platform/screen/graphics.h"
#include "screens/calculate/calculate.h"
#include "screens/main/main_screen.h"
#include "state/state.h"
#include "ui/screen_kit.h"

// Point balance light grey, F.O.C. balance dark grey, balance without point
// black; the marker bar in the background's white, so no field shows marked.
const SchematicColours PRINT_COLOURS = {
    .background = COLOUR_WHITE,
    .figures = COLOUR_DARK,
    .vanes = COLOUR_LIGHT_GREY,
    .markerPoint = COLOUR_LIGHT_GREY,
    .markerFoc = COLOUR_DARK_GREY,
    .markerNoPoint = COLOUR_DARK,
    .dimension = COLOUR_DARK,
    .markerBar = COLOUR_WHITE,
    .labels = COLOUR_DARK,
    // Two pixels further left than on the main screen.
    .pointBalanceFigureX = 47,
};

namespace {

// Title bar, bottom strip and frame in dark grey.
void drawPrintFrame() {
    setviewport(0, 0, screenMaxX, screenMaxY, 1);
    cleardevice();
    setfillstyle(SOLID_FILL, COLOUR_DARK_GREY);
    bar(0, 468, 639, 479);
    bar(0, 0, 639, 12);
    setTextStyleChecked(DEFAULT_FONT, HORIZ_DIR, 1);
    int h = textheight("H");
    settextjustify(CENTER_TEXT, TOP_TEXT);
    setcolor(COLOUR_WHITE);
    outtextxy(screenMaxX / 2, 3, "FLETCHWISE");
    setviewport(0, h + 4, screenMaxX, screenMaxY - h - 4, 1);
    ViewPort view;
    getviewsettings(&view);
    setlinestyle(SOLID_LINE, 0, 1);
    setcolor(COLOUR_DARK_GREY);
    rectangle(0, 0, view.right - view.left, view.bottom - view.top);
    setcolor(COLOUR_DARK);
    line(0, 0, view.right - view.left, 0);
    setDrawingArea();
}

// The unfilled bevelled box round the print screen's result.
void drawPrintResultBox() {
    const PanelStyle printBox{COLOUR_WHITE, COLOUR_LIGHT_GREY, COLOUR_DARK, 2, false};
    drawPanelEdges(25, 325, 270, 410, printBox, "LBRT");
    drawIdealPointWeightLines(352, COLOUR_DARK);
}

void drawPrintDescription() {
    setviewport(0, 0, screenMaxX, screenMaxY, 1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(COLOUR_WHITE);
    textCursor.x = 320;
    textCursor.y = 475;
    drawTextLine(textCursor, "%s", setupTitle().c_str());
    setDrawingArea();
}

}  // namespace

void drawPrintScreen() {
    drawPrintFrame();
    drawSchematic(PRINT_COLOURS);
    drawFieldList(PRINT_COLOURS);
}

void drawPrintCopy() {
    programFlags.hideMenuBar = 1;
    drawPrintScreen();
    programFlags.hideMenuBar = 0;
    drawPrintResultBox();
    drawPrintDescription();
}
