// The library file: the number writer and reader, and the record operations
// on small files in a scratch directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"
#include "library/library_file.h"
#include "library_fixtures.h"
#include "platform/base/program_end.h"
#include "platform/dos/dos_io.h"
#include "program_run.h"
#include "state/state.h"

namespace {

// Checks how floats are turned into library text and back, and how arrow records are counted,
// read, appended and deleted in SAVEFWS.DTA. The file tests put known bytes into a scratch folder,
// call the library operations and compare results or file contents with text built separately. A
// record is 22 lines, a description and 21 numbers. The globals arrowSetup and makeSetup are the
// source of a save and the target of a read, so tests reset them where a value must be shown to
// come from the file. Write failures are switched on with setDosFault and off again before the
// file is inspected.
struct WrittenNumber {
    float value;
    const char* text;
};

// The fixed form has at most six decimals, not six significant digits, so 0.000123456 becomes
// 0.000123 while 12345678 keeps its eight digits. 27.45 shows as 27.450001 because the nearest
// float lies slightly above it. Negative zero loses its sign. Between 16000000 and 20000000 the
// form changes to an exponent, and 1e-04 has one while 0.000123 does not.
const WrittenNumber WRITTEN_NUMBERS[] = {
    {8.0f, "8"},
    {14.5625f, "14.5625"},
    {27.45f, "27.450001"},
    {394.0f, "394"},
    {0.875f, "0.875"},
    {0.125f, "0.125"},
    {0.0f, "0"},
    {-0.0f, "0"},
    {12345678.0f, "12345678"},
    {1e-05f, "1e-05"},
    {1e-04f, "1e-04"},
    {0.000123f, "0.000123"},
    {0.000123456f, "0.000123"},
    {-8.0f, "-8"},
    {-27.45f, "-27.450001"},
    {-1e-05f, "-1e-05"},
    {-125.165f, "-125.165001"},
    {1.0f, "1"},
    {0.5f, "0.5"},
    {0.1f, "0.1"},
    {100.0f, "100"},
    {1234567.0f, "1234567"},
    {9999999.0f, "9999999"},
    {10000000.0f, "10000000"},
    {16000000.0f, "16000000"},
    {20000000.0f, "2e+07"},
    {1e10f, "1e+10"},
    {-3.5e12f, "-3.5e+12"},
    {FLT_MAX, "3.402823e+38"},
    {1.5e-07f, "1.5e-07"},
    {FLT_MIN, "1.175494e-38"},
    // Just below a power of ten.
    {0.099999994f, "0.1"},
    {0.99999994f, "1"},
    {9.999999f, "9.999999"},
    {999.99994f, "999.999939"},
    {99999.99f, "99999.992188"},
    {0.0009999999f, "0.001"},
    {9.999999e-06f, "9.999999e-06"},
    // Non-finite values, as Weight can make them.
    {INFINITY, "inf"},
    {-INFINITY, "-inf"},
    {NAN, "nan"},
};

TEST(LibraryNumberWriter, WritesTheStreamDefaultForm) {
    for (const WrittenNumber& c : WRITTEN_NUMBERS) {
        EXPECT_EQ(formatLibraryNumber(c.value), c.text) << "value " << c.value;
    }
}

// NaN is unequal even to itself, so it needs its own test.
bool sameFloat(float a, float b) {
    if (std::isnan(a)) return std::isnan(b);
    return a == b;
}

TEST(LibraryNumberWriter, WrittenValuesReadBack) {
    for (const WrittenNumber& c : WRITTEN_NUMBERS) {
        float read = 42.0f;
        ASSERT_TRUE(parseLibraryNumber(formatLibraryNumber(c.value).c_str(), read)) << c.text;
        float expected = 0.0f;
        // The expected value comes from the written text, not from the original float, because six
        // decimals can lose digits: 0.000123456 is meant to come back as 0.000123.
        std::sscanf(c.text, "%f", &expected);
        EXPECT_TRUE(sameFloat(read, expected)) << c.text << " read as " << read;
    }
    // Values with six decimals or fewer come back as the same float.
    const float exact[] = {8.0f,    14.5625f,  27.45f, 394.0f, 0.875f,   0.125f,   12345678.0f,
                           -27.45f, 0.000123f, 1e-05f, 1e-04f, INFINITY, -INFINITY};
    // 27.45 survives although it is written as 27.450001: neighbouring floats there are about
    // 0.0000019 apart, so the text still rounds to the same one.
    for (float v : exact) {
        float read = 0.0f;
        ASSERT_TRUE(parseLibraryNumber(formatLibraryNumber(v).c_str(), read));
        EXPECT_EQ(read, v) << formatLibraryNumber(v);
    }
}

// An exact tie at the seventh decimal, which printf rounds to even and the
// writer rounds up.
bool tieAtSeventhDecimal(float v) {
    // Sixty decimals show the exact binary value. The caller passes only values from 0.001 up,
    // whose expansion ends within 33 decimals.
    char text[128];
    std::snprintf(text, sizeof text, "%.60f", static_cast<double>(v));
    std::string digits = std::string(text).substr(std::string(text).find('.') + 1);
    // Index 6 is the seventh decimal, and only zeros may follow it. For 57452.7890625 the decimals
    // are 7890625, so this is a tie: printf gives ...062 and the writer ...063.
    return digits[6] == '5' && digits.find_first_not_of('0', 7) == std::string::npos;
}

TEST(LibraryNumberWriter, AgreesWithSixDecimalsAcrossTheFixedRange) {
    // In the fixed form the writer gives printf's six decimals, zeros cut,
    // except that halves round up.
    EXPECT_EQ(formatLibraryNumber(57452.7890625f), "57452.789063");
    // The fixed seed and the wrapping unsigned arithmetic give the same sequence on every run, so
    // a failing value can be reproduced.
    unsigned seed = 12345;
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The first part lies from 1 up to just under 2 and the exponent from -10 to 19, which
        // spreads the values from about 0.00098 to about 1048576. The few outside the tested range
        // are skipped below.
        float v =
            std::ldexp(static_cast<float>(seed % 1000000) / 1000000.0f + 1.0f, static_cast<int>(seed >> 20) % 30 - 10);
        if (v < 0.001f || v >= 1000000.0f || tieAtSeventhDecimal(v)) continue;
        char text[64];
        std::snprintf(text, sizeof text, "%.6f", static_cast<double>(v));
        // printf has written six decimals, so cutting zeros stops at the point at the latest:
        // 100.000000 becomes "100." and then "100", and the zeros of the whole part stay.
        std::string expected = text;
        while (expected.back() == '0') expected.pop_back();
        if (expected.back() == '.') expected.pop_back();
        ASSERT_EQ(formatLibraryNumber(v), expected) << v;
        ++checked;
    }
    // Guards against a test that passes because nearly every value was skipped.
    EXPECT_GT(checked, 500);
}

