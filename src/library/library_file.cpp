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

#include "platform/base/line_ends.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_change.h"
#include "state/state.h"

namespace {

LibraryResult resultOf(DosChange change) {
    switch (change) {
        case DOS_CHANGED:
            return LIBRARY_DONE;
        case DOS_NOT_OPENED:
            return LIBRARY_NOT_OPENED;
        case DOS_BUSY:
            return LIBRARY_BUSY;
        case DOS_READ_ONLY:
        case DOS_NOT_WRITTEN:
            break;
    }
    return LIBRARY_NOT_WRITTEN;
}

// Enough decimals for the exact expansion of any float, denormals included.
constexpr int DECIMALS_EXACT = 160;

// The file is read a block at a time.
constexpr size_t LIBRARY_BLOCK = 1 << 16;

// Characters one at a time with one of look-ahead, from a file or a string.
// The file's bytes are read in blocks as they are on disk, and CR LF is
// taken as LF here, as text mode reads it: line ends are then found with
// memchr, the same ones text mode gives (it only drops a CR before an LF).
struct LibraryReader {
    DosFile* file = nullptr;
    const char* text = nullptr;
    std::vector<char> block;  // the file's bytes [at, end) not yet taken
    size_t at = 0;
    size_t end = 0;
};

// At least `count` (1 or 2) bytes not yet taken, unless the file ends first.
bool haveBytes(LibraryReader& reader, size_t count) {
    if (reader.end - reader.at >= count) return true;
    if (reader.file == nullptr) return false;
    if (reader.block.empty()) reader.block.resize(LIBRARY_BLOCK);
    size_t kept = reader.end - reader.at;
    std::memmove(reader.block.data(), reader.block.data() + reader.at, kept);
    reader.at = 0;
    reader.end = kept + dosRead(reader.file, reader.block.data() + kept, reader.block.size() - kept);
    return reader.end >= count;
}

int peekChar(LibraryReader& reader) {
    if (reader.file != nullptr) {
        if (!haveBytes(reader, 1)) return -1;
        int c = static_cast<unsigned char>(reader.block[reader.at]);
        if (c == '\r' && haveBytes(reader, 2) && reader.block[reader.at + 1] == '\n') return '\n';
        return c;
    }
    if (reader.text != nullptr && *reader.text != '\0') return static_cast<unsigned char>(*reader.text);
    return -1;
}

int takeChar(LibraryReader& reader) {
    int c = peekChar(reader);
    if (c < 0) return c;
    if (reader.file == nullptr)
        ++reader.text;
    else
        reader.at += c == '\n' && reader.block[reader.at] == '\r' ? 2 : 1;
    return c;
}

// The library opened for reading (bytes as they are: the reader takes CR LF
// as LF); false when it cannot be.
bool openLibraryReader(LibraryReader& reader, const char* mode = "rb") {
    // A copy a stopped Delete left beside the library goes at the first
    // look, not only at the next change.
    dosRemoveStaleCopies(LIBRARY_FILE_NAME);
    reader.file = dosOpen(LIBRARY_FILE_NAME, mode);
    return reader.file != nullptr;
}

// Reads until `count` line ends have gone by, a block at a time; false at
// the end of the file.
bool skipLines(LibraryReader& reader, int64_t count) {
    while (count > 0) {
        if (!haveBytes(reader, 1)) return false;
        reader.at += skipLineEnds(reader.block.data() + reader.at, reader.end - reader.at, count);
    }
    return true;
}

// Records' bytes hashed as they go by (FNV-1a), a record every 22 line
// ends; finish closes a last record cut short.
struct RecordHasher {
    static constexpr uint64_t OFFSET = 14695981039346656037ULL, PRIME = 1099511628211ULL;
    std::vector<uint64_t> hashes;
    uint64_t hash = OFFSET;
    int lines = 0;
    bool started = false;  // bytes of a record not yet closed

