// What the printer ports and the print queue both speak of: the bound on
// waiting, what went wrong, and the kinds of document a job holds.
#pragma once

#include <cstdint>
#include <string>

// The longest a printout waits for a port, a command or a print system.
inline constexpr int PRINTER_WAIT_MS = 5000;

// What went wrong with a printout beyond a port's status byte.
enum PrinterTrouble : uint8_t {
    PRINTER_TROUBLE_NONE = 0,  // nothing more to say than the status
    PRINT_SYSTEM_MISSING,      // the program has no print system to use
    PRINT_SYSTEM_DOWN,         // the print system is not running
    PRINT_SYSTEM_SILENT,       // it did not answer in time
    PRINT_NO_DEFAULT,          // no default printer is set up
    PRINT_QUEUE_UNKNOWN,       // the named printer does not exist
    PRINT_QUEUE_REJECTING,     // the printer does not accept jobs
    PRINT_QUEUE_STOPPED,       // the printer is stopped
    PRINT_JOB_REFUSED,         // the print system turned the job down
    PRINT_COMMAND_FAILED,      // a |command ended with a non-zero status or a signal
    PRINT_COMMAND_STUCK,       // a |command did not end in time and was stopped
};
struct PrinterProblem {
    PrinterTrouble trouble = PRINTER_TROUBLE_NONE;
    std::string printer;  // the print-queue destination it concerns, when known
};

enum PrinterDocument : uint8_t {
    PRINTER_TEXT,           // text; a print queue gets it as plain text
    PRINTER_PICTURE,        // a PNG picture of the screen, for ports that take jobs
    PRINTER_SIZED_PICTURE,  // a PNG printed at the size its stated resolution gives
};