struct ReadCase {
    const char* text;
    bool ok;
    float value;  // when ok
};

TEST(LibraryNumberReader, ReadsAsStreamExtraction) {
    // Leading whitespace is skipped and reading stops at the first character that cannot continue
    // the number, so "12abc" gives 12 and "0x10" gives 0. An exponent without digits fails the
    // whole number. Overflow still succeeds and is held at FLT_MAX, and "1e-60" becomes 0. "inf"
    // is accepted, but "+inf" is not.
    const ReadCase cases[] = {
        {"  \r\n\t 12.5\r\n", true, 12.5f},
        {"-0.25", true, -0.25f},
        {"+3", true, 3.0f},
        {".5", true, 0.5f},
        {"7.", true, 7.0f},
        {"1e3", true, 1000.0f},
        {"2.5E-2x", true, 0.025f},
        {"12abc", true, 12.0f},
        {"1e39", true, FLT_MAX},
        {"-1e400", true, -FLT_MAX},
        {"1e-60", true, 0.0f},
        {"inf", true, INFINITY},
        {"-inf", true, -INFINITY},
        {"abc", false, 0.0f},
        {"", false, 0.0f},
        {"-", false, 0.0f},
        {".", false, 0.0f},
        {"1e", false, 0.0f},
        {"+inf", false, 0.0f},
        {"infinity?", true, INFINITY},
        {"0x10", true, 0.0f},
    };
    for (const ReadCase& c : cases) {
        // A failed parse must leave the caller's value alone, which the 99 makes visible.
        float value = 99.0f;
        bool ok = parseLibraryNumber(c.text, value);
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 99.0f) << '"' << c.text << '"';
    }
    // NaN stands apart from the table because EXPECT_EQ can never hold for it.
    float value = 0.0f;
    EXPECT_TRUE(parseLibraryNumber("nan", value));
    EXPECT_TRUE(std::isnan(value));
}

// --- Record operations -------------------------------------------------------

// A record whose 21 values are base, base + 1, ... with LF line ends.
std::string recordText(const std::string& description, int base) {
    // The last value is base + 20, so base 100 puts 120 into nockPlacement. Tests count on this to
    // tell from a value which record and line it came from.
    return libraryRecord(description, countingValues(base));
}

// Returns the number on line index + 1 after the description, for an index from 0 to 20. The first
// six belong to arrowSetup and the other fifteen to makeSetup, so index 6 is shaftWeightPerInch
// and index 20 is nockPlacement.
float quantity(int index) {
    // Written out by name, so a table in the wrong order shows.
    const float* arrow[] = {&arrowSetup.focPercent,         &arrowSetup.balanceWithoutPoint,
                            &arrowSetup.lengthWithoutPoint, &arrowSetup.weightWithoutPoint,
                            &arrowSetup.pointLength,        &arrowSetup.pointBalance};
    const float* make[] = {&makeSetup.shaftWeightPerInch, &makeSetup.shaftLength,     &makeSetup.insertWeight,
                           &makeSetup.insertLength,       &makeSetup.insertBalance,   &makeSetup.insertPlacement,
                           &makeSetup.fletchingWeight,    &makeSetup.fletchingLength, &makeSetup.fletchingBalance,
                           &makeSetup.fletchingPlacement, &makeSetup.glueWeight,      &makeSetup.nockWeight,
                           &makeSetup.nockLength,         &makeSetup.nockBalance,     &makeSetup.nockPlacement};
    return index < 6 ? *arrow[index] : *make[index - 6];
}