    void add(const char* bytes, size_t length) {
        const char* end = bytes + length;
        while (bytes < end) {
            const char* lineEnd = static_cast<const char*>(std::memchr(bytes, '\n', static_cast<size_t>(end - bytes)));
            const char* stop = lineEnd != nullptr ? lineEnd + 1 : end;
            for (; bytes < stop; ++bytes) hash = (hash ^ static_cast<unsigned char>(*bytes)) * PRIME;
            started = true;
            if (lineEnd != nullptr && ++lines == LIBRARY_RECORD_LINES) close();
        }
    }
    void close() {
        hashes.push_back(hash);
        hash = OFFSET;
        lines = 0;
        started = false;
    }
    void finish() {
        if (started) close();
    }
};

// The listing: the library's characters up to the end of the file or a byte
// 0 or 255, as the count and the File screen's list read it.
struct Listing {
    LibraryReader reader;
    size_t limit = 0;                // reader.block[at, limit) are the listing's
    bool stopped = false;            // a byte 0 or 255 has ended it
    RecordHasher* hasher = nullptr;  // takes every byte taken, when given
    int last = '\n';                 // the last character taken
};

// The library opened for the listing (with "r+"); false when it cannot be.
bool openListing(Listing& listing) {
    return openLibraryReader(listing.reader, "r+b");
}

// False once the listing has no more bytes.
bool listingAvailable(Listing& listing) {
    LibraryReader& reader = listing.reader;
    if (reader.at < listing.limit) return true;
    if (listing.stopped) return false;
    // At the end the block may have moved: nothing of it is the listing's.
    if (!haveBytes(reader, 1)) {
        listing.limit = reader.at;
        return false;
    }
    const char* from = reader.block.data() + reader.at;
    size_t length = reader.end - reader.at;
    if (const void* zero = std::memchr(from, 0, length))
        length = static_cast<size_t>(static_cast<const char*>(zero) - from);
    if (const void* high = std::memchr(from, 255, length))
        length = static_cast<size_t>(static_cast<const char*>(high) - from);
    listing.limit = reader.at + length;
    listing.stopped = listing.limit < reader.end;
    return length > 0;
}

// Takes the rest of the line into line (when not null) as text mode reads
// it, its line end too; false when the listing ended before a line end.
bool takeListingLine(Listing& listing, std::string* line) {
    LibraryReader& reader = listing.reader;
    while (listingAvailable(listing)) {
        const char* from = reader.block.data() + reader.at;
        size_t length = listing.limit - reader.at;
        const void* lineEnd = std::memchr(from, '\n', length);
        size_t taken = lineEnd != nullptr ? static_cast<size_t>(static_cast<const char*>(lineEnd) - from) + 1 : length;
        if (line != nullptr) line->append(from, taken);
        if (listing.hasher != nullptr) listing.hasher->add(from, taken);
        if (taken > 0) listing.last = static_cast<unsigned char>(from[taken - 1]);
        reader.at += taken;
        if (lineEnd != nullptr) {
            // CR LF is LF.
            if (line != nullptr && line->size() >= 2 && (*line)[line->size() - 2] == '\r')
                line->erase(line->size() - 2, 1);
            return true;
        }
    }
    return false;
}

// Passes over count lines of the listing, line ends and all, a block at a
// time; false when the listing ended first.
bool skipListingLines(Listing& listing, int64_t count) {
    LibraryReader& reader = listing.reader;
    while (count > 0) {
        if (!listingAvailable(listing)) return false;
        const char* from = reader.block.data() + reader.at;
        size_t taken = skipLineEnds(from, listing.limit - reader.at, count);
        if (listing.hasher != nullptr) listing.hasher->add(from, taken);
        if (taken > 0) listing.last = static_cast<unsigned char>(from[taken - 1]);
        reader.at += taken;
    }
    return true;
}

// The line ends in the rest of the listing, a block at a time (not hashed).
int64_t countListingLineEnds(Listing& listing) {
    int64_t lines = 0;
    while (listingAvailable(listing)) {
        LibraryReader& reader = listing.reader;
        const char* at = reader.block.data() + reader.at;
        const char* end = reader.block.data() + listing.limit;
        listing.last = static_cast<unsigned char>(end[-1]);
        lines += static_cast<int64_t>(countLineEnds(at, static_cast<size_t>(end - at)));
        reader.at = listing.limit;
    }
    return lines;
}

// Whole records in lines of the listing; a last line without its line end
// (a hand edit) is still a line.
int64_t recordsOfLines(const Listing& listing, int64_t lines) {
    if (listing.last != '\n') ++lines;
    return lines / LIBRARY_RECORD_LINES;
}

// The reader back at the file's first byte.
void rewindReader(LibraryReader& reader) {
    dosRewind(reader.file);
    reader.at = reader.end = 0;
}

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}
bool isSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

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
float* recordQuantity(ArrowSetup& setup, MakeSetup& make, int index) {
    return index < ARROW_FIELD_COUNT ? &arrowField(setup, index + 1) : &makeField(make, index - ARROW_FIELD_COUNT + 1);
}
constexpr int RECORD_QUANTITIES = ARROW_FIELD_COUNT + MAKE_FIELD_COUNT;

// How many of the library's records findShownRecord needs at first: those
// up to n, or up to the last listed for a number beyond the list.
size_t shownRecordsNeeded(const LibraryView& view, int64_t n) {
    size_t listed = view.records.size();
    return n >= 1 && static_cast<uint64_t>(n) <= listed ? static_cast<size_t>(n) : listed;
}

