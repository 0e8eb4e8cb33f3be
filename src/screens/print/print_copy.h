// The black-and-white print copy: the main screen's schematic and field
// list in colours that survive a black-and-white printout.
#pragma once

#include "screens/main/main_screen.h"

// Point balance light grey, F.O.C. balance dark grey, balance without point
// black, on white.
extern const SchematicColours PRINT_COLOURS;

// The black-and-white copy of the main screen (with hideMenuBar 1).
void drawPrintScreen();
// The print screen with its result box and description line: what the
// screen print sends.
void drawPrintCopy();
