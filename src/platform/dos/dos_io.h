// What every DOS file service writes through: text-mode line ends, and the
// test switch that makes file and printer writes fail, so the error paths
// really run.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

enum DosFault {
    DOS_FAULT_NONE = 0,
    DOS_FAULT_WRITE_HALF = 1,    // writes stop half way and fail
    DOS_FAULT_CREATE = 2,        // files cannot be created or replaced
    DOS_FAULT_PRINTER_GONE = 3,  // printer writes fail
    DOS_FAULT_NO_UNNAMED = 4,    // the file system has no unnamed files: new files are named
};
// The switch in force: set here, else, in a program built with the tests
// (FLETCHWISE_TEST_FAULT_SWITCH), from FLETCHWISE_TEST_FAULT ("write-half",
// "create", "printer-gone", "no-unnamed") when first asked.
void setDosFault(DosFault fault);
DosFault dosFault();

// The LF -> CR LF form of data for text mode.
std::string toTextLineEnds(const char* data, size_t length);
// CR LF as LF; a lone CR or LF stays.
std::string fromTextLineEnds(const std::string& bytes);

// Writes all of data at an offset, through short writes; with faults the
// test switch applies. False when not all of it was written.
bool writeAt(int fd, const char* data, size_t length, off_t at, bool faults);
