// The graphic printout: the printer driver choice, the hand-over to start-up
// and the continuation that prints the black-and-white screen.
#pragma once

struct PrinterDriver {
    char key;                 // 'A'..'P'
    const char* description;  // as shown in the driver panel
    const char* commandLine;  // as stored in fws.cfg
};
inline constexpr int PRINTER_DRIVER_COUNT = 16;
extern const PrinterDriver PRINTER_DRIVERS[PRINTER_DRIVER_COUNT];

enum GraphicStart {
    GRAPHIC_BACK_TO_MENU,  // refused (DOS version); show the print-type panel again
    GRAPHIC_HANDED_OVER,   // graphicPrintPending is 1: leave the command loop
    GRAPHIC_ABORTED,       // Esc in the driver panel; the main screen is drawn
};
// The graphic printout's first half, from its DOS version test.
GraphicStart startGraphicPrint();
// The continuation, when the command loop is entered with
// graphicPrintPending 1.
void continueGraphicPrint();

// graphicsCommandLine from fws.cfg; true when it is one of the table's lines.
bool loadGraphicsConfig();
// Writes graphicsCommandLine to fws.cfg in binary, no line end.
void saveGraphicsConfig();