// Where the record view showed as n is among the records now (their hashes
// as far as read; complete: all of them). False while more must be read.
bool answerShownRecord(const LibraryView& view, int64_t n, const std::vector<uint64_t>& now, bool complete,
                       LibraryResult& result, int64_t& found) {
    result = LIBRARY_DONE;
    found = n;
    if (n < 1) return true;
    size_t listed = view.records.size();
    size_t needed = shownRecordsNeeded(view, n);
    if (now.size() < needed && !complete) return false;
    bool same = now.size() >= needed && std::equal(view.records.begin(), view.records.begin() + needed, now.begin());
    if (static_cast<uint64_t>(n) > listed) {
        // The list showed the end of the library: nothing under n.
        if (static_cast<int64_t>(listed) < view.lastRow) {
            found = 0;
            return true;
        }
        if (!same) result = LIBRARY_LIST_OLD;
        return true;
    }
    if (same) return true;
    if (!complete) return false;
    uint64_t wanted = view.records[static_cast<size_t>(n - 1)];
    found = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i] != wanted) continue;
        int64_t number = static_cast<int64_t>(i) + 1;
        if (found == 0 || std::abs(number - n) < std::abs(found - n)) found = number;
    }
    if (found == 0) result = LIBRARY_GONE;
    return true;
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

LibraryResult appendLibraryRecord(const char* description, const ArrowSetup& setup, const MakeSetup& make) {
    std::string record = description;
    record += '\n';
    for (int i = 0; i < RECORD_QUANTITIES; ++i) {
        float value = i < ARROW_FIELD_COUNT ? setup.*ARROW_MEMBERS[i] : make.*MAKE_MEMBERS[i - ARROW_FIELD_COUNT];
        record += formatLibraryNumber(value);
        record += '\n';
    }
    return appendLibraryText(LIBRARY_FILE_NAME, record);
}

LibraryResult appendLibraryText(const char* name, const std::string& records) {
    // The records go out whole or not at all, so later records stay aligned,
    // and on a line of their own after a last line without its line end.
    DosChange result = dosAppendFile(name, records, true, true);
    // A library that is there but a folder cannot take records either.
    return resultOf(result == DOS_NOT_OPENED ? DOS_NOT_WRITTEN : result);
}

LibraryResult readLibraryListing(std::string& text) {
    text.clear();
    Listing listing;
    if (!openListing(listing)) return LIBRARY_NOT_OPENED;
    while (takeListingLine(listing, &text)) {
    }
    dosClose(listing.reader.file);
    return LIBRARY_DONE;
}

LibraryResult readLibraryDescriptions(int64_t first, int64_t count, std::vector<std::string>& descriptions,
                                      LibraryView* view) {
    descriptions.clear();
    if (view != nullptr) *view = LibraryView{};
    Listing listing;
    RecordHasher hasher;
    if (view != nullptr) listing.hasher = &hasher;
    if (!openListing(listing)) return LIBRARY_NOT_OPENED;
    bool more = first <= 1 || skipListingLines(listing, (first - 1) * LIBRARY_RECORD_LINES);
    // A record is listed when its first line has a character (its line end
    // at least); its other lines are passed over.
    for (int64_t k = 0; more && k < count && listingAvailable(listing); ++k) {
        std::string description;
        more = takeListingLine(listing, &description);
        if (more) description.pop_back();
        descriptions.push_back(std::move(description));
        if (more) more = skipListingLines(listing, LIBRARY_RECORD_LINES - 1);
    }
    dosClose(listing.reader.file);
    if (view != nullptr) {
        if (!more) hasher.finish();
        view->records = std::move(hasher.hashes);
        view->lastRow = first + count - 1;
    }
    return LIBRARY_DONE;
}

LibraryResult countLibraryRecords(int64_t& count) {
    count = 0;
    Listing listing;
    if (!openListing(listing)) return LIBRARY_NOT_OPENED;
    int64_t lines = countListingLineEnds(listing);
    dosClose(listing.reader.file);
    count = recordsOfLines(listing, lines);
    return LIBRARY_DONE;
}

namespace {

void readDescriptionOf(LibraryReader& reader, int64_t n, std::string& description) {
    description.clear();
    int64_t skip = n > 1 ? (n - 1) * LIBRARY_RECORD_LINES : 0;
    if (skipLines(reader, skip)) {
        for (int c = takeChar(reader); c >= 0 && c != '\n'; c = takeChar(reader)) {
            if (description.size() < DESCRIPTION_SIZE - 1) description += static_cast<char>(c);
        }
    }
}

void readRecordOf(LibraryReader& reader, int64_t n, ArrowSetup& setup, MakeSetup& make, int* valuesRead) {
    if (valuesRead != nullptr) *valuesRead = 0;
    // Record numbers below 1 name no record; nothing is loaded.
    if (n >= 1 && skipLines(reader, (n - 1) * LIBRARY_RECORD_LINES + 1)) {
        for (int i = 0; i < RECORD_QUANTITIES; ++i) {
            float value = 0.0f;
            if (!extractNumber(reader, value)) break;  // later ones fail too
            *recordQuantity(setup, make, i) = value;
            if (valuesRead != nullptr) *valuesRead = i + 1;
        }
    }
}

}  // namespace