class LibraryFileTest : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        // The globals outlive a test, so they go back to their defaults here. Several tests rely
        // on those: 8 for focPercent, 27.45 for lengthWithoutPoint and 394 for weightWithoutPoint.
        arrowSetup = ArrowSetup{};
        makeSetup = MakeSetup{};
    }
    void library(const std::string& contents) { writeFile("SAVEFWS.DTA", contents); }
    std::string library() { return readFile("SAVEFWS.DTA"); }
    // Expects the count to succeed, so tests of a missing file call countLibraryRecords directly.
    int count() {
        int64_t n = -1;
        EXPECT_EQ(countLibraryRecords(n), LIBRARY_DONE);
        return static_cast<int>(n);
    }
    // The starting text tells a description left untouched from one that was read as empty.
    std::string description(int n) {
        std::string text = "not read";
        readLibraryDescription(n, text);
        return text;
    }
    // Saves whatever the two globals hold at that moment, including values left by an earlier read
    // in the same test.
    LibraryResult saveAs(const char* text) { return appendLibraryRecord(text, arrowSetup, makeSetup); }
};

TEST_F(LibraryFileTest, AppendToAMissingFileWritesOneCrLfRecord) {
    EXPECT_EQ(saveAs("Easton 2312"), LIBRARY_DONE);
    // Comparing the whole file also shows that no line end is put before the first record.
    EXPECT_EQ(library(), withCrLf(libraryRecord("Easton 2312", DEFAULT_LIBRARY_VALUES)));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(description(1), "Easton 2312");
}

TEST_F(LibraryFileTest, ThreeRecordsCountAndReadBack) {
    arrowSetup.focPercent = 10.5f;
    saveAs("one");
    // Changes add up from save to save, so the second record also carries the 10.5 of the first.
    arrowSetup.lengthWithoutPoint = 28.75f;
    makeSetup.nockPlacement = -0.3f;
    saveAs("two");
    arrowSetup.weightWithoutPoint = 1e-05f;
    saveAs("three");
    std::string bytes = library();
    size_t lineEnds = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) lineEnds += bytes.compare(i, 2, "\r\n") == 0;
    // Three records of 22 lines each.
    EXPECT_EQ(lineEnds, 66u);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(description(2), "two");

    // Without this reset the checks below could pass on values still in memory from the saves.
    arrowSetup = ArrowSetup{};
    makeSetup = MakeSetup{};
    readLibraryRecord(2, arrowSetup, makeSetup);
    EXPECT_EQ(arrowSetup.focPercent, 10.5f);
    EXPECT_EQ(arrowSetup.lengthWithoutPoint, 28.75f);
    // The default shows that record 2 was read: the 1e-05 was set only before the third save.
    EXPECT_EQ(arrowSetup.weightWithoutPoint, 394.0f);
    EXPECT_EQ(makeSetup.nockPlacement, -0.3f);
    readLibraryRecord(3, arrowSetup, makeSetup);
    EXPECT_EQ(arrowSetup.weightWithoutPoint, 1e-05f);
}

TEST_F(LibraryFileTest, RecordValuesStartAfterTheRightLineEnd) {
    // Descriptions of digits and of spaces must never be read as numbers.
    for (const std::string& ends : {std::string("lf"), std::string("crlf")}) {
        // The bases 100, 200 and 300 make each value name its record and position: record 2 at
        // index 5 must be 205. A start one line too early or too late would show at once.
        std::string text = recordText("1234", 100) + recordText("   ", 200) + recordText("999 9", 300);
        library(ends == "lf" ? text : withCrLf(text));
        EXPECT_EQ(count(), 3);
        for (int n = 1; n <= 3; ++n) {
            readLibraryRecord(n, arrowSetup, makeSetup);
            for (int i = 0; i < 21; ++i) {
                ASSERT_EQ(quantity(i), static_cast<float>(100 * n + i)) << ends << " record " << n;
            }
        }
        EXPECT_EQ(description(1), "1234");
        EXPECT_EQ(description(2), "   ");
        EXPECT_EQ(description(3), "999 9");
    }
}

TEST_F(LibraryFileTest, NonFiniteValuesKeepTheRestOfTheRecord) {
    arrowSetup.weightWithoutPoint = INFINITY;
    arrowSetup.pointLength = NAN;
    arrowSetup.pointBalance = -INFINITY;
    makeSetup.shaftLength = 29.5f;
    saveAs("odd");
    arrowSetup = ArrowSetup{};
    makeSetup = MakeSetup{};
    readLibraryRecord(1, arrowSetup, makeSetup);
    EXPECT_EQ(arrowSetup.weightWithoutPoint, INFINITY);
    EXPECT_TRUE(std::isnan(arrowSetup.pointLength));
    EXPECT_EQ(arrowSetup.pointBalance, -INFINITY);
    // This value comes after the three odd ones in the record, so it shows that reading went on
    // past them.
    EXPECT_EQ(makeSetup.shaftLength, 29.5f);
}

TEST_F(LibraryFileTest, AFailedExtractionStopsTheRead) {
    // The third number cannot be read. The two before it are stored, and the readable 4 behind it
    // is not, because the failure lasts for the rest of the record.
    std::string text = "bad\n1\n2\nxyz\n4\n";
    for (int i = 5; i <= 21; ++i) text += std::to_string(i) + "\n";
    library(text);
    readLibraryRecord(1, arrowSetup, makeSetup);
    EXPECT_EQ(arrowSetup.focPercent, 1.0f);
    EXPECT_EQ(arrowSetup.balanceWithoutPoint, 2.0f);
    EXPECT_EQ(arrowSetup.lengthWithoutPoint, 27.45f);  // kept
    EXPECT_EQ(arrowSetup.weightWithoutPoint, 394.0f);  // later ones fail too
    EXPECT_EQ(makeSetup.nockPlacement, 0.0f);
}

