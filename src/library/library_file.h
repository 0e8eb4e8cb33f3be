// The arrow library file SAVEFWS.DTA: 22-line records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/arrow_setup.h"

inline constexpr const char* LIBRARY_FILE_NAME = "SAVEFWS.DTA";
inline constexpr int LIBRARY_RECORD_LINES = 22;

// What an operation on the library came to; the File screen tells the user.
enum LibraryResult : uint8_t {
    LIBRARY_DONE,         // done; for a delete also: no such record, left as it is
    LIBRARY_NOT_OPENED,   // missing, a folder, or not readable (for the listing: not writable)
    LIBRARY_BUSY,         // another program held it too long; nothing changed
    LIBRARY_NOT_WRITTEN,  // it cannot be written, or the write failed; the old text is kept
};

// Appends description and the set-up as one record, starting on a line of
// its own when the file's last line lacks its line end. LIBRARY_DONE when the
// record was written whole; otherwise nothing was.
LibraryResult appendLibraryRecord(const char* description, const ArrowSetup& setup, const MakeSetup& make);
// Appends whole records already in the file's text form (22 lines each, LF
// line ends) to the library file `name` in one piece, as Save appends its
// one: all of them or, when the write fails, none.
LibraryResult appendLibraryText(const char* name, const std::string& records);
// The library's text as the count and the File screen's list read it: opened
// with "r+", up to the end or a byte 0 or 255.
LibraryResult readLibraryListing(std::string& text);
// The first lines (without their line ends) of up to count records from
// record first (1-based) of that text, the last one perhaps cut short; read
// no further than they go.
LibraryResult readLibraryDescriptions(int64_t first, int64_t count, std::vector<std::string>& descriptions);
// Whole records of the listing: line ends over 22, a last line without its
// line end counting as a line; 0 when it cannot be opened.
LibraryResult countLibraryRecords(int64_t& count);
// The first line of record n (at most DESCRIPTION_SIZE - 1 characters);
// empty for a number that names no record, untouched when the library cannot
// be opened.
LibraryResult readLibraryDescription(int64_t n, std::string& description);
// Record n's quantities into setup and make, as far as they can be read;
// nothing for a number that names no record.
LibraryResult readLibraryRecord(int64_t n, ArrowSetup& setup, MakeSetup& make);
// Rewrites the library without record n (numbers naming no record leave it
// as it is).
LibraryResult deleteLibraryRecord(int64_t n);
// A float as the text stream writes it by default (precision 6).
std::string formatLibraryNumber(float value);
// Reads one number from text as the library reader does (white space, then
// a decimal float, or "inf", "-inf", "nan"); false, value untouched, when
// nothing can be read.
bool parseLibraryNumber(const char* text, float& value);
