// The arrow library SAVEFWS.DTA: 22-line text records, found by counting
// line ends. Every reader counts lines the same way, so a description made of
// digits or a hand-edited long line cannot shift the records.
#include "library/library_file.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "state/state.h"
#include "platform/console.h"
#include "platform/dos.h"

namespace {

void report(const char* message) { consoleWrite(message); }

void reportCannotOpen() { report("\n*** Cannot open file ***\n"); }

// What the user is told when a change did not get through.
void reportChange(DosChange result) {
    switch (result) {
        case DOS_CHANGED: break;
        case DOS_NOT_OPENED: reportCannotOpen(); break;
        case DOS_BUSY: report("\n*** File is busy, try again ***\n"); break;
        case DOS_READ_ONLY:
        case DOS_NOT_WRITTEN: report("\n*** Cannot write file ***\n"); break;
    }
}

// Enough decimals for the exact expansion of any float, denormals included.
constexpr int DECIMALS_EXACT = 160;

// Characters one at a time with one of look-ahead, from a file or a string.
struct LibraryReader {
    DosFile* file = nullptr;
    const char* text = nullptr;
    int lookahead = -2;  // -2: nothing held
};

int peekChar(LibraryReader& reader) {
    if (reader.lookahead == -2) {
        if (reader.file != nullptr) {
            reader.lookahead = dosGetc(reader.file);
        } else if (reader.text != nullptr && *reader.text != '\0') {
            reader.lookahead = static_cast<unsigned char>(*reader.text++);
        } else {
            reader.lookahead = -1;
        }
    }
    return reader.lookahead;
}

int takeChar(LibraryReader& reader) {
    int c = peekChar(reader);
    reader.lookahead = -2;
    return c;
}

// The library opened for reading; false, having said so, when it cannot be.
bool openLibraryReader(LibraryReader& reader) {
    reader.file = dosOpen(LIBRARY_FILE_NAME, "r");
    if (reader.file != nullptr) return true;
    reportCannotOpen();
    return false;
}

// Reads until `count` line ends have gone by; false at the end of the file.
bool skipLines(LibraryReader& reader, int64_t count) {
    while (count > 0) {
        int c = takeChar(reader);
        if (c < 0) return false;
        if (c == '\n') --count;
    }
    return true;
}

bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void takeDigits(LibraryReader& reader, std::string& token, int& digits) {
    while (isDigit(peekChar(reader))) {
        token += static_cast<char>(takeChar(reader));
        ++digits;
    }
}

// Takes the letters of `word` if they come next; false at the first one that
// does not (letters taken so far are gone, as with a broken number).
bool takeWord(LibraryReader& reader, const char* word) {
    for (const char* w = word; *w != '\0'; ++w) {
        if (peekChar(reader) != *w) return false;
        takeChar(reader);
    }
    return true;
}

// One float as stream extraction reads it: white space skipped, then sign,
// digits, point, exponent. Out of range gives the largest finite float of
// that sign. "inf", "-inf" and "nan" are the writer's non-finite forms.
bool extractNumber(LibraryReader& reader, float& value) {
    while (isSpace(peekChar(reader))) takeChar(reader);
    std::string token;
    if (peekChar(reader) == '-' || peekChar(reader) == '+') {
        token += static_cast<char>(takeChar(reader));
    }
    if (peekChar(reader) == 'i') {
        if (token == "+" || !takeWord(reader, "inf")) return false;
        value = token == "-" ? -INFINITY : INFINITY;
        return true;
    }
    if (peekChar(reader) == 'n') {
        if (!token.empty() || !takeWord(reader, "nan")) return false;
        value = NAN;
        return true;
    }
    int digits = 0;
    takeDigits(reader, token, digits);
    if (peekChar(reader) == '.') {
        token += static_cast<char>(takeChar(reader));
        takeDigits(reader, token, digits);
    }
    if (digits == 0) return false;
    if (peekChar(reader) == 'e' || peekChar(reader) == 'E') {
        token += static_cast<char>(takeChar(reader));
        if (peekChar(reader) == '-' || peekChar(reader) == '+') {
            token += static_cast<char>(takeChar(reader));
        }
        int exponentDigits = 0;
        takeDigits(reader, token, exponentDigits);
        if (exponentDigits == 0) return false;
    }
    float parsed = std::strtof(token.c_str(), nullptr);
    if (std::isinf(parsed)) parsed = parsed < 0 ? -FLT_MAX : FLT_MAX;
    value = parsed;
    return true;
}

// The 21 quantities of a record in file order.
float* recordQuantity(int index) {
    return index < ARROW_FIELD_COUNT ? &arrowField(arrowSetup, index + 1)
                                     : &makeField(makeSetup, index - ARROW_FIELD_COUNT + 1);
}
constexpr int RECORD_QUANTITIES = ARROW_FIELD_COUNT + MAKE_FIELD_COUNT;

// The offset just after `count` more line ends from `from`; npos when the
// text has fewer.
size_t offsetAfterLines(const std::string& text, size_t from, int64_t count) {
    size_t at = from;
    for (int64_t i = 0; i < count; ++i) {
        at = text.find('\n', at);
        if (at == std::string::npos) return at;
        ++at;
    }
    return at;
}

}  // namespace

