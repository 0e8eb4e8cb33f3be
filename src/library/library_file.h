// The arrow library file SAVEFWS.DTA: 22-line records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* LIBRARY_FILE_NAME = "SAVEFWS.DTA";
inline constexpr int LIBRARY_RECORD_LINES = 22;

// Appends descriptionText and the set-up as one record, starting on a line
// of its own when the file's last line lacks its line end. True when the
// record was written whole; otherwise nothing was, and the user was told.
bool appendLibraryRecord();
// The library's text as the count and the File screen's list read it: opened
// with "r+", up to the end or a byte 0 or 255. False, having said so, when
// it cannot be opened.
bool readLibraryListing(std::string& text);
// The first lines (without their line ends) of up to count records from
// record first (1-based) of that text, the last one perhaps cut short; read
// no further than they go. False as readLibraryListing.
bool readLibraryDescriptions(int64_t first, int64_t count, std::vector<std::string>& descriptions);
// Whole records: line ends over 22, a last line without its line end
// counting as a line.
void countLibraryRecords();
void readLibraryDescription();
void readLibraryRecord(int64_t n);
// Rewrites the library without record n (numbers naming no record leave it
// as it is). A library that cannot be written keeps the record, and the
// user is told; so when another program holds it too long.
void deleteLibraryRecord(int64_t n);
// A float as the text stream writes it by default (precision 6).
std::string formatLibraryNumber(float value);
// Reads one number from text as the library reader does (white space, then
// a decimal float, or "inf", "-inf", "nan"); false, value untouched, when
// nothing can be read.
bool parseLibraryNumber(const char* text, float& value);
