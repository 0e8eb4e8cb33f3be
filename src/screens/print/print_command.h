// Print: the text report and the graphic printout.
#pragma once

#include <string>

struct DosFile;

// The Print command (P).
void runPrintCommand();
// The graphic printout's continuation, when the command loop is entered
// with graphicPrintPending 1.
void continueGraphicPrint();

// --- The text printout ---

// printerPortName from port.cfg: "LPT1".."LPT4" as stored, else "LPT1".
void loadPortName();
// Writes the four characters of name to port.cfg, no line end.
void savePortName(const char* name);
// True when any of the four ports reports exactly 0x90.
bool printerReady();
// The report of the current set-up, as the printer receives it before the
// device's line-end translation. Its figures (balanceResults) are computed
// afresh from arrowSetup.
std::string textReport();
// Sends textReport() to an open printer stream; false when it did not get through.
bool writeTextReport(DosFile* printer);

// --- The graphic printout ---

struct PrinterDriver {
    char key;                 // 'A'..'P'
    const char* description;  // as shown in the driver panel
    const char* commandLine;  // as stored in fws.cfg
};
inline constexpr int PRINTER_DRIVER_COUNT = 16;
extern const PrinterDriver printerDriverTable[PRINTER_DRIVER_COUNT];

// graphicsCommandLine from fws.cfg; true when it is one of the table's lines.
bool loadGraphicsConfig();
// Writes graphicsCommandLine to fws.cfg in binary, no line end.
void saveGraphicsConfig();
// The black-and-white copy of the main screen (with hideMenuBar 1).
void drawPrintScreen();
// The print screen with its result box and description line: what the
// screen print sends.
void drawPrintCopy();
