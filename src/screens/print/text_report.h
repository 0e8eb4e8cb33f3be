// The text printout: the report of the current set-up sent to a printer
// port, the port chosen in port.cfg.
#pragma once

#include <string>

struct DosFile;

// From the confirmation panel on, until the report is sent or Esc.
void runTextPrintout();
// The same for another report, inside the print window (drawPrintWindow):
// report gives the text as the printer receives it before the device's
// line-end translation; jobKind names the print queue's job ("FLETCHWISE
// PLUS <jobKind> - <description>").
void runTextPrintoutOf(std::string (*report)(), const char* jobKind);

// printerPortName from port.cfg: "LPT1".."LPT4" as stored, else "LPT1".
void loadPortName();
// Writes the four characters of name to port.cfg, no line end.
void savePortName(const char* name);
// The report of the current set-up, as the printer receives it before the
// device's line-end translation. Its figures (balanceResults) are computed
// afresh from arrowSetup.
std::string textReport();
// Sends textReport() to an open printer stream; false when it did not get through.
bool writeTextReport(DosFile* printer);
// Sends a report's text to an open printer stream, likewise.
bool writeReportText(DosFile* printer, const std::string& report);
