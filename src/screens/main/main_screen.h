// The main screen.
#pragma once

#include <cstdint>

#include "state/arrow_setup.h"

// One row of the field list.
struct MainField {
    const char* label;   // "Front of Center percent", ...
    int decimals;        // of the figure
    const char* suffix;  // after the figure: "%", "" or " g"
    int y;               // centre line of figure and label
};
// Fields 1..6 at index 0..5; field n's value is arrowField(arrowSetup, n).
extern const MainField MAIN_FIELDS[ARROW_FIELD_COUNT];
// The click map's list of the field rows: a click on one marks that field.
inline constexpr int MAIN_FIELD_CHOICES = 1;

// The colours the arrow schematic and the field list are drawn in: the main
// screen's here, the black-and-white print screen's in its own header.
struct SchematicColours {
    int background;  // setbkcolor
    int figures;     // schematic and field figures
    int vanes;
    int markerPoint;          // balance position of point
    int markerFoc;            // F.O.C. balance position
    int markerNoPoint;        // balance position without point
    int dimension;            // extension and dimension lines, arrowheads
    int markerBar;            // the first field's bar
    int labels;               // field labels and the marker legend
    int pointBalanceFigureX;  // right end of the point balance figure
};
extern const SchematicColours MAIN_COLOURS;

// Computes the balance, sets the background and black, then draws the
// figures, field figures, arrow, markers and dimension lines.
void drawSchematic(const SchematicColours& colours);
// The first field's marker bar, the field labels and the marker legend.
void drawFieldList(const SchematicColours& colours);

// A command of the main screen. Its word's first letter, in either case,
// runs it, and so do its other keys; the menu bar shows the words of the
// commands on it, in the table's order, their first letters in red. The
// command loop's table (app) is the one list of them.
struct MainCommand {
    const char* word;       // "Help", ...
    bool onMenuBar;         // its word on the menu bar
    uint16_t otherKeys[2];  // 0: none
    void (*run)();          //
    bool mayHandOver;       // the graphic printout may leave the command loop after it
};
// The table the menu bar is drawn from (kept, not copied), until set none:
// the bar is drawn without words.
void setMainCommands(const MainCommand* commands, int count);
// True when key runs the command.
bool runsCommand(const MainCommand& command, uint16_t key);

// Draws the whole main screen; sets currentField to 1 and runs computeBalance.
void drawMainScreen();
// The menu bar in screen coordinates: fills (left, 468)-(right, 478) light
// grey and writes the commands' words at (320, 474), four blanks apart; the
// drawing area afterwards.
void drawMenuBar(int left, int right);
// Writes field n's figure in colour, right-justified at x 355 on its line.
void drawFieldFigure(int n, int colour);
// Paints the label area of field n (red when marked, blue otherwise) and
// writes its label in light cyan. Each label drawn is choice n of
// MAIN_FIELD_CHOICES on the click map.
void drawFieldLabel(int n, bool marked);
