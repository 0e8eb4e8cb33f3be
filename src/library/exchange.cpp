// CSV, JSON and the link's text form of set-ups. Values travel as the
// library holds them (CSV, import) or exactly (the link), so nothing is
// rounded on the way out and back.
#include "library/exchange.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

#include "calc/setup_figures.h"
#include "library/library_file.h"
#include "platform/base/cp437.h"
#include "state/state.h"

// Turns library text into checked records, those into CSV rows or one JSON document, CSV back into
// library text, and a single set-up into link text and back. Position ties these forms together:
// entry i here is line i + 2 of a library record, index i for recordValue and part i + 2 of a
// link, with the arrow's values before the Make values. Moving an entry would put values in the
// wrong members, and a link holds no names to show it. CSV import finds its columns by name, so
// their order is free there.
const ExchangeField RECORD_VALUE_FIELDS[RECORD_VALUE_COUNT] = {
    {"focPercent", "%"},
    {"balanceWithoutPoint", "in"},
    {"lengthWithoutPoint", "in"},
    {"weightWithoutPoint", "gr"},
    {"pointLength", "in"},
    {"pointBalance", "in"},
    {"shaftWeightPerInch", "gr/in"},
    {"shaftLength", "in"},
    {"insertWeight", "gr"},
    {"insertLength", "in"},
    {"insertBalance", "in"},
    {"insertPlacement", "in"},
    {"fletchingWeight", "gr"},
    {"fletchingLength", "in"},
    {"fletchingBalance", "in"},
    {"fletchingPlacement", "in"},
    {"glueWeight", "gr"},
    {"nockWeight", "gr"},
    {"nockLength", "in"},
    {"nockBalance", "in"},
    {"nockPlacement", "in"},
};

namespace {

// The record's own values in the library's order.
float& recordValue(ArrowSetup& arrow, MakeSetup& make, int index) {
    // arrowField and makeField count from 1 while index runs from 0 over both structures, hence
    // the + 1. The first Make value has index ARROW_FIELD_COUNT and becomes field 1.
    return index < ARROW_FIELD_COUNT ? arrowField(arrow, index + 1) : makeField(make, index - ARROW_FIELD_COUNT + 1);
}
// The reading twin for const records goes through the member tables, which count from 0. Both
// overloads must name the same member for an index, or exported values would not match imported
// ones.
float recordValue(const ArrowSetup& arrow, const MakeSetup& make, int index) {
    return index < ARROW_FIELD_COUNT ? arrow.*ARROW_MEMBERS[index] : make.*MAKE_MEMBERS[index - ARROW_FIELD_COUNT];
}

// The figures that follow the values, worked from them.
enum Figure {
    // FIGURE_FIELDS and the values array in figureTexts follow this order. The Make figures must
    // stay last, because figureTexts knows them by their place from FIGURE_MAKE_BALANCE on.
    FIGURE_TOTAL_LENGTH,
    FIGURE_FOC_BALANCE,
    FIGURE_FOC_DISTANCE,
    FIGURE_IDEAL_POINT,
    FIGURE_MAKE_BALANCE,
    FIGURE_MAKE_WEIGHT,
    FIGURE_MAKE_LENGTH,
    FIGURE_COUNT,
};
const ExchangeField FIGURE_FIELDS[FIGURE_COUNT] = {
    {"totalLength", "in"}, {"focBalancePosition", "in"}, {"focDistance", "in"}, {"idealPointWeight", "gr"},
    {"makeBalance", "in"}, {"makeWeight", "gr"},         {"makeLength", "in"},
};

// Each figure as the library would write it; empty where the model gives
// no number (the Make figures of a record without components among them).
void figureTexts(const ExchangeRecord& record, std::string (&texts)[FIGURE_COUNT]) {
    // Worked anew from the record's values at each call; the record itself does not hold the
    // figures.
    SetupFigures f = setupFigures(record.arrow, record.make);
    float values[FIGURE_COUNT] = {
        f.balance.totalLength, f.balance.focBalancePosition, f.balance.focDistance,   f.balance.idealPointWeight,
        f.makeBalance,         f.make.makeTotalWeight,       f.make.makeOverallLength};
    for (int i = 0; i < FIGURE_COUNT; ++i) {
        // The first four figures need no components. The Make figures count only with hasMake, and
        // a result that is not finite becomes an empty text as well.
        bool given = i < FIGURE_MAKE_BALANCE || f.hasMake;
        texts[i] = given && std::isfinite(values[i]) ? formatLibraryNumber(values[i]) : "";
    }
}

// Plain ASCII comparison, so the locale has no say and a negative char is simply not a digit.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits from text[at]; how many.
size_t digitsAt(const std::string& text, size_t at) {
    size_t n = 0;
    while (at + n < text.size() && isDigit(text[at + n])) ++n;
    return n;
}

// Text that is one number as the library's reader reads it and nothing
// else: sign, digits, point, exponent; or inf, -inf, nan.
bool isLibraryNumber(const std::string& text) {
    // These words are taken in this exact spelling; "+inf" and "NaN" are not numbers here.
    if (text == "inf" || text == "-inf" || text == "nan") return true;
    size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    size_t whole = digitsAt(text, at);
    at += whole;
    size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        // Steps past the point before counting, so at stands on the first digit of the fraction.
        fraction = digitsAt(text, ++at);
        at += fraction;
    }
    // One digit on either side of the point is enough: ".5" and "5." pass, while "." and "-" fail.
    if (whole + fraction == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        size_t exponent = digitsAt(text, at);
        // An "e" must be followed by digits, so "1e" and "1e-" fail.
        if (exponent == 0) return false;
        at += exponent;
    }
    // Anything left over makes it no number. In "-1.5e3" the steps end at 6, the text's size; "1.5
    // in" stops at 3 and fails.
    return at == text.size();
}

