// The Print command: the print-type panel, then the text or the graphic
// printout.
#pragma once

// The Print command (P).
void runPrintCommand();
