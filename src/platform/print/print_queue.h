// The system print queue: the ports named "cups:" and "cups:QUEUE" hand it
// whole jobs. One implementation a print system; the program's list of
// backends names the one it was linked with. Only src/platform uses this.
#pragma once

#include <string>

#include "platform/print/printing.h"

struct PrintQueue {
    // Ready: the print system answers and the destination exists, accepts
    // jobs and is not stopped. An empty destination is the user's default.
    PrinterProblem (*check)(const std::string& destination);
    // One job of the document: PRINTER_TEXT as plain text, PRINTER_PICTURE a
    // PNG printed landscape and fitted to the page, PRINTER_SIZED_PICTURE a
    // PNG printed upright at its stated resolution, not fitted.
    PrinterProblem (*submit)(const std::string& destination, const std::string& title, PrinterDocument document,
                             const std::string& bytes);
};

extern const PrintQueue CUPS_PRINT_QUEUE;

// The print queue the program was linked with; null when it has none.
extern const PrintQueue* const SYSTEM_PRINT_QUEUE;