std::string formatLibraryNumber(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0.0f) return "0";
    std::string out;
    if (value < 0) out += '-';
    double magnitude = std::fabs(static_cast<double>(value));
    int exponent2 = 0;
    std::frexp(magnitude, &exponent2);
    int d = (exponent2 - 1) * 2466 / 8192;

    // The exact decimal expansion of the value, digit by place, so the
    // half-unit rounding below is exact (no digit comes out one short).
    std::vector<char> expansion(400);
    int length = std::snprintf(expansion.data(), expansion.size(), "%.*f", DECIMALS_EXACT, magnitude);
    std::string text(expansion.data(), static_cast<size_t>(length));
    int integerDigits = static_cast<int>(text.find('.'));
    int top = integerDigits;  // one spare place above for a carry
    std::vector<int> digits(static_cast<size_t>(top + 1 + DECIMALS_EXACT), 0);
    auto at = [&digits, top](int place) -> int& { return digits[static_cast<size_t>(top - place)]; };
    for (int i = 0; i < integerDigits; ++i) at(integerDigits - 1 - i) = text[static_cast<size_t>(i)] - '0';
    for (int i = 1; i <= DECIMALS_EXACT; ++i) at(-i) = text[static_cast<size_t>(integerDigits + i)] - '0';
    auto leadingPlace = [&digits, top]() {
        for (size_t i = 0; i < digits.size(); ++i) {
            if (digits[i] != 0) return top - static_cast<int>(i);
        }
        return -DECIMALS_EXACT - 1;
    };

    // x = value / 10^d below 1: one place down.
    if (leadingPlace() < d) --d;
    bool fixed = d >= -4 && d <= 6;
    // Half a unit of the last written digit: 10^-6 fixed, 10^(d-6) otherwise.
    int halfPlace = fixed ? -7 : d - 7;
    if (halfPlace >= -DECIMALS_EXACT) {
        int carry = 5;
        for (int place = halfPlace; carry != 0 && place <= top; ++place) {
            int sum = at(place) + carry;
            at(place) = sum % 10;
            carry = sum / 10;
        }
    }
    // x now 10 or more: one place up.
    if (leadingPlace() > d) ++d;

    auto digitAt = [&](int place) {
        return static_cast<char>('0' + (place <= top && place >= -DECIMALS_EXACT ? at(place) : 0));
    };
    int lowest;
    if (fixed) {
        if (d >= 0) {
            for (int place = d; place >= 0; --place) out += digitAt(place);
        } else {
            out += '0';
        }
        lowest = -6;
        out += '.';
        for (int place = -1; place >= lowest; --place) out += digitAt(place);
    } else {
        out += digitAt(d);
        out += '.';
        for (int place = d - 1; place >= d - 6; --place) out += digitAt(place);
    }
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    if (!fixed) {
        char exponentText[16];
        std::snprintf(exponentText, sizeof exponentText, "e%c%02d", d < 0 ? '-' : '+', std::abs(d));
        out += exponentText;
    }
    return out;
}