bool isBlank(char c) {
    // The range from tab to carriage return takes in line feed, vertical tab and form feed too.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string trimmed(const std::string& text) {
    size_t from = 0, to = text.size();
    while (from < to && isBlank(text[from])) ++from;
    while (to > from && isBlank(text[to - 1])) --to;
    return text.substr(from, to - from);
}

// UTF-8 text in quotes for a message, control characters shown as '?' and
// a long text cut short (between characters).
std::string inQuotes(const std::string& utf8) {
    std::string shown;
    for (char c : utf8) shown += static_cast<unsigned char>(c) < 32 || c == 127 ? '?' : c;
    if (shown.size() > 40) {
        // 37 bytes and three points make 40 at most. The loop below steps back over UTF-8
        // continuation bytes, so if byte 37 is the second of a two-byte letter the cut falls at 36
        // and no half letter is shown.
        size_t cut = 37;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown = shown.substr(0, cut) + "...";
    }
    return "\"" + shown + "\"";
}

// --- CSV

// A spreadsheet takes a cell beginning with one of these as a formula (a
// tab or a carriage return first can hide one that follows).
bool startsFormula(const std::string& text) {
    if (text.empty()) return false;
    const char first = text[0];
    if (first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '\r') return true;
    // Apostrophes in front of a formula count as well. Without this a description that really is
    // "'=A1" would go out unchanged and lose its apostrophe on import.
    return text[0] == '\'' && startsFormula(text.substr(1));
}

// A description as a cell: a description a spreadsheet would run as a
// formula gets an apostrophe in front (the spreadsheets' own sign for text),
// which the import takes off again; so does one that would read back so.
std::string guardedDescription(const std::string& utf8) {
    // "=A1" goes out as "'=A1", and "'=A1" as "''=A1"; the import takes one apostrophe off either.
    // "'tis" starts no formula and stays as it is.
    return startsFormula(utf8) ? "'" + utf8 : utf8;
}
std::string unguardedDescription(const std::string& cell) {
    // The apostrophe goes only when what follows starts a formula, the exact reverse of
    // guardedDescription.
    if (!cell.empty() && cell[0] == '\'' && startsFormula(cell.substr(1))) return cell.substr(1);
    return cell;
}