TEST_F(LibraryFileTest, DescriptionsAreCutAt49Characters) {
    std::string longLine(60, 'x');
    // The distinct first letters show that the beginning of the line is kept and not its end.
    longLine.replace(0, 3, "abc");
    library(recordText(longLine, 1) + recordText("second", 50));
    EXPECT_EQ(description(1), longLine.substr(0, 49));
    // Only the returned text is cut. The long line still counts as one line in the file, so the
    // second record is found in its place.
    EXPECT_EQ(count(), 2);
    readLibraryRecord(2, arrowSetup, makeSetup);
    EXPECT_EQ(arrowSetup.focPercent, 50.0f);
    // Past the end nothing is read.
    EXPECT_EQ(description(5), "");
}

TEST_F(LibraryFileTest, APartialLastRecordIsNotCounted) {
    std::string partial = recordText("cut short", 7);
    // The last value is 27, so this removes "27" and its line feed. What remains is 21 lines, one
    // short of a record, though its description can still be read.
    partial.resize(partial.size() - 3);  // the 22nd line has no line end
    library(recordText("whole", 1) + partial);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(description(2), "cut short");
}

TEST_F(LibraryFileTest, ALastLineWithoutItsLineEndIsStillALine) {
    // A hand edit took the last line end away, or half of it.
    struct Case {
        const char* name;
        std::string lastEnd;  // what is left of the last record's CR LF
        std::string added;    // what the append writes before its record
    };
    // The append completes whatever half of the line end is left: after a lone CR it adds only LF,
    // and after a full line end nothing. Otherwise the new description would run on from the last
    // number.
    const Case cases[] = {{"none", "", "\r\n"}, {"cr", "\r", "\n"}, {"lf", "\n", ""}, {"crlf", "\r\n", ""}};
    std::string first = withCrLf(recordText("first", 1));
    std::string second = withCrLf(recordText("second", 100));
    // Takes off the final CR LF so that each case can put its own remainder back.
    second.resize(second.size() - 2);
    for (const Case& c : cases) {
        library(first + second + c.lastEnd);
        EXPECT_EQ(count(), 2) << c.name;
        readLibraryRecord(2, arrowSetup, makeSetup);
        EXPECT_EQ(makeSetup.nockPlacement, 120.0f) << c.name;
        // The globals still hold record 2, so the third record is expected with the same values,
        // 100 to 120.
        saveAs("third");
        EXPECT_EQ(library(), first + second + c.lastEnd + c.added + withCrLf(recordText("third", 100))) << c.name;
        EXPECT_EQ(count(), 3) << c.name;
        EXPECT_EQ(description(3), "third") << c.name;
        // The next case must fill these from the file again, not find them already right.
        arrowSetup = ArrowSetup{};
        makeSetup = MakeSetup{};
    }
}

TEST_F(LibraryFileTest, CountStopsAtBytesZeroAnd255) {
    for (char stop : {'\0', '\xff'}) {
        // The stop byte sits on a record boundary, so the second record would be counted if
        // reading went on past it.
        library(recordText("a", 1) + stop + recordText("b", 2));
        EXPECT_EQ(count(), 1);
    }
}

namespace {

// The library as read a character at a time: CR LF as LF, the listing up to
// a byte 0 or 255; its lines split at each LF (the last perhaps without one).
struct LibraryModel {
    // text is the whole file, used for single descriptions; listing ends before the first stop
    // byte and is used for counts and lists.
    std::string text, listing;
    std::vector<std::string> listingLines;
    explicit LibraryModel(const std::string& raw) {
        for (size_t i = 0; i < raw.size(); ++i)
            if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text += raw[i];
        // The length 2 is needed because a plain string constructor would end at the zero byte.
        // With no stop byte the whole text is taken.
        listing = text.substr(0, text.find_first_of(std::string("\0\xff", 2)));
        for (size_t start = 0; start < listing.size();) {
            // A last line without LF ends at the end of the text. A final LF adds no empty line,
            // because start then equals the size and the loop stops.
            size_t end = std::min(listing.find('\n', start), listing.size());
            listingLines.push_back(listing.substr(start, end - start));
            start = end + 1;
        }
    }
    // Whole division drops a part record: 44 lines make 2 records and 43 make 1.
    int64_t records() const { return static_cast<int64_t>(listingLines.size()) / LIBRARY_RECORD_LINES; }
    // Record numbers start at 1. A range beyond the end is shortened, and a part record's
    // description is still included if its line exists.
    std::vector<std::string> descriptions(int64_t first, int64_t count) const {
        std::vector<std::string> out;
        for (int64_t r = first; r < first + count; ++r) {
            size_t line = static_cast<size_t>((r - 1) * LIBRARY_RECORD_LINES);
            if (line < listingLines.size()) out.push_back(listingLines[line]);
        }
        return out;
    }
};

}  // namespace