bool parseLibraryNumber(const char* text, float& value) {
    LibraryReader reader;
    reader.text = text;
    return extractNumber(reader, value);
}

bool appendLibraryRecord() {
    std::string record = descriptionText;
    record += '\n';
    for (int i = 0; i < RECORD_QUANTITIES; ++i) {
        record += formatLibraryNumber(*recordQuantity(i));
        record += '\n';
    }
    // The record goes out whole or not at all, so later records stay aligned,
    // and on a line of its own after a last line without its line end.
    DosChange result = dosAppendFile(LIBRARY_FILE_NAME, record, true, true);
    // A library that is there but a folder cannot take records either.
    reportChange(result == DOS_NOT_OPENED ? DOS_NOT_WRITTEN : result);
    return result == DOS_CHANGED;
}

bool readLibraryListing(std::string& text) {
    text.clear();
    DosFile* file = dosOpen(LIBRARY_FILE_NAME, "r+");
    if (file == nullptr) {
        reportCannotOpen();
        return false;
    }
    for (int c = dosGetc(file); c >= 0 && c != 0 && c != 255; c = dosGetc(file)) {
        text += static_cast<char>(c);
    }
    dosClose(file);
    return true;
}

void countLibraryRecords() {
    std::string text;
    if (!readLibraryListing(text)) {
        libraryRecordCount = 0;
        return;
    }
    int64_t lines = static_cast<int64_t>(std::count(text.begin(), text.end(), '\n'));
    // A last line without its line end (a hand edit) is still a line.
    if (!text.empty() && text.back() != '\n') ++lines;
    libraryRecordCount = lines / LIBRARY_RECORD_LINES;
}

void readLibraryDescription() {
    LibraryReader reader;
    if (!openLibraryReader(reader)) return;
    int64_t skip = libraryRecordNumber > 1 ? (libraryRecordNumber - 1) * LIBRARY_RECORD_LINES : 0;
    std::memset(arrowDescription, 0, sizeof arrowDescription);
    if (skipLines(reader, skip)) {
        int stored = 0;
        for (int c = takeChar(reader); c >= 0 && c != '\n'; c = takeChar(reader)) {
            if (stored < DESCRIPTION_SIZE - 1) arrowDescription[stored++] = static_cast<char>(c);
        }
    }
    dosClose(reader.file);
}

void readLibraryRecord(int64_t n) {
    LibraryReader reader;
    if (!openLibraryReader(reader)) return;
    // Record numbers below 1 name no record; nothing is loaded.
    if (n >= 1 && skipLines(reader, (n - 1) * LIBRARY_RECORD_LINES + 1)) {
        for (int i = 0; i < RECORD_QUANTITIES; ++i) {
            float value = 0.0f;
            if (!extractNumber(reader, value)) break;  // later ones fail too
            *recordQuantity(i) = value;
        }
    }
    dosClose(reader.file);
}

void deleteLibraryRecord(int64_t n) {
    // Bytes as they are on disk, so every kept record stays byte for byte;
    // the read, the rewrite and the rename under one lock, so a record
    // another program appends meanwhile is not lost.
    auto withoutRecord = [n](std::string& text) {
        if (n < 1) return false;
        size_t cutStart = offsetAfterLines(text, 0, (n - 1) * LIBRARY_RECORD_LINES);
        if (cutStart == std::string::npos || cutStart >= text.size()) return false;  // no such record: left as it is
        size_t cutEnd = offsetAfterLines(text, cutStart, LIBRARY_RECORD_LINES);
        if (cutEnd == std::string::npos) cutEnd = text.size();  // a partial last record goes whole
        text.erase(cutStart, cutEnd - cutStart);
        return true;
    };
    reportChange(dosRewriteFile(LIBRARY_FILE_NAME, false, withoutRecord));
}
