// Set-ups leaving the program and coming back: library records as CSV
// (RFC 4180) and JSON, the CSV read back into library records, and the text
// form of one set-up shared as a link. Everything works on buffers the
// caller owns; reading and writing files is the caller's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/arrow_setup.h"

// The 21 values of a record, in the library's line order (2 to 22).
inline constexpr int RECORD_VALUE_COUNT = ARROW_FIELD_COUNT + MAKE_FIELD_COUNT;

// A value's or a figure's name (CSV column, JSON key) and its unit.
struct ExchangeField {
    const char* name;
    const char* unit;
};
extern const ExchangeField RECORD_VALUE_FIELDS[RECORD_VALUE_COUNT];

// One record as the library holds it.
struct ExchangeRecord {
    int64_t number = 0;                      // its place in the library, from 1
    std::string description;                 // code page 437, as the record holds it
    std::string values[RECORD_VALUE_COUNT];  // each value's text as the record holds it
    ArrowSetup arrow;                        // the values as the program reads them
    MakeSetup make;
};

// What stopped a record or a row: where is a record number (export) or a
// CSV row (import, the header being row 1); 0 means the whole input.
struct ExchangeProblem {
    int64_t where = 0;
    std::string what;
};

// The records of a library's text (LF line ends, as text mode reads the
// file), found as the program finds them: 22 lines each, the text ending at
// a byte 0 or 255. A record whose value lines are not one number each, a
// last record cut short and anything after a byte 0 or 255 are problems;
// the other records are read.
void readExchangeRecords(const std::string& libraryText, std::vector<ExchangeRecord>& records,
                         std::vector<ExchangeProblem>& problems);

// CSV: a header row, then a row a record (record number, description in
// UTF-8, the 21 values as held, the figures), each row ending in CR LF.
std::string csvHeaderRow();
std::string csvRow(const ExchangeRecord& record);

// JSON: one object with the program's name and version and an array of
// records, each with its values and figures as {"value", "unit"}; a value
// or figure that is not a finite number is null (a value keeps its text).
std::string libraryJson(const std::vector<ExchangeRecord>& records, const char* version);

// The rows of a CSV as the export writes it (columns found by the header's
// names, in any order; other columns ignored), each good row as a 22-line
// library record appended to libraryText, each bad row a problem. False,
// with the problem, when the CSV has no such header: nothing is read then.
// rows counts the data rows read, blank ones left out.
bool libraryTextOfCsv(const std::string& csv, std::string& libraryText, int64_t& rows,
                      std::vector<ExchangeProblem>& problems);

// One set-up as it travels in a link: its description (code page 437;
// empty: untitled) and its 21 values.
struct SharedSetup {
    std::string description;
    ArrowSetup arrow;
    MakeSetup make;
};

// The link's text: the version mark, the description and the 21 values,
// each exactly, in characters a URL's fragment keeps as they are.
std::string setupLinkText(const SharedSetup& setup);
// A link (https://...#TEXT), its fragment (#TEXT) or the text alone back
// into a set-up. False, setup untouched and error saying why in a short
// sentence, when it is not such a text whole.
bool readSetupLink(const std::string& link, SharedSetup& setup, std::string& error);