// Libraries larger than a block, one with a CR LF split across the first
// block's end and lone CRs and LFs in descriptions: the count, the listed
// descriptions, descriptions and records read as a character at a time
// reads them, and the listing stops at a byte 0 or 255 wherever it is.
TEST_F(LibraryFileTest, BlockReadingAgreesWithReadingACharacterAtATime) {
    const int RECORDS = 1500;
    // pad lengthens only the first description and so moves all later bytes by the same amount.
    // The lone CR in every fiftieth record must stay part of its line.
    auto build = [](int pad) {
        std::string raw;
        for (int k = 1; k <= RECORDS; ++k) {
            std::string description = "arrow " + std::to_string(k);
            if (k == 1) description += std::string(static_cast<size_t>(pad), ' ');
            if (k % 50 == 7) description += "\rlone CR";
            raw += withCrLf(recordText(description, k));
        }
        return raw;
    };
    std::string split;
    for (int pad = 0; pad < 40 && split.empty(); ++pad) {
        std::string raw = build(pad);
        // Offset 65535 is the last byte of a 65536-byte block, so here CR and LF fall into
        // different blocks and have to be joined again by the reader.
        if (raw[65535] == '\r' && raw[65536] == '\n') split = raw;
    }
    ASSERT_FALSE(split.empty()) << "no padding puts a CR LF across the first block's end";
    ASSERT_GT(split.size(), 150000u) << "the stops below are past the first block and inside the file";
    std::string loneLf = split;
    // The additional line shifts the later records by one line, so what is taken for a description
    // there is another line. Reader and model must still agree.
    loneLf.insert(40000, "\n");  // a line more from here on
    std::string stopped = split, stoppedHigh = split;
    stopped[150000] = '\0';
    stoppedHigh[70000] = '\xff';
    for (const std::string* raw : {&split, &loneLf, &stopped, &stoppedHigh}) {
        library(*raw);
        LibraryModel model(*raw);
        EXPECT_EQ(count(), model.records());
        std::string listing;
        ASSERT_EQ(readLibraryListing(listing), LIBRARY_DONE);
        EXPECT_EQ(listing, model.listing);
        // From 1495 a request for 20 runs past the 1500 records and must come back short; from
        // 5000 it must come back empty.
        for (int64_t first : {int64_t{1}, int64_t{2}, int64_t{297}, int64_t{590}, int64_t{1495}, int64_t{5000}}) {
            std::vector<std::string> listed;
            ASSERT_EQ(readLibraryDescriptions(first, 20, listed), LIBRARY_DONE);
            EXPECT_EQ(listed, model.descriptions(first, 20)) << "from record " << first;
        }
        for (int n : {1, 2, 300, 301, 599, 1500}) {
            size_t line = static_cast<size_t>(n - 1) * LIBRARY_RECORD_LINES, at = 0;
            for (size_t i = 0; i < line && at != std::string::npos; ++i) at = model.text.find('\n', at) + 1;
            // The expected text is taken from text and not from listing: reading one description
            // goes on past a stop byte, unlike the count and the list.
            std::string expected = model.text.substr(at, model.text.find('\n', at) - at).substr(0, 49);
            EXPECT_EQ(description(n), expected) << "record " << n;
        }
    }
    // Goes back to the well-formed file, since only there does record n hold the values n to n +
    // 20.
    library(split);
    for (int n : {1, 298, 299, 300, 1500}) {
        makeSetup = MakeSetup{};
        readLibraryRecord(n, arrowSetup, makeSetup);
        EXPECT_EQ(arrowSetup.focPercent, static_cast<float>(n)) << "record " << n;
        EXPECT_EQ(makeSetup.nockPlacement, static_cast<float>(n + 20)) << "record " << n;
    }
}

TEST_F(LibraryFileTest, AMissingFileIsReportedAndChangesNothing) {
    // The starting values show what a failed open does: the count becomes 0 and the list is
    // emptied, but the description and the setup keep what they had.
    int64_t count = 5;
    std::string kept = "kept";
    std::string listing = "old";
    std::vector<std::string> listed{"old"};
    EXPECT_EQ(countLibraryRecords(count), LIBRARY_NOT_OPENED);
    EXPECT_EQ(readLibraryRecord(1, arrowSetup, makeSetup), LIBRARY_NOT_OPENED);
    EXPECT_EQ(readLibraryDescription(1, kept), LIBRARY_NOT_OPENED);
    EXPECT_EQ(readLibraryListing(listing), LIBRARY_NOT_OPENED);
    EXPECT_EQ(readLibraryDescriptions(1, 5, listed), LIBRARY_NOT_OPENED);
    EXPECT_EQ(deleteLibraryRecord(1), LIBRARY_NOT_OPENED);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(kept, "kept");
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(arrowSetup.focPercent, 8.0f);
    // Neither reading nor deleting may create the file.
    EXPECT_FALSE(fileExists("SAVEFWS.DTA"));
}

// Run as a user for whom the file's rights hold (root may write anything),
// in a copy of this process that reports what it found.
TEST_F(LibraryFileTest, CountNeedsAWritableFile) {
    library(recordText("a", 1));
    ASSERT_EQ(chmod("SAVEFWS.DTA", 0444), 0);
    ChildRun run;
    run.userId = unprivilegedUser();
    // The child works on its own copy of memory, so its findings come back as error text and are
    // compared below.
    run.captureErr = true;
    run.timeoutMs = 60000;
    ChildResult child = runFunction(run, [&] {
        // If this user can write the file after all, the test would prove nothing; status 2
        // reports that.
        if (access("SAVEFWS.DTA", W_OK) == 0) return 2;
        int64_t n = -1;
        bool opened = countLibraryRecords(n) != LIBRARY_NOT_OPENED;
        // Input streams only need to read.
        std::fprintf(stderr, "%s, %lld records, the first \"%s\"", opened ? "opened" : "not opened",
                     static_cast<long long>(n), description(1).c_str());
        return 0;
    });
    EXPECT_EQ(child.status, 0) << "2: the user may write the file";
    // Counting needs write access and reports 0 records without it, while the description is still
    // read from the same file.
    EXPECT_EQ(child.err, "not opened, 0 records, the first \"a\"");
}

