// Seams between the Print command's text and graphic halves.
#pragma once

// The print-type panel with its status bar.
void drawPrintTypePanel();

enum GraphicStart {
    GRAPHIC_BACK_TO_MENU,  // refused (DOS version); show the print-type panel again
    GRAPHIC_HANDED_OVER,   // graphicPrintPending is 1: leave the command loop
    GRAPHIC_ABORTED,       // Esc in the driver panel; the main screen is drawn
};
// The graphic printout's first half, from its DOS version test.
GraphicStart startGraphicPrint();
