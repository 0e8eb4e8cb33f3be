// Printer ports LPT1..LPT4: where each one prints, its BIOS status byte, and
// the stream a printout goes through.
//
// FLETCHWISE_LPTn names where LPTn prints: a file or device (appended to),
// "|command" (piped to /bin/sh), or "cups:" / "cups:QUEUE" (one job on the
// system print queue: the default destination, or that one). Unset or empty:
// /dev/lp(n-1) when that is a character device that opens for writing, else
// "cups:". FLETCHWISE_LPTn_STATUS gives an emulated BIOS status byte. On a
// display with its own print dialog (the web page) LPT1 prints there and is
// always ready, and LPT2..LPT4 are not connected.
//
// Nothing here waits long: a port that takes no data for PRINTER_WAIT_MS, a
// command that has not ended PRINTER_WAIT_MS after its input was closed (it
// is then stopped) and a print system that does not answer within about
// that long all fail the printout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/print/printing.h"  // PRINTER_WAIT_MS, PrinterProblem, PrinterDocument

inline constexpr uint8_t PRINTER_READY = 0x90;  // not busy, selected
inline constexpr uint8_t PRINTER_IO_ERROR = 0x08;

// Port 0..3 when name is a printer device ("LPT1".."LPT4", any case, an
// optional trailing ':'), else -1.
int printerPortOfName(const char* name);

// The BIOS printer service's status byte for port 0..3 (LPT1..LPT4). A
// print-queue port asks the print system each time.
uint8_t biosPrinterStatus(int port);

// What went wrong on a port beyond its status byte: found by the last status
// read that was not ready, or by the last printout that did not get through.
PrinterProblem printerProblem(int port);

// --- Printouts ---

struct PrinterStream;

// True when port 0..3 takes whole documents (the print queue): a picture
// goes there as PNG rather than in a printer's language.
bool printerPortTakesJobs(int port);
// Opens port 0..3: a file or device, a command, or a job collected in memory
// for the print queue. Null when it cannot be opened (printerProblem says
// more, where there is more to say).
PrinterStream* openPrinterStream(int port);
// The job's title and kind where the port takes jobs; ignored elsewhere.
void describePrinterJob(PrinterStream* stream, const std::string& title, PrinterDocument document);
// False when not all of it got through (a later close fails too).
bool writePrinterStream(PrinterStream* stream, const char* data, size_t length);
// Finishes the printout: closes the file, waits for the command to end with
// status 0, or hands the job to the print queue. False when any of it did
// not get through. Frees the stream.
bool closePrinterStream(PrinterStream* stream);
