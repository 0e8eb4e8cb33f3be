// The text printout, for every command that prints: a report's text sent
// on the port port.cfg names, with the confirmation, port choice and I/O
// error panels in the print window (print_panels.h), and as one job to the
// print queue. A report is a function giving the text as the printer
// receives it before the device's line-end translation.
#pragma once

#include <string>

struct DosFile;

// The print window over the screen, then runTextPrintoutOf. The caller
// draws its own screen again afterwards.
void printTextReport(std::string (*report)(), const char* jobKind);
// From the confirmation panel on, inside the print window already drawn,
// until the report is sent or Esc. jobKind names the print queue's job
// ("FLETCHWISE PLUS <jobKind> - <description>").
void runTextPrintoutOf(std::string (*report)(), const char* jobKind);
// Sends a report's text to an open printer stream; false when it did not
// get through.
bool writeReportText(DosFile* printer, const std::string& report);
