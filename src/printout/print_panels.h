// What every printout shares, the text printout of any command and the
// graphic printout: the print window, the printer-ready test, the job titles
// and the words for a printer's trouble.
#pragma once

#include <string>

// The print window, empty, with its status bar: where the Print command's
// print-type panel and the text printout's panels are drawn.
void drawPrintWindow();
// The inside of the print window, cleared for the panels that follow.
void refillPrintPanel();

// True when any of the four ports reports exactly 0x90.
bool printerReady();

// "FLETCHWISE PLUS <kind> - <description>", or "- Untitled".
std::string printJobTitle(const char* kind);

// What went wrong on port 0..3 in the program's words, at most maxChars
// long (a long printer name is shortened); empty when there is nothing to
// add to the I/O error panel.
std::string printerTroubleText(int port, int maxChars);
// That text centred at (x, y) in the panel's dark text colour, when there is
// any; the drawing colour is red again afterwards.
void drawPrinterTrouble(int port, int x, int y, int maxChars);
