// The graphic printout: the printer driver choice, the hand-over to start-up
// and the continuation that prints the black-and-white screen.
#pragma once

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