// A field, in quotes (quotes doubled) where it holds a comma, a quote or a
// line end, or begins or ends with a blank a reader might trim.
std::string csvField(const std::string& text) {
    bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                 (!text.empty() && (isBlank(text.front()) || isBlank(text.back())));
    if (!quote) return text;
    std::string out = "\"";
    for (char c : text) {
        // A quote inside is written twice, which nextCsvRow turns back into one: 5" shaft becomes
        // "5"" shaft".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string csvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        // The comma goes between fields whether or not they hold text, so an empty figure keeps
        // its column.
        if (i > 0) line += ',';
        line += csvField(fields[i]);
    }
    return line + "\r\n";
}

// One row of a CSV: its fields, or why it cannot be read.
struct CsvRow {
    std::vector<std::string> fields;
    std::string fault;  // empty when the row was read
};

// Reads the row at csv[at], moving at past its line end (LF, CR LF or CR);
// after a fault, past the line the fault is on. False at the end.
bool nextCsvRow(const std::string& csv, size_t& at, CsvRow& row) {
    // A row with a fault still returns true, so the caller must look at fault before using the
    // fields, and can go on with the next row.
    if (at >= csv.size()) return false;
    // A row starts with one empty field, so a blank line comes back as a single empty field;
    // libraryTextOfCsv knows blank rows by that.
    row.fields.assign(1, "");
    row.fault.clear();
    // Called with i on a line end. CR LF counts as one, or each row of such a file would be
    // followed by a blank one.
    auto endOfLine = [&csv](size_t& i) {
        if (csv[i] == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') ++i;
        ++i;
    };
    auto skipLine = [&]() {
        while (at < csv.size() && csv[at] != '\n' && csv[at] != '\r') ++at;
        if (at < csv.size()) endOfLine(at);
    };
    // A quote opens a quoted field only as the field's first character.
    bool fieldStart = true;
    while (at < csv.size()) {
        char c = csv[at];
        if (c == '\n' || c == '\r') {
            endOfLine(at);
            return true;
        }
        if (c == ',') {
            // Adds the field after the comma at once, so "a," is two fields, the second empty.
            row.fields.emplace_back();
            fieldStart = true;
            ++at;
            continue;
        }
        if (c == '"' && fieldStart) {
            std::string& field = row.fields.back();
            size_t i = at + 1;
            // Within the quotes commas and line ends are ordinary text, so one row may span
            // several lines.
            for (;;) {
                if (i >= csv.size()) {
                    row.fault = "a quoted field is not closed before the end of the file";
                    // With no closing quote there is no telling where the row ends, so the rest is
                    // given up and the next call returns false.
                    at = csv.size();
                    return true;
                }
                if (csv[i] == '"') {
                    // Two quotes in a row stand for one in the text; a single one closes the
                    // field.
                    if (i + 1 < csv.size() && csv[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += csv[i++];
            }
            at = i;
            // After the closing quote only a comma, a line end or the end of the text may follow.
            if (at < csv.size() && csv[at] != ',' && csv[at] != '\n' && csv[at] != '\r') {
                row.fault = "a quoted field has more after its closing quote";
                skipLine();
                return true;
            }
            fieldStart = false;
            continue;
        }
        // Quotes at a field's start were taken above, so this one stands inside an unquoted field.
        if (c == '"') {
            row.fault = "a field holds a quote but is not in quotes";
            skipLine();
            return true;
        }
        row.fields.back() += c;
        fieldStart = false;
        ++at;
    }
    // The text ended without a line end, and what was gathered is the last row.
    return true;
}

// Only ASCII letters are compared without case, so "FOCPERCENT" finds focPercent whatever the
// locale.
bool sameName(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// UTF-8 text in code page 437 as a description the description field could
// have typed (with handEdited, also one a hand edit of the library could
// hold); empty, why in fault, when it cannot be one.
std::string descriptionOfUtf8(const std::string& utf8, std::string& fault, bool handEdited) {
    std::string description;
    size_t at = 0;
    uint32_t c = 0;
    int characters = 0;
    while (nextUtf8(utf8, at, c)) {
        // The replacement character stands for bytes that are not good UTF-8, so it is refused
        // rather than looked up.
        int byte = c == 0xFFFD ? -1 : cp437FromUnicode(c);
        // A library edited by hand may hold a tab, or a carriage return
        // short of the line's end; its export comes back as it was.
        const bool kept = handEdited && (c == '\t' || (c == '\r' && at < utf8.size()));
        // A carriage return is kept only with more text after it; as the last character it would
        // run into the line's end in the library.
        if (!kept && (byte < 0 || !descriptionCharacter(byte))) {
            fault = "the description holds a character the program cannot take";
            return "";
        }
        description += kept ? static_cast<char>(c) : static_cast<char>(byte);
        // Counts characters, not UTF-8 bytes: 48 accented letters may take 96 bytes here but 48 in
        // the library.
        ++characters;
    }
    if (characters == 0) {
        fault = "the description is empty";
        return "";
    }
    if (characters > DESCRIPTION_MAX) {
        fault = "the description is longer than " + std::to_string(DESCRIPTION_MAX) + " characters";
        return "";
    }
    return description;
}

// --- The link

constexpr char LINK_MARK[] = "fw1";
// Not in isUnreserved, so percentEncoded escapes it in a description, and exactFloat never writes
// it. Each one in a link therefore parts two values.
constexpr char LINK_SEPARATOR = '~';
// Mark, description, values.
constexpr size_t LINK_PARTS = 2 + RECORD_VALUE_COUNT;

// The shortest text that reads back as exactly this float (sign of zero and
// infinities included), without a '+' in its exponent.
std::string exactFloat(float value) {
    // Handled first, since a NaN keeps its sign here but need not read back with the same bits,
    // which the loop below compares.
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    char text[32] = "";
    // Tries short texts first: 0.1f is done at one digit as "0.1". Nine significant digits are
    // enough for any float to read back exactly.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        float back = std::strtof(text, nullptr);
        // Comparing the bytes tells -0 from 0, which == would call equal.
        if (std::memcmp(&back, &value, sizeof value) == 0) break;
    }
    std::string out;
    // "1e+10" becomes "1e10", the same number to strtof; a '+' in a link may be read as a blank.
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != '+') out += *c;
    return out;
}

// Text that is one float as exactFloat writes it; false for anything else,
// or a number beyond a float's range.
bool readExactFloat(const std::string& text, float& value) {
    if (text == "nan" || text == "-nan") {
        value = text[0] == '-' ? -NAN : NAN;
        return true;
    }
    if (text == "inf" || text == "-inf") {
        value = text[0] == '-' ? -INFINITY : INFINITY;
        return true;
    }
    // isLibraryNumber allows a leading '+', but exactFloat writes none, so it is refused here.
    if (text.empty() || text[0] == '+' || !isLibraryNumber(text)) return false;
    float parsed = std::strtof(text.c_str(), nullptr);
    // Infinity by its own name was taken above, so this one comes from a number too large, such as
    // "1e39".
    if (std::isinf(parsed)) return false;
    value = parsed;
    return true;
}

bool isUnreserved(unsigned char c) {
    // URLs allow '~' unescaped too, but it is left out here because it parts the link's values.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(static_cast<char>(c)) || c == '-' || c == '.' ||
           c == '_';
}

std::string percentEncoded(const std::string& text) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char would give c >> 4 a negative index into HEX. The
    // UTF-8 bytes C3 A9 come out as "%C3%A9".
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Percent escapes decoded; false on a broken one.
bool percentDecoded(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // An escape cut off by the end of the text gives -1 for the missing digit and so fails
        // like a wrong one.
        int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        // Passes the two digits; the loop's own step passes the '%'.
        i += 2;
    }
    return true;
}

std::vector<std::string> split(const std::string& text, char separator) {
    // Begins with one part, so even an empty text gives one and parts[0] can be read without a
    // check. Neighbouring separators give empty parts, which keep the count honest.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

}  // namespace

void readExchangeRecords(const std::string& libraryText, std::vector<ExchangeRecord>& records,
                         std::vector<ExchangeProblem>& problems) {
    records.clear();
    problems.clear();
    // The program reads no further than a byte 0 or 255.
    size_t end = libraryText.size();
    for (size_t i = 0; i < libraryText.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(libraryText[i]);
        if (c == 0 || c == 255) {
            end = i;
            break;
        }
    }
    // True when such a byte was found, as opposed to the text simply ending.
    const bool stopped = end < libraryText.size();
    int64_t number = 0;
    size_t at = 0;
    while (at < end) {
        // Bad records are counted too, so a number is the record's place in the library.
        ++number;
        std::string lines[LIBRARY_RECORD_LINES];
        int got = 0;
        bool cut = false;  // the record's text runs into the stop
        while (got < LIBRARY_RECORD_LINES && at < end) {
            size_t lineEnd = libraryText.find('\n', at);
            if (lineEnd == std::string::npos || lineEnd >= end) {
                // A last line without its line end is a line, unless the stop cut it.
                lines[got++] = libraryText.substr(at, end - at);
                // The line ran into the stop, so it may be only the start of what was there, even
                // if it is the record's last.
                cut = stopped;
                at = end;
                break;
            }
            lines[got++] = libraryText.substr(at, lineEnd - at);
            at = lineEnd + 1;
        }
        // Two ways to lose a record to the stop: it cut a line, or it fell just after a line end
        // with lines still to come. Nothing beyond it is read, so the reading ends here.
        if (cut || (stopped && at >= end && got < LIBRARY_RECORD_LINES)) {
            problems.push_back({number, "record " + std::to_string(number) +
                                            " holds a byte 0 or 255, after which the program reads nothing"});
            return;
        }
        if (got < LIBRARY_RECORD_LINES) {
            problems.push_back({number, "record " + std::to_string(number) + " is cut short: " + std::to_string(got) +
                                            " of " + std::to_string(LIBRARY_RECORD_LINES) + " lines"});
            break;
        }
        ExchangeRecord record;
        record.number = number;
        record.description = lines[0];
        std::string fault;
        for (int i = 0; i < RECORD_VALUE_COUNT && fault.empty(); ++i) {
            std::string text = trimmed(lines[i + 1]);
            float value = 0;
            // Both tests are needed: the first refuses text around a number, the second gives the
            // value or refuses it.
            if (!isLibraryNumber(text) || !parseLibraryNumber(text.c_str(), value)) {
                fault = "record " + std::to_string(number) + ": line " + std::to_string(i + 2) + " (" +
                        RECORD_VALUE_FIELDS[i].name + ") is not one number: " + inQuotes(utf8FromCp437(lines[i + 1]));
                break;
            }
            // The text goes out as the library has it, so nothing is rounded; the parsed value
            // serves the figures.
            record.values[i] = text;
            recordValue(record.arrow, record.make, i) = value;
        }
        if (!fault.empty()) {
            problems.push_back({number, fault});
            // The record's lines are already behind, so one bad value costs just this record and
            // the next starts in the right place.
            continue;
        }
        records.push_back(std::move(record));
    }
    // Here the stop fell exactly on a record's end, so no record was cut and the loop had nothing
    // to report.
    if (stopped && problems.empty())
        problems.push_back({number + 1, "the library holds a byte 0 or 255 after record " + std::to_string(number) +
                                            ", after which the program reads nothing"});
}

std::string csvHeaderRow() {
    // The names must stand in the order csvRow writes its fields: number, description, values,
    // figures.
    std::vector<std::string> names = {"record", "description"};
    for (const ExchangeField& field : RECORD_VALUE_FIELDS) names.emplace_back(field.name);
    for (const ExchangeField& field : FIGURE_FIELDS) names.emplace_back(field.name);
    return csvLine(names);
}

std::string csvRow(const ExchangeRecord& record) {
    std::vector<std::string> fields = {std::to_string(record.number),
                                       guardedDescription(utf8FromCp437(record.description))};
    for (const std::string& value : record.values) fields.push_back(value);
    std::string figures[FIGURE_COUNT];
    figureTexts(record, figures);
    for (const std::string& figure : figures) fields.push_back(figure);
    return csvLine(fields);
}

std::string libraryJson(const std::vector<ExchangeRecord>& records, const char* version) {
    using Json = nlohmann::ordered_json;
    // JSON has no infinity or NaN, so these become null, as does an empty text, which is how
    // figureTexts says that there is no figure.
    auto number = [](const std::string& text, const char* unit) {
        Json entry;
        double value = text.empty() ? NAN : std::strtod(text.c_str(), nullptr);
        if (std::isfinite(value))
            entry["value"] = value;
        else
            entry["value"] = nullptr;
        entry["unit"] = unit;
        return entry;
    };
    Json list = Json::array();
    for (const ExchangeRecord& record : records) {
        Json values = Json::object();
        for (int i = 0; i < RECORD_VALUE_COUNT; ++i) {
            Json entry = number(record.values[i], RECORD_VALUE_FIELDS[i].unit);
            // A null alone would not tell inf from nan, so the library's own text goes with it.
            if (entry["value"].is_null()) entry["text"] = record.values[i];
            values[RECORD_VALUE_FIELDS[i].name] = std::move(entry);
        }
        std::string texts[FIGURE_COUNT];
        figureTexts(record, texts);
        Json figures = Json::object();
        for (int i = 0; i < FIGURE_COUNT; ++i) figures[FIGURE_FIELDS[i].name] = number(texts[i], FIGURE_FIELDS[i].unit);
        Json entry;
        entry["record"] = record.number;
        entry["description"] = utf8FromCp437(record.description);
        entry["values"] = std::move(values);
        entry["figures"] = std::move(figures);
        list.push_back(std::move(entry));
    }
    Json document;
    document["program"] = "FLETCHWISE PLUS";
    document["version"] = version;
    document["records"] = std::move(list);
    // With the replace handler a byte that is not good UTF-8 becomes a replacement character; the
    // default handler would throw.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// False means the header could not be used. A bad row is reported and left out while the result
// stays true, so the caller must look at problems too. Records are added to libraryText, which is
// not cleared first.
bool libraryTextOfCsv(const std::string& csv, std::string& libraryText, int64_t& rows,
                      std::vector<ExchangeProblem>& problems) {
    rows = 0;
    size_t at = csv.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a spreadsheet's byte order mark
    CsvRow row;
    if (!nextCsvRow(csv, at, row) || !row.fault.empty()) {
        problems.push_back({0, row.fault.empty() ? "the file is empty" : "the header row: " + row.fault});
        return false;
    }
    // Where each wanted column is: the description, then the 21 values.
    constexpr int WANTED = 1 + RECORD_VALUE_COUNT;
    int columns[WANTED];
    for (int w = 0; w < WANTED; ++w) {
        const char* name = w == 0 ? "description" : RECORD_VALUE_FIELDS[w - 1].name;
        columns[w] = -1;
        // Goes on after a match to find a second column of the same name, since there would be no
        // telling which one to take. Other columns, such as the record number and the figures, are
        // passed over.
        for (size_t i = 0; i < row.fields.size(); ++i) {
            if (!sameName(trimmed(row.fields[i]), name)) continue;
            if (columns[w] >= 0) {
                problems.push_back({0, std::string("the header row names the column ") + name + " twice"});
                return false;
            }
            columns[w] = static_cast<int>(i);
        }
        if (columns[w] < 0) {
            problems.push_back({0, std::string("the header row has no column ") + name +
                                       " (the first row must name the columns, as the export writes them)"});
            return false;
        }
    }
    // The header is row 1. This counts rows, not lines, so a quoted field with line ends in it
    // makes the two differ.
    int64_t rowNumber = 1;
    while (nextCsvRow(csv, at, row)) {
        ++rowNumber;
        // Blank rows count towards rowNumber but not towards rows. A row of commas alone has more
        // than one field and is not skipped.
        if (row.fault.empty() && row.fields.size() == 1 && trimmed(row.fields[0]).empty()) continue;
        ++rows;
        auto bad = [&](const std::string& what) {
            problems.push_back({rowNumber, "row " + std::to_string(rowNumber) + ": " + what});
        };
        if (!row.fault.empty()) {
            bad(row.fault);
            continue;
        }
        std::string fault;
        // Only wanted columns must be there: a row that stops short of the figures is still good.
        for (int w = 0; w < WANTED && fault.empty(); ++w)
            if (static_cast<size_t>(columns[w]) >= row.fields.size())
                fault = "it has " + std::to_string(row.fields.size()) + " fields, too few for the column " +
                        (w == 0 ? std::string("description") : RECORD_VALUE_FIELDS[w - 1].name);
        std::string record;
        if (fault.empty()) {
            // The apostrophe comes off before the length is checked, so a guarded description of
            // full length still fits.
            record = descriptionOfUtf8(unguardedDescription(row.fields[static_cast<size_t>(columns[0])]), fault, true);
            record += '\n';
        }
        for (int i = 0; i < RECORD_VALUE_COUNT && fault.empty(); ++i) {
            std::string text = trimmed(row.fields[static_cast<size_t>(columns[i + 1])]);
            if (!isLibraryNumber(text)) {
                fault = std::string(RECORD_VALUE_FIELDS[i].name) + " is not a number: " + inQuotes(text);
                break;
            }
            // The number goes in as it was written, not parsed and printed again, so its digits
            // stay as they are.
            record += text + '\n';
        }
        if (!fault.empty()) {
            bad(fault);
            continue;
        }
        // Added once the whole row has passed, so a bad row cannot leave part of a record and
        // shift all those after it.
        libraryText += record;
    }
    return true;
}

std::string setupLinkText(const SharedSetup& setup) {
    std::string text = LINK_MARK;
    text += LINK_SEPARATOR;
    // The description goes to UTF-8 first and is then escaped, which the reader undoes in reverse
    // order. The result has the form fw1~Hunter~11.5~ and so on.
    text += percentEncoded(utf8FromCp437(setup.description));
    for (int i = 0; i < RECORD_VALUE_COUNT; ++i) {
        text += LINK_SEPARATOR;
        text += exactFloat(recordValue(setup.arrow, setup.make, i));
    }
    return text;
}

bool readSetupLink(const std::string& link, SharedSetup& setup, std::string& error) {
    std::string text = trimmed(link);
    size_t hash = text.find('#');
    // Whatever stands before the first '#' is dropped, so a whole address and the bare set-up text
    // both work. An address without that part is told apart by its "://", for a clearer message.
    if (hash != std::string::npos) {
        text = text.substr(hash + 1);
    } else if (text.find("://") != std::string::npos) {
        error = "The link holds no set-up (it has no # part).";
        return false;
    }
    std::vector<std::string> parts = split(text, LINK_SEPARATOR);
    const std::string& mark = parts[0];
    if (mark != LINK_MARK) {
        // "fw" followed by nothing but digits, such as "fw2", is taken for a later form of the
        // link; "fw" alone or "fwx" is not.
        bool ours = mark.size() > 2 && mark.compare(0, 2, "fw") == 0 && digitsAt(mark, 2) == mark.size() - 2;
        error = ours ? "The set-up was shared by a newer FLETCHWISE PLUS (its mark is " + mark + ")."
                     : "The link is not a FLETCHWISE PLUS set-up.";
        return false;
    }
    if (parts.size() != LINK_PARTS) {
        // Takes off the mark and the description. With fewer than two parts the unsigned
        // subtraction would wrap, hence the 0.
        size_t values = parts.size() < 2 ? 0 : parts.size() - 2;
        error = "The link's set-up is damaged: it has " + std::to_string(values) + " values where it should have " +
                std::to_string(RECORD_VALUE_COUNT) + ".";
        return false;
    }
    // Filled apart from setup, so a link damaged at its last value leaves the caller's set-up as
    // it was.
    SharedSetup read;
    std::string utf8;
    if (!percentDecoded(parts[1], utf8)) {
        error = "The link's set-up is damaged: its description has a broken % escape.";
        return false;
    }
    // A set-up may be shared without a description, but descriptionOfUtf8 calls an empty one a
    // fault, so it is not asked.
    if (!utf8.empty()) {
        std::string fault;
        read.description = descriptionOfUtf8(utf8, fault, false);
        if (!fault.empty()) {
            error = "The link's set-up is damaged: " + fault + ".";
            return false;
        }
    }
    for (int i = 0; i < RECORD_VALUE_COUNT; ++i) {
        // Parts 0 and 1 are the mark and the description. The count was checked above, so the
        // index is within parts.
        if (!readExactFloat(parts[static_cast<size_t>(i) + 2], recordValue(read.arrow, read.make, i))) {
            error = std::string("The link's set-up is damaged: ") + RECORD_VALUE_FIELDS[i].name + " is not a number.";
            return false;
        }
    }
    setup = read;
    return true;
}
