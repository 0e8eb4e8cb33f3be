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
    LIBRARY_GONE,         // the record a list showed under that number was removed since; nothing done
    LIBRARY_LIST_OLD,     // a number the list did not show, and the records it showed changed; nothing done
};

// What a list showed of the library, so that a number typed against it
// names the record it showed, whatever another program changed since: a
// hash of each record's bytes as on disk (its 22 lines with their line
// ends) from record 1 to the last one listed.
struct LibraryView {
    std::vector<uint64_t> records;  // records 1, 2, ... as the list read them
    int64_t lastRow = 0;            // the last row it showed; 0: no list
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
// no further than they go. With view: what rows first to first + count - 1
// showed, from the same reading.
LibraryResult readLibraryDescriptions(int64_t first, int64_t count, std::vector<std::string>& descriptions,
                                      LibraryView* view = nullptr);
// Whole records of the listing: line ends over 22, a last line without its
// line end counting as a line; 0 when it cannot be opened.
LibraryResult countLibraryRecords(int64_t& count);
// The first line of record n (at most DESCRIPTION_SIZE - 1 characters);
// empty for a number that names no record, untouched when the library cannot
// be opened.
LibraryResult readLibraryDescription(int64_t n, std::string& description);
// Record n's quantities into setup and make, as far as they can be read;
// nothing for a number that names no record. With valuesRead: how many of
// the 21 quantities, in the file's order, were read (the first that cannot
// be read stops the reading, so those after it are not read either).
LibraryResult readLibraryRecord(int64_t n, ArrowSetup& setup, MakeSetup& make, int* valuesRead = nullptr);
// Rewrites the library without record n (numbers naming no record leave it
// as it is). With shown: without the record that view showed as n, found
// as findShownRecord does, in the text the rewrite reads (LIBRARY_GONE and
// LIBRARY_LIST_OLD change nothing).
LibraryResult deleteLibraryRecord(int64_t n, const LibraryView* shown = nullptr);
// The number the record view showed as n has in the library now: n while
// the records up to it are the ones listed (records added after them change
// nothing); a listed record that a change before it moved where it is now
// (of records alike, the one nearest n); 0, naming no record, for a row
// the list showed empty. LIBRARY_GONE when the record shown is no longer
// there; LIBRARY_LIST_OLD for a number the list did not show when the
// records it showed changed. Numbers below 1 stay as they are.
LibraryResult findShownRecord(const LibraryView& view, int64_t n, int64_t& now);
// A record as Open takes it: its quantities over the values it started
// from (as far as they can be read) and its description.
struct LibraryRecord {
    ArrowSetup arrow;
    MakeSetup make;
    std::string description;
    // How many of the quantities, in the file's order, were read: the first
    // that cannot be read stops the reading.
    int valuesRead = 0;
};
// What readShownRecord found: the record's number now (as findShownRecord
// gives it), the records counted (as countLibraryRecords counts them) and,
// with read, the record under that number.
struct ShownRecord {
    int64_t now = 0;
    int64_t count = 0;
    bool read = false;
    LibraryRecord record;  // the caller's values where not read
};
// findShownRecord, the count, and the record found read as readLibraryRecord
// and readLibraryDescription read it (when 1 <= now <= count and the result
// is LIBRARY_DONE), all from one opening of the library: no change by
// another program between the find and the read can put another record
// under the number found. LIBRARY_NOT_OPENED: count 0, nothing read.
LibraryResult readShownRecord(const LibraryView& view, int64_t n, ShownRecord& shown);
// A float as the text stream writes it by default (precision 6).
std::string formatLibraryNumber(float value);
// Reads one number from text as the library reader does (white space, then
// a decimal float, or "inf", "-inf", "nan"); false, value untouched, when
// nothing can be read.
bool parseLibraryNumber(const char* text, float& value);
