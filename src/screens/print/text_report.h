// The Print command's text printout: the report of the current set-up, sent
// on the port chosen in port.cfg (printout/text_printout.h).
#pragma once

#include <string>

struct DosFile;

// From the confirmation panel on, until the report is sent or Esc.
void runTextPrintout();
// The report of the current set-up, as the printer receives it before the
// device's line-end translation. Its figures (balanceResults) are computed
// afresh from arrowSetup.
std::string textReport();
// Sends textReport() to an open printer stream; false when it did not get through.
bool writeTextReport(DosFile* printer);
