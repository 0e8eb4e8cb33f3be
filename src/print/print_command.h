// Print: the text report and the graphic printout.
#pragma once

// The Print command (P).
void runPrintCommand();
// The graphic printout's continuation, when the command loop is entered
// with graphicPrintPending 1.
void continueGraphicPrint();
