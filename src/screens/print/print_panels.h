// What both printouts share: the print-type panel, the small settings files,
// the printer-ready test, the job titles and the words for a printer's
// trouble.
#pragma once

#include <string>

// The print-type panel with its status bar.
void drawPrintTypePanel();
// Its window alone, empty, with the status bar: where the text printout's
// panels are drawn.
void drawPrintWindow();
// The inside of the print-type panel, cleared for the panels that follow it.
void refillPrintPanel();

// The first line (at most size - 1 characters) of a small settings file;
// empty when the file has none. False, buffer untouched, when the file
// cannot be opened.
bool readSettingsLine(const char* name, char* buffer, int size);
// Replaces a small settings file; "\n*** Cannot create <name>" when it fails.
void writeSettingsFile(const char* name, const std::string& contents, bool textMode);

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