TEST_F(LibraryFileTest, NamesMatchWithoutRegardToCase) {
    writeFile("savefws.dta", recordText("lower", 1));
    EXPECT_EQ(count(), 1);
    saveAs("added");
    // The append went into the existing lower-case file and did not start a second one beside it.
    EXPECT_FALSE(fileExists("SAVEFWS.DTA"));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(description(2), "added");
}

struct DeleteCase {
    const char* name;
    int number;
    std::vector<int> kept;  // records left, by their old numbers
};

TEST_F(LibraryFileTest, DeleteLeavesTheOtherRecordsByteForByte) {
    // A number that matches no record, including zero and negatives, leaves the file as it was.
    const DeleteCase cases[] = {
        {"first", 1, {2, 3}},      {"middle", 2, {1, 3}},  {"last", 3, {1, 2}},
        {"missing", 4, {1, 2, 3}}, {"zero", 0, {1, 2, 3}}, {"negative", -2, {1, 2, 3}},
    };
    // Slot 0 stays empty so that the index equals the record number.
    std::string records[4];
    for (int k = 1; k <= 3; ++k) records[k] = withCrLf(recordText("record " + std::to_string(k), 10 * k));
    for (const DeleteCase& c : cases) {
        library(records[1] + records[2] + records[3]);
        deleteLibraryRecord(c.number);
        std::string expected;
        for (int k : c.kept) expected += records[k];
        EXPECT_EQ(library(), expected) << c.name;
        EXPECT_EQ(count(), static_cast<int>(c.kept.size())) << c.name;
    }
}

TEST_F(LibraryFileTest, DeleteCountsLinesByLineEnds) {
    // A hand-edited line longer than 59 characters is still one line; bare
    // LF files stay as they are.
    std::string first = recordText(std::string(80, 'L'), 1);
    std::string second = recordText("second", 2);
    std::string third = recordText("third", 3);
    library(first + second + third);
    deleteLibraryRecord(2);
    EXPECT_EQ(library(), first + third);
    // Numbers close up after a delete: the third record is now number 2, and deleting number 1
    // leaves it alone in the file.
    deleteLibraryRecord(1);
    EXPECT_EQ(library(), third);
}

TEST_F(LibraryFileTest, DeleteOfAPartialLastRecordKeepsTheWholeOnes) {
    // Four lines, the last without a line end. They count as record 2 for the delete and are
    // removed together.
    std::string partial = "half\n1\n2\n3";
    library(recordText("a", 1) + partial);
    deleteLibraryRecord(2);
    EXPECT_EQ(library(), recordText("a", 1));
}

TEST_F(LibraryFileTest, DeleteInALargeLibrary) {
    std::string all;
    std::vector<std::string> records;
    for (int k = 1; k <= 1000; ++k) {
        records.push_back(withCrLf(recordText("arrow number " + std::to_string(k), k)));
        all += records.back();
    }
    ASSERT_GT(all.size(), 15000u);
    library(all);
    deleteLibraryRecord(500);
    std::string expected;
    for (int k = 1; k <= 1000; ++k) {
        if (k != 500) expected += records[k - 1];
    }
    EXPECT_EQ(library(), expected);
    EXPECT_EQ(count(), 999);
    // With number 500 gone, the old record 1000 is number 999 and still has its own first value,
    // 1000.
    readLibraryRecord(999, arrowSetup, makeSetup);
    EXPECT_EQ(arrowSetup.focPercent, 1000.0f);
}

// The library without record n, cut from the text as a whole: after
// (n - 1) * 22 line ends, up to 22 more or the end.
std::string withoutRecord(const std::string& text, int64_t n) {
    auto after = [&text](size_t from, int64_t lines) {
        for (int64_t i = 0; i < lines && from != std::string::npos; ++i) {
            from = text.find('\n', from);
            if (from != std::string::npos) ++from;
        }
        return from;
    };
    if (n < 1) return text;
    size_t start = after(0, (n - 1) * LIBRARY_RECORD_LINES);
    if (start == std::string::npos || start >= text.size()) return text;
    size_t end = after(start, LIBRARY_RECORD_LINES);
    return text.substr(0, start) + (end == std::string::npos ? "" : text.substr(end));
}