LibraryResult readLibraryDescription(int64_t n, std::string& description) {
    LibraryReader reader;
    if (!openLibraryReader(reader)) return LIBRARY_NOT_OPENED;
    readDescriptionOf(reader, n, description);
    dosClose(reader.file);
    return LIBRARY_DONE;
}

LibraryResult readLibraryRecord(int64_t n, ArrowSetup& setup, MakeSetup& make, int* valuesRead) {
    if (valuesRead != nullptr) *valuesRead = 0;
    LibraryReader reader;
    if (!openLibraryReader(reader)) return LIBRARY_NOT_OPENED;
    readRecordOf(reader, n, setup, make, valuesRead);
    dosClose(reader.file);
    return LIBRARY_DONE;
}

LibraryResult deleteLibraryRecord(int64_t n, const LibraryView* shown) {
    // Bytes as they are on disk, so every kept record stays byte for byte;
    // the read, the rewrite and the rename under one lock, so a record
    // another program appends meanwhile is not lost, and the record shown
    // is looked for in the library as it is under that lock. A number that
    // names no record leaves the library as it is; a partial last record
    // goes whole.
    LibraryResult found = LIBRARY_DONE;
    auto choose = [n, shown, &found](int64_t& first) {
        int64_t number = n;
        if (shown != nullptr) {
            found = findShownRecord(*shown, n, number);
            if (found != LIBRARY_DONE) return false;
        }
        if (number < 1) return false;
        first = (number - 1) * LIBRARY_RECORD_LINES;
        return true;
    };
    LibraryResult result = resultOf(dosRemoveLines(LIBRARY_FILE_NAME, LIBRARY_RECORD_LINES, choose));
    return result == LIBRARY_DONE ? found : result;
}

LibraryResult findShownRecord(const LibraryView& view, int64_t n, int64_t& now) {
    now = n;
    if (n < 1) return LIBRARY_DONE;
    Listing listing;
    RecordHasher hasher;
    listing.hasher = &hasher;
    if (!openListing(listing)) return LIBRARY_NOT_OPENED;
    size_t needed = shownRecordsNeeded(view, n);
    bool more = true;
    while (more && hasher.hashes.size() < needed) more = takeListingLine(listing, nullptr);
    if (!more) hasher.finish();
    LibraryResult result;
    if (!answerShownRecord(view, n, hasher.hashes, !more, result, now)) {
        while (takeListingLine(listing, nullptr)) {
        }
        hasher.finish();
        answerShownRecord(view, n, hasher.hashes, true, result, now);
    }
    dosClose(listing.reader.file);
    return result;
}

LibraryResult readShownRecord(const LibraryView& view, int64_t n, ShownRecord& shown) {
    shown.now = n;
    shown.count = 0;
    shown.read = false;
    Listing listing;
    RecordHasher hasher;
    listing.hasher = &hasher;
    if (!openListing(listing)) return LIBRARY_NOT_OPENED;
    LibraryResult result = LIBRARY_DONE;
    int64_t lines = 0;
    if (n >= 1) {
        // Hashed only as far as the answer needs, as findShownRecord reads.
        size_t needed = shownRecordsNeeded(view, n);
        bool more = true;
        while (more && hasher.hashes.size() < needed)
            if ((more = takeListingLine(listing, nullptr))) ++lines;
        if (!more) hasher.finish();
        if (!answerShownRecord(view, n, hasher.hashes, !more, result, shown.now)) {
            while (takeListingLine(listing, nullptr)) ++lines;
            hasher.finish();
            answerShownRecord(view, n, hasher.hashes, true, result, shown.now);
        }
    }
    listing.hasher = nullptr;
    lines += countListingLineEnds(listing);
    shown.count = recordsOfLines(listing, lines);
    // The record from the same opening: a change since the count cannot
    // put another record under the number found.
    if (result == LIBRARY_DONE && shown.now >= 1 && shown.now <= shown.count) {
        rewindReader(listing.reader);
        readRecordOf(listing.reader, shown.now, shown.record.arrow, shown.record.make, &shown.record.valuesRead);
        rewindReader(listing.reader);
        readDescriptionOf(listing.reader, shown.now, shown.record.description);
        shown.read = true;
    }
    dosClose(listing.reader.file);
    return result;
}
