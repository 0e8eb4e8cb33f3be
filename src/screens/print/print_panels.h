// Seams between the Print command's text and graphic halves.
#pragma once

#include <string>

// The print-type panel with its status bar.
void drawPrintTypePanel();
// The inside of the print-type panel, cleared for the panels that follow it.
void refillPrintPanel();

// The first line (at most size - 1 characters) of a small settings file;
// empty when the file has none. False, buffer untouched, when the file
// cannot be opened.
bool readSettingsLine(const char* name, char* buffer, int size);
// Replaces a small settings file; "\n*** Cannot create <name>" when it fails.
void writeSettingsFile(const char* name, const std::string& contents, bool textMode);

enum GraphicStart {
    GRAPHIC_BACK_TO_MENU,  // refused (DOS version); show the print-type panel again
    GRAPHIC_HANDED_OVER,   // graphicPrintPending is 1: leave the command loop
    GRAPHIC_ABORTED,       // Esc in the driver panel; the main screen is drawn
};
// The graphic printout's first half, from its DOS version test.
GraphicStart startGraphicPrint();