// Delete copies the library a block at a time: records that start, end or
// lie across a block's end (exactly on it, a byte before, a byte after,
// with the LF the first byte of a block) are cut as from the whole text, in
// files with lone CRs and LFs and one whose last line has no line end.
TEST_F(LibraryFileTest, DeleteCutsAsTheWholeTextAtEveryBlockEnd) {
    constexpr size_t BLOCK = 65536;
    const int RECORDS = 1200;
    auto build = [](int pad, bool oddLines) {
        std::string raw;
        for (int k = 1; k <= RECORDS; ++k) {
            std::string description = "arrow " + std::to_string(k);
            if (k == 1) description += std::string(static_cast<size_t>(pad), ' ');
            if (oddLines && k % 40 == 3) description += "\rlone CR";
            raw += withCrLf(recordText(description, k));
        }
        return raw;
    };
    // The record that starts where the cut is wanted: for each way of
    // meeting a block's end, a padding that gives it.
    struct Boundary {
        const char* name;
        long offset;  // of a record's start from a block's end
    };
    const Boundary boundaries[] = {{"on the block end", 0},
                                   {"a byte before", -1},
                                   {"a byte after (LF first in the block)", 1},
                                   {"two bytes after", 2}};
    for (bool oddLines : {false, true}) {
        for (const Boundary& b : boundaries) {
            std::string raw;
            int64_t record = 0;
            for (int pad = 0; pad < 400 && record == 0; ++pad) {
                raw = build(pad, oddLines);
                size_t at = 0;
                for (int64_t r = 1; r <= RECORDS && record == 0; ++r) {
                    if (static_cast<long>(at) - static_cast<long>(BLOCK) == b.offset) record = r;
                    for (int i = 0; i < LIBRARY_RECORD_LINES; ++i) at = raw.find('\n', at) + 1;
                }
            }
            ASSERT_NE(record, 0) << "no padding puts a record " << b.name;
            // The record starting there, the one ending there, and across
            // the second block's end; the last one of a file without its
            // last line end; numbers naming no record.
            std::string cutShort = raw.substr(0, raw.size() - 2);
            for (const std::string* text : {&raw, &cutShort}) {
                for (int64_t n :
                     {record, record - 1, record + 340, int64_t{RECORDS}, int64_t{RECORDS + 1}, int64_t{0}}) {
                    library(*text);
                    EXPECT_EQ(deleteLibraryRecord(n), LIBRARY_DONE);
                    EXPECT_TRUE(library() == withoutRecord(*text, n))
                        << "record " << n << " of a library with one " << b.name << (oddLines ? ", lone CRs" : "")
                        << (text == &cutShort ? ", no last line end" : "");
                }
            }
        }
    }
}

// A list showed some rows of the library; then another program changed it;
// then a number was typed against the list. Records are named by letter,
// each letter the same record wherever it stands.
struct ShownCase {
    const char* name;
    const char* before;   // the library the list read
    int64_t first, rows;  // the rows it showed
    const char* after;    // the library another program left
    int64_t n;            // the number typed
    LibraryResult result;
    int64_t now;          // findShownRecord's number
    const char* deleted;  // the library after Delete n
};

TEST_F(LibraryFileTest, ANumberTypedAgainstAListNamesTheRecordItShowed) {
    const ShownCase cases[] = {
        {"unchanged", "abcde", 1, 18, "abcde", 2, LIBRARY_DONE, 2, "acde"},
        {"records added after", "abc", 1, 18, "abcxy", 2, LIBRARY_DONE, 2, "acxy"},
        {"one before it deleted", "abcde", 1, 18, "bcde", 2, LIBRARY_DONE, 1, "cde"},
        {"it was deleted", "abcde", 1, 18, "acde", 2, LIBRARY_GONE, 0, "acde"},
        {"one after it deleted", "abcde", 1, 18, "abde", 2, LIBRARY_DONE, 2, "ade"},
        {"a row shown empty", "abc", 1, 18, "abcx", 4, LIBRARY_DONE, 0, "abcx"},
        {"of records alike the nearest", "abaca", 1, 18, "aaca", 3, LIBRARY_DONE, 2, "aca"},
        {"reordered", "abc", 1, 18, "cab", 1, LIBRARY_DONE, 2, "cb"},
        {"all replaced", "abc", 1, 18, "xyz", 1, LIBRARY_GONE, 0, "xyz"},
        {"not shown, the list still holds", "abcde", 1, 3, "abcdex", 5, LIBRARY_DONE, 5, "abcdx"},
        {"not shown, the list is old", "abcde", 1, 3, "bcde", 5, LIBRARY_LIST_OLD, 5, "bcde"},
        {"scrolled, one above deleted", "abcdef", 4, 3, "bcdef", 5, LIBRARY_DONE, 4, "bcdf"},
        {"scrolled past, it was deleted", "abcdef", 4, 3, "acdef", 2, LIBRARY_GONE, 0, "acdef"},
        {"zero", "abc", 1, 18, "bc", 0, LIBRARY_DONE, 0, "bc"},
    };
    auto text = [](const char* letters) {
        std::string all;
        for (const char* c = letters; *c != '\0'; ++c) all += withCrLf(recordText(std::string(1, *c), *c));
        return all;
    };
    for (const ShownCase& c : cases) {
        library(text(c.before));
        LibraryView view;
        std::vector<std::string> listed;
        ASSERT_EQ(readLibraryDescriptions(c.first, c.rows, listed, &view), LIBRARY_DONE) << c.name;
        library(text(c.after));
        int64_t now = -1;
        EXPECT_EQ(findShownRecord(view, c.n, now), c.result) << c.name;
        if (c.result == LIBRARY_DONE) {
            EXPECT_EQ(now, c.now) << c.name;
        }
        // Open's one reading finds the same, counts as the count does and
        // reads what the separate reads of that record give.
        ShownRecord shown;
        EXPECT_EQ(readShownRecord(view, c.n, shown), c.result) << c.name;
        int64_t count = -1;
        countLibraryRecords(count);
        EXPECT_EQ(shown.count, count) << c.name;
        EXPECT_EQ(shown.read, c.result == LIBRARY_DONE && c.now >= 1) << c.name;
        if (shown.read) {
            EXPECT_EQ(shown.now, c.now) << c.name;
            LibraryRecord apart;
            readLibraryRecord(c.now, apart.arrow, apart.make);
            readLibraryDescription(c.now, apart.description);
            EXPECT_EQ(shown.record.description, apart.description) << c.name;
            EXPECT_EQ(std::memcmp(&shown.record.arrow, &apart.arrow, sizeof apart.arrow), 0) << c.name;
            EXPECT_EQ(std::memcmp(&shown.record.make, &apart.make, sizeof apart.make), 0) << c.name;
        }
        EXPECT_EQ(deleteLibraryRecord(c.n, &view), c.result) << c.name;
        EXPECT_EQ(library(), text(c.deleted)) << c.name;
    }
}

// The list's view of the records is taken from the same reading as what it
// lists: a record cut short at the end, and bytes after a 0 that the list
// does not show, are found as the list showed them.
TEST_F(LibraryFileTest, TheViewIsTheListsReadingOfTheFile) {
    std::string a = withCrLf(recordText("a", 1)), b = withCrLf(recordText("b", 2));
    std::string partial = "half\r\n1\r\n2";
    library(a + b + partial);
    LibraryView view;
    std::vector<std::string> listed;
    ASSERT_EQ(readLibraryDescriptions(1, 18, listed, &view), LIBRARY_DONE);
    EXPECT_EQ(listed, (std::vector<std::string>{"a", "b", "half"}));
    library(b + partial);
    int64_t now = 0;
    EXPECT_EQ(findShownRecord(view, 3, now), LIBRARY_DONE);
    EXPECT_EQ(now, 2);
    // A record cut short is counted and read as the count and Open read it.
    ShownRecord shown;
    EXPECT_EQ(readShownRecord(view, 3, shown), LIBRARY_DONE);
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.now, 2);
    EXPECT_FALSE(shown.read);
    library(a + b + partial);
    EXPECT_EQ(readShownRecord(view, 2, shown), LIBRARY_DONE);
    EXPECT_EQ(shown.count, 2);
    EXPECT_TRUE(shown.read);
    EXPECT_EQ(shown.record.description, "b");
    library(b + partial);
    EXPECT_EQ(deleteLibraryRecord(3, &view), LIBRARY_DONE);
    EXPECT_EQ(library(), b);

    std::string stopped = a + b + std::string(1, '\0') + "unlisted\r\n";
    library(stopped);
    ASSERT_EQ(readLibraryDescriptions(1, 18, listed, &view), LIBRARY_DONE);
    EXPECT_EQ(listed, (std::vector<std::string>{"a", "b"}));
    library(b + std::string(1, '\0') + "other\r\n");
    EXPECT_EQ(findShownRecord(view, 2, now), LIBRARY_DONE);
    EXPECT_EQ(now, 1);
}

TEST_F(LibraryFileTest, AFailedRewriteKeepsTheOldFile) {
    std::string all = withCrLf(recordText("a", 1) + recordText("b", 2) + recordText("c", 3));
    // One fault breaks the write partway and the other prevents the new file from being created.
    // In both cases the old library must stay complete.
    for (DosFault fault : {DOS_FAULT_WRITE_HALF, DOS_FAULT_CREATE}) {
        library(all);
        setDosFault(fault);
        EXPECT_EQ(deleteLibraryRecord(2), LIBRARY_NOT_WRITTEN) << "fault " << fault;
        setDosFault(DOS_FAULT_NONE);
        EXPECT_EQ(library(), all) << "fault " << fault;
    }
    // No temporary file is left behind either.
    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        leftovers.push_back(entry.path().filename().string());
    }
    // The whole folder listing is compared, so a leftover file under whatever name would show.
    EXPECT_EQ(leftovers, std::vector<std::string>{"SAVEFWS.DTA"});
}

}  // namespace

namespace {

TEST_F(LibraryFileTest, AFailedAppendLeavesNoPartRecord) {
    std::string all = withCrLf(recordText("a", 1) + recordText("b", 2));
    library(all);
    setDosFault(DOS_FAULT_WRITE_HALF);
    // Half of the new record may have reached the file before the failure, so the append has to
    // bring it back to its former length.
    EXPECT_EQ(saveAs("half"), LIBRARY_NOT_WRITTEN);
    setDosFault(DOS_FAULT_NONE);
    EXPECT_EQ(library(), all);
    // The next save still lands on a record boundary.
    saveAs("whole");
    // If part of a record had stayed behind, the next one would start in the middle of a record
    // and its description would be read from the wrong line.
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(description(3), "whole");
}

}  // namespace

// A field number outside the tables ends the program instead of reaching
// the memory beside the record.
TEST(FieldTables, NumbersOutsideTheTablesEndTheProgram) {
    // Field numbers run from 1 to the count, so 0 and count + 1 are the nearest wrong ones.
    // INT_MIN is included because subtracting 1 from it would overflow.
    for (int n : {0, -1, ARROW_FIELD_COUNT + 1, INT_MAX, INT_MIN})
        EXPECT_THROW(arrowField(arrowSetup, n), ProgramEnd) << n;
    for (int k : {0, -1, MAKE_FIELD_COUNT + 1, INT_MAX, INT_MIN})
        EXPECT_THROW(makeField(makeSetup, k), ProgramEnd) << k;
    // Addresses are compared, not values, to show that the call returns the field itself. The
    // first and last numbers are checked because both must still be accepted.
    EXPECT_EQ(&arrowField(arrowSetup, 1), &arrowSetup.focPercent);
    EXPECT_EQ(&makeField(makeSetup, MAKE_FIELD_COUNT), &makeSetup.nockPlacement);
}
