// The exchange forms on buffers: the link's text of a set-up and back, the
// library's records as CSV rows and back into records, and the records a
// damaged library gives. The command line around them is test_command_line.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "calc/setup_figures.h"
#include "library/exchange.h"
#include "library_fixtures.h"
#include "state/state.h"

namespace {

// Index i counts the fields in record order, the arrow's first and the Make values after them.
// shaftWeightPerInch, at index 6, is the first of the Make values. Nothing checks the range, so i
// must stay from 0 to RECORD_VALUE_COUNT - 1.
float valueOf(const ArrowSetup& arrow, const MakeSetup& make, int i) {
    return i < ARROW_FIELD_COUNT ? arrow.*ARROW_MEMBERS[i] : make.*MAKE_MEMBERS[i - ARROW_FIELD_COUNT];
}
// The same lookup as a reference, so that setupOf can write through it. Overload resolution picks
// this one when both set-ups are not const.
float& valueOf(ArrowSetup& arrow, MakeSetup& make, int i) {
    return i < ARROW_FIELD_COUNT ? arrow.*ARROW_MEMBERS[i] : make.*MAKE_MEMBERS[i - ARROW_FIELD_COUNT];
}

// Bit for bit, every NaN alike.
bool sameFloat(float a, float b) {
    // NaN compares unequal even to itself, and its payload bits may change on the way through
    // text, so two NaNs count as equal whatever their bits.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // Comparing bytes tells -0.0 from 0.0, which == would call equal, so a lost sign of zero fails
    // the test.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Fills the 21 values by going round the list as often as needed: {1.5f, 2.25f} puts 1.5 at each
// even index and 2.25 at each odd one. The list must not be empty, because the index is taken
// modulo its size. A list of more than 21 values would lose its tail.
SharedSetup setupOf(const std::string& description, const std::vector<float>& values) {
    SharedSetup setup;
    setup.description = description;
    for (int i = 0; i < RECORD_VALUE_COUNT; ++i)
        valueOf(setup.arrow, setup.make, i) = values[static_cast<size_t>(i) % values.size()];
    return setup;
}

const float INF = std::numeric_limits<float>::infinity();
const float QNAN = std::numeric_limits<float>::quiet_NaN();

// --- The link

TEST(SetupLink, EveryValueComesBackBitForBit) {
    // The floats are chosen to catch a writer with too few digits, a lost sign of zero, and
    // denormals or infinities that don't survive text. The descriptions go in pieces of at most 48
    // characters because the reader refuses a longer one. An empty description is valid in a link,
    // though a CSV row with one is refused.
    const std::vector<SharedSetup> setups = {
        SharedSetup{},
        setupOf("", {0.1f, 27.45f, 1.0f / 3.0f, 123456.789f, 16777217.0f, 2e7f, 1e-5f}),
        setupOf("Extremes", {FLT_MAX, -FLT_MAX, FLT_MIN, -FLT_MIN, std::numeric_limits<float>::denorm_min(), -0.0f,
                             0.0f, INF, -INF, QNAN, 1e-45f, 3.4e38f, 9.999999e-5f}),
        // Every character the description field takes, 48 at a time.
        setupOf(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNO", {1}),
        setupOf("PQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}", {2}),
        setupOf("\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F\x90\x91\x92\x93\x94\x95\x96\x97"
                "\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF",
                {3}),
        setupOf("\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7"
                "\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF",
                {4}),
        setupOf("\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7"
                "\xF8\xF9\xFA\xFB\xFC\xFD\xFE~~~",
                {5}),
    };
    for (const SharedSetup& setup : setups) {
        std::string text = setupLinkText(setup);
        SCOPED_TRACE(text);
        // Only characters a URL's fragment carries as they are.
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
                  std::string::npos);
        // rfind with position 0 can match at the start alone, so this is a "starts with" check.
        EXPECT_EQ(text.rfind("fw1~", 0), 0u);
        SharedSetup back;
        std::string error;
        // The tilde is not a description character; the set-up with it stops.
        if (setup.description.find('~') != std::string::npos) {
            // The tilde separates the link's fields. The writer still gives a text for such a
            // description, and it is the reader that refuses it.
            EXPECT_FALSE(readSetupLink(text, back, error));
            continue;
        }
        // ASSERT rather than EXPECT: after a failed read the values in back mean nothing, and
        // comparing them would bury the error text under 21 more failures.
        ASSERT_TRUE(readSetupLink(text, back, error)) << error;
        EXPECT_EQ(back.description, setup.description);
        for (int i = 0; i < RECORD_VALUE_COUNT; ++i)
            EXPECT_TRUE(sameFloat(valueOf(back.arrow, back.make, i), valueOf(setup.arrow, setup.make, i)))
                << RECORD_VALUE_FIELDS[i].name;
    }
}

TEST(SetupLink, LinksOfThisVersionKeepReading) {
    // Made once; a change of the form that stops it reading breaks old links.
    const std::string link =
        "https://example.org/fletchwise/#fw1~M%C3%BCller%20%22X10%22%2C%2028~9.5~14.5625~27.45~-394~0.875~0.125~"
        "0.3~28~16~1~0.5~0.5~21~2~1.5~1~3~10~0.6~0.3~0.2";
    SharedSetup setup;
    std::string error;
    // The link holds the description and then 21 values, separated by tildes. The description
    // travels as UTF-8 in % escapes.
    ASSERT_TRUE(readSetupLink(link, setup, error)) << error;
    // The link's %C3%BC becomes the single code page 437 byte 0x81. In such literals a hex escape
    // takes in every hex digit that follows, so it must be followed by a character like the l
    // here, or the literal must be split.
    EXPECT_EQ(setup.description, "M\x81ller \"X10\", 28");
    EXPECT_EQ(setup.arrow.focPercent, 9.5f);
    EXPECT_EQ(setup.arrow.lengthWithoutPoint, 27.45f);
    EXPECT_EQ(setup.arrow.weightWithoutPoint, -394.0f);
    EXPECT_EQ(setup.arrow.pointLength, 0.875f);  // stored after the point's balance, read in field order
    EXPECT_EQ(setup.arrow.pointBalance, 0.125f);
    EXPECT_EQ(setup.make.shaftWeightPerInch, 0.3f);
    // The last of the 21 values; together with the first ones checked above, it shows that no
    // value has shifted.
    EXPECT_EQ(setup.make.nockPlacement, 0.2f);
}

TEST(SetupLink, TheLinkTheFragmentAndTheTextAloneAreOneSetUp) {
    SharedSetup made = setupOf("Shared", {1.5f, 2.25f});
    std::string text = setupLinkText(made);
    // What counts is the text after the #, whatever the host, path or query in front of it.
    // Without a # the text itself is read, and blanks or a line end around it, as pasting often
    // leaves, are skipped.
    for (const std::string& form : {"https://example.org/a/b/?q=1#" + text, "#" + text, text, "  " + text + "\n",
                                    "http://127.0.0.1:8765/#" + text}) {
        SharedSetup back;
        std::string error;
        ASSERT_TRUE(readSetupLink(form, back, error)) << form << ": " << error;
        EXPECT_EQ(back.description, "Shared");
        // Index 20 is nockPlacement, the last value. As 20 is even, setupOf gave it 1.5.
        EXPECT_EQ(back.make.nockPlacement, valueOf(made.arrow, made.make, RECORD_VALUE_COUNT - 1));
    }
}

TEST(SetupLink, DamagedAndForeignTextIsRefusedWhole) {
    const std::string good = setupLinkText(setupOf("Good", {1}));
    // Cutting at the last tilde drops one whole value with its separator, which leaves 20.
    std::string tooFew = good.substr(0, good.rfind('~'));
    struct Case {
        std::string text;
        const char* says;
    };
    // In the cases with a damaged description, find('~', 4) starts past the tilde of "fw1~" and so
    // finds the one that ends "Good". The 21 values behind it are kept, so the description alone
    // can be the reason for the refusal.
    const Case cases[] = {
        {"", "not a FLETCHWISE PLUS set-up"},
        {"https://example.org/fletchwise/", "no # part"},
        {"#section-2", "not a FLETCHWISE PLUS set-up"},
        {"#FW1~x~1", "not a FLETCHWISE PLUS set-up"},
        {"#fw2~Later~1~2", "newer FLETCHWISE PLUS"},
        {"#fw1", "0 values where it should have 21"},
        {tooFew, "20 values where it should have 21"},
        {good + "~1", "22 values where it should have 21"},
        {"#fw1~Bad%2~" + good.substr(good.find('~', 4) + 1), "broken % escape"},
        {"#fw1~Bad%zz~" + good.substr(good.find('~', 4) + 1), "broken % escape"},
        // A character code page 437 has not (the euro sign), a control character, and 49 letters.
        {"#fw1~%E2%82%AC~" + good.substr(good.find('~', 4) + 1), "character the program cannot take"},
        {"#fw1~a%09b~" + good.substr(good.find('~', 4) + 1), "character the program cannot take"},
        {"#fw1~" + std::string(49, 'x') + "~" + good.substr(good.find('~', 4) + 1), "longer than 48"},
        {"#fw1~%FF~" + good.substr(good.find('~', 4) + 1), "character the program cannot take"},
    };
    for (const Case& c : cases) {
        // The target starts with values of its own, so a reader that filled in part of it before
        // finding the damage would show up below.
        SharedSetup setup = setupOf("Untouched", {7});
        std::string error;
        EXPECT_FALSE(readSetupLink(c.text, setup, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
        EXPECT_EQ(setup.description, "Untouched") << c.text;
        EXPECT_EQ(setup.arrow.focPercent, 7.0f) << c.text;
    }
    // Each value that is not a float as the link writes one.
    for (const char* value : {"", "abc", "1,5", "+1", "1e", "0x10", "1e39", "-1e39", "1.5.2", " 1", "infinity"}) {
        std::string text = good;
        size_t last = text.rfind('~');
        // Keeps the last tilde and replaces the value behind it. That value is nockPlacement,
        // which is why the error must name this field.
        text = text.substr(0, last + 1) + value;
        SharedSetup setup;
        std::string error;
        // 1e39 is beyond the largest float, about 3.4e38, and must be refused rather than become
        // infinity. An infinite value does survive a link, as the first test shows, but not in the
        // spelling "infinity".
        EXPECT_FALSE(readSetupLink(text, setup, error)) << value;
        EXPECT_NE(error.find("nockPlacement is not a number"), std::string::npos) << value << ": " << error;
    }
}

// --- Library records

std::vector<ExchangeRecord> recordsOf(const std::string& text, std::vector<ExchangeProblem>& problems) {
    // Problems go to the caller's vector, so one call can give both good records and the reasons
    // why others were left out.
    std::vector<ExchangeRecord> records;
    readExchangeRecords(text, records, problems);
    return records;
}

TEST(ExchangeRecords, ValuesKeepTheRecordsText) {
    std::vector<std::string> values = DEFAULT_LIBRARY_VALUES;
    values[0] = "18446744073709551615";  // a hand-edited 64-bit count
    values[1] = " 1e-05 ";               // blanks around it, as the reader skips them
    values[2] = "-inf";
    values[3] = "nan";
    values[4] = "3.402823e+38";
    values[5] = ".5";
    std::vector<ExchangeProblem> problems;
    std::vector<ExchangeRecord> records =
        recordsOf(libraryRecord("A", DEFAULT_LIBRARY_VALUES) + libraryRecord("B", values), problems);
    // Infinity, NaN, a value near the top of the float range and a number without a leading zero
    // are all valid in a record, so none of them is reported.
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].number, 2);
    EXPECT_EQ(records[1].description, "B");
    // The record's own text is kept beside the parsed float. The float below can't hold this
    // number and rounds it to 2 to the power of 64, so the text is the only exact copy. Blanks
    // around a value are not part of that text.
    EXPECT_EQ(records[1].values[0], "18446744073709551615");
    EXPECT_EQ(records[1].values[1], "1e-05");
    EXPECT_EQ(records[1].values[2], "-inf");
    EXPECT_EQ(records[1].values[5], ".5");
    EXPECT_EQ(records[1].arrow.focPercent, 18446744073709551615.0f);
    EXPECT_TRUE(std::isinf(records[1].arrow.lengthWithoutPoint));
    EXPECT_EQ(records[1].arrow.pointBalance, 0.5f);  // the sixth line
}

TEST(ExchangeRecords, DamagedRecordsAreNamedAndTheOthersRead) {
    auto withValue = [](int line, const std::string& text) {
        std::vector<std::string> values = DEFAULT_LIBRARY_VALUES;
        values[static_cast<size_t>(line - 2)] = text;
        return libraryRecord("Damaged", values);
    };
    const std::string good = libraryRecord("Good", DEFAULT_LIBRARY_VALUES);
    struct Case {
        std::string text;
        std::vector<int64_t> read;  // the records read
        int64_t named;              // the record named
        const char* says;
    };
    // A bad value costs its own record only: the reader still counts 22 lines and goes on, so
    // records 1 and 3 are read. A byte 0 or 255 ends the reading, and the good record behind it is
    // not read. The short record loses four characters, which are its last two lines of one
    // character and a line end each, so 20 of 22 are left.
    const Case cases[] = {
        {good + withValue(5, "abc") + good, {1, 3}, 2, "line 5 (weightWithoutPoint) is not one number: \"abc\""},
        {good + withValue(2, "8 9") + good, {1, 3}, 2, "line 2 (focPercent) is not one number"},
        {good + withValue(22, "") + good, {1, 3}, 2, "line 22 (nockPlacement)"},
        {good + withValue(3, "12abc"), {1}, 2, "line 3"},
        {good + good.substr(0, good.size() - 4), {1}, 2, "record 2 is cut short: 20 of 22 lines"},
        {good + std::string("\0", 1) + good, {1}, 2, "byte 0 or 255 after record 1"},
        {good + good.substr(0, 10) + "\xFF" + good, {1}, 2, "record 2 holds a byte 0 or 255"},
    };
    for (const Case& c : cases) {
        std::vector<ExchangeProblem> problems;
        std::vector<ExchangeRecord> records = recordsOf(c.text, problems);
        std::vector<int64_t> numbers;
        for (const ExchangeRecord& record : records) numbers.push_back(record.number);
        EXPECT_EQ(numbers, c.read) << c.says;
        ASSERT_EQ(problems.size(), 1u) << c.says;
        // For library text, where is the number of the record, counted from 1. The damaged records
        // are counted too, so the good one after record 2 is still number 3.
        EXPECT_EQ(problems[0].where, c.named) << c.says;
        EXPECT_NE(problems[0].what.find(c.says), std::string::npos) << problems[0].what;
    }
    // A last line without its line end is still a line, as the count takes it.
    std::vector<ExchangeProblem> problems;
    // Dropping one character removes just the last line end, and the record still has its 22
    // lines.
    EXPECT_EQ(recordsOf(good + good.substr(0, good.size() - 1), problems).size(), 2u);
    EXPECT_TRUE(problems.empty());
    // Empty text is an empty library, not a damaged one: no records and no problem.
    EXPECT_TRUE(recordsOf("", problems).empty());
    EXPECT_TRUE(problems.empty());
}

// --- CSV

ExchangeRecord recordOf(const std::string& description, const std::vector<std::string>& values) {
    std::vector<ExchangeProblem> problems;
    std::vector<ExchangeRecord> records = recordsOf(libraryRecord(description, values), problems);
    // EXPECT, because the ASSERT macros return without a value and don't compile in a function
    // that returns one. The empty record below lets the caller go on to its own failed checks.
    EXPECT_EQ(records.size(), 1u);
    return records.empty() ? ExchangeRecord{} : records[0];
}

// The row's first two fields as written.
std::string firstCells(const std::string& row) {
    // The first value between its commas marks the end of the description, so a test description
    // must not contain that text itself. If it isn't found, the whole row comes back and the
    // comparison fails.
    size_t values = row.find("," + DEFAULT_LIBRARY_VALUES[0] + ",");
    return row.substr(0, values);
}

TEST(ExchangeCsv, DescriptionsAreQuotedAsNeededAndNeverRunAsFormulas) {
    struct Case {
        const char* description;  // code page 437
        const char* cells;        // record number and description as written
    };
    // A description that starts with =, +, -, @, a tab or a carriage return gets an apostrophe in
    // front, which the import takes off again. One that already has an apostrophe before such a
    // character gets a second, or the import would take off the user's own. In "'quoted" no such
    // character follows, so nothing is added. Commas, quotes, carriage returns and outer blanks
    // also put the field in quotes.
    const Case cases[] = {
        {"Plain", "1,Plain"},
        {"With, comma", "1,\"With, comma\""},
        {"Say \"hi\"", "1,\"Say \"\"hi\"\"\""},
        {" padded ", "1,\" padded \""},
        {"M\x81ller \xE1", "1,M\xC3\xBCller \xC3\x9F"},
        {"=HYPERLINK(1)", "1,'=HYPERLINK(1)"},
        {"+1", "1,'+1"},
        {"-5 shafts", "1,'-5 shafts"},
        {"@sum", "1,'@sum"},
        {"'=already", "1,''=already"},
        {"'quoted", "1,'quoted"},
        // A tab or a carriage return first hides a formula from the eye.
        {"\t=1+2", "1,'\t=1+2"},
        {"\r=1+2", "1,\"'\r=1+2\""},
        {"'\tquoted", "1,''\tquoted"},
        {"12345", "1,12345"},
    };
    for (const Case& c : cases) {
        std::string row = csvRow(recordOf(c.description, DEFAULT_LIBRARY_VALUES));
        EXPECT_EQ(firstCells(row), c.cells) << c.description;
        EXPECT_EQ(row.substr(row.size() - 2), "\r\n");
        // And back, as it was.
        std::string text;
        int64_t rows = 0;
        std::vector<ExchangeProblem> problems;
        ASSERT_TRUE(libraryTextOfCsv(csvHeaderRow() + row, text, rows, problems));
        EXPECT_TRUE(problems.empty()) << c.description << ": " << (problems.empty() ? "" : problems[0].what);
        // Comparing with the whole library record checks the 21 values on the way back as well as
        // the description.
        EXPECT_EQ(text, libraryRecord(c.description, DEFAULT_LIBRARY_VALUES)) << c.description;
    }
}

TEST(ExchangeCsv, FiguresFollowTheValues) {
    std::string header = csvHeaderRow();
    EXPECT_EQ(header.rfind("record,description,focPercent,balanceWithoutPoint,", 0), 0u);
    // The default set-up: 28.325 long, F.O.C. position 2.266 in front of the
    // centre, ideal point 125.165 gr; no Make components, no Make figures.
    std::string row = csvRow(recordOf("Default", DEFAULT_LIBRARY_VALUES));
    // The leading 0 is the last of the record's own values, and the figures follow it. 2.266 is 8
    // percent of 28.325. The length reads 28.325001 because the float nearest to 28.325 shows at
    // six decimals. Figures that can't be given stay empty, so the row keeps its number of
    // columns.
    EXPECT_NE(row.find(",0,28.325001,11.021501,2.266,125.165192,,,\r\n"), std::string::npos) << row;
    std::vector<std::string> made = DEFAULT_LIBRARY_VALUES;
    made[6] = "8.5";  // shaft weight per inch
    made[7] = "28";   // shaft length
    row = csvRow(recordOf("Made", made));
    // 8.5 per inch over 28 inches is 238, and no other component adds to it.
    EXPECT_NE(row.find(",238,28\r\n"), std::string::npos) << row;  // weight and length without point
}

// The CSV's rows back into library text.
struct Import {
    // False when the header can't be used. Rows that are left out don't make it false; they show
    // in problems alone.
    bool read;
    std::string text;
    // Counts the rows after the header, the refused ones too, but not blank lines.
    int64_t rows;
    std::vector<ExchangeProblem> problems;
};
Import importOf(const std::string& csv) {
    Import out;
    out.read = libraryTextOfCsv(csv, out.text, out.rows, out.problems);
    return out;
}

std::string valueCells(const std::vector<std::string>& values) {
    std::string cells;
    // Each value brings the comma in front of it, so the result goes straight after "1,Name".
    // Nothing is quoted, so a value with a comma or a quote would shift the columns.
    for (const std::string& value : values) cells += "," + value;
    return cells;
}

TEST(ExchangeCsv, ColumnsAreFoundByTheirNames) {
    // Another order, other case, a column of the reader's own, LF line ends,
    // a byte order mark, a blank line and no line end at the end.
    std::string header = "\xEF\xBB\xBFNotes";
    // The value columns go in from last to first, and the record number and the figures are left
    // out, as the import needs neither.
    for (int i = RECORD_VALUE_COUNT - 1; i >= 0; --i) header += std::string(",") + RECORD_VALUE_FIELDS[i].name;
    header += ",DESCRIPTION\n";
    std::string row = "my own";
    // The cell for field i holds i + 1, so after the reversal each column still has its own
    // number. A reader that went by position would give the values backwards.
    for (int i = RECORD_VALUE_COUNT - 1; i >= 0; --i) row += "," + std::to_string(i + 1);
    Import got = importOf(header + row + ",\"Two\nlines? no\"\n\n" + row + ",Second");
    ASSERT_TRUE(got.read);
    EXPECT_EQ(got.rows, 2);
    ASSERT_EQ(got.problems.size(), 1u);  // a line end is no description character
    // Rows are counted with the header as row 1. The line end inside the quotes doesn't start a
    // new row, so the two-line description is all in row 2.
    EXPECT_EQ(got.problems[0].where, 2);
    EXPECT_EQ(got.text, libraryRecord("Second", countingValues(1)));
}

TEST(ExchangeCsv, BadRowsAreNamedAndLeftOut) {
    const std::string header = csvHeaderRow();
    const std::string values = valueCells(DEFAULT_LIBRARY_VALUES);
    std::vector<std::string> badValue = DEFAULT_LIBRARY_VALUES;
    badValue[3] = "heavy";
    std::vector<std::string> empty = DEFAULT_LIBRARY_VALUES;
    empty[20] = "";
    struct Case {
        std::string row;
        const char* says;
    };
    // Each row has one fault. The short row has its record number, description and two values, so
    // lengthWithoutPoint is the first column without a field. The 49 letters are one more than a
    // description may have.
    const Case cases[] = {
        {"1,Bad value" + valueCells(badValue), "weightWithoutPoint is not a number: \"heavy\""},
        {"1,Empty value" + valueCells(empty), "nockPlacement is not a number: \"\""},
        {"1,Short,8,14.5625",
         "4 fields, too few for the column lengthWithoutPoint"},  // the description's column is there
        {"1,,8" + values.substr(2), "the description is empty"},
        {"1,\xF0\x9F\x8F\xB9 archer" + values, "character the program cannot take"},
        {"1,\xC3" + values, "character the program cannot take"},  // broken UTF-8
        {"1,~tilde" + values, "character the program cannot take"},
        {"1," + std::string(49, 'x') + values, "longer than 48 characters"},
        {"1,ab\"c" + values, "holds a quote but is not in quotes"},
        {"1,\"ab\"c" + values, "more after its closing quote"},
    };
    std::string csv = header;
    std::string expected;
    for (const Case& c : cases) {
        // A good row before each bad one shows that reading picks up again at the next line, even
        // after a misplaced quote.
        csv += "1,Good" + values + "\r\n" + c.row + "\r\n";
        expected += libraryRecord("Good", DEFAULT_LIBRARY_VALUES);
    }
    // The open quote takes in everything to the end of the file, so the "Lost" row becomes part of
    // this field and isn't counted.
    csv += "1,\"Unclosed" + values + "\r\n1,Lost" + values + "\r\n";
    Import got = importOf(csv);
    ASSERT_TRUE(got.read);
    EXPECT_EQ(got.text, expected);
    // Ten cases with a good row each make 20 rows, and the unclosed one makes 21.
    EXPECT_EQ(got.rows, static_cast<int64_t>(2 * std::size(cases) + 1));
    ASSERT_EQ(got.problems.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The header is row 1 and the first good row is row 2, so case 0 is in row 3, case 1 in
        // row 5 and case 9 in row 21.
        int64_t row = static_cast<int64_t>(3 + 2 * i);
        EXPECT_EQ(got.problems[i].where, row) << cases[i].says;
        EXPECT_EQ(got.problems[i].what.rfind("row " + std::to_string(row) + ": ", 0), 0u) << got.problems[i].what;
        EXPECT_NE(got.problems[i].what.find(cases[i].says), std::string::npos) << got.problems[i].what;
    }
    EXPECT_NE(got.problems.back().what.find("not closed before the end of the file"), std::string::npos);
}

TEST(ExchangeCsv, AFileWithoutTheHeaderGivesNothing) {
    std::string header = csvHeaderRow();
    std::string row = "1,Good" + valueCells(DEFAULT_LIBRARY_VALUES) + "\r\n";
    // The cut takes nockPlacement and all columns behind it. The missing figures raise no
    // complaint, so the error names nockPlacement.
    std::string noNock = header.substr(0, header.find(",nockPlacement")) + "\r\n";
    // The last two characters are the header's line end, which has to come off before another
    // column can be added.
    std::string twice = header.substr(0, header.size() - 2) + ",focPercent\r\n";
    struct Case {
        std::string csv;
        const char* says;
    };
    // Without a header the first data row is taken for one, and description is the first column
    // missed. In the last case substr(6) skips the word record, which the broken quoted field
    // replaces.
    const Case cases[] = {
        {"", "the file is empty"},
        {row, "has no column description"},
        {noNock + row, "has no column nockPlacement"},
        {twice + row, "names the column focPercent twice"},
        {"\"record\"x" + header.substr(6) + row, "the header row: a quoted field has more"},
    };
    for (const Case& c : cases) {
        Import got = importOf(c.csv);
        EXPECT_FALSE(got.read) << c.says;
        EXPECT_TRUE(got.text.empty()) << c.says;
        ASSERT_EQ(got.problems.size(), 1u) << c.says;
        // Row 0 stands for the file as a whole, since no data row was reached.
        EXPECT_EQ(got.problems[0].where, 0);
        EXPECT_NE(got.problems[0].what.find(c.says), std::string::npos) << got.problems[0].what;
    }
}

// --- The figures of a set-up other than the one in use

TEST(SetupFigures, LeaveTheSetUpInUseAndItsFiguresAsTheyWere) {
    // The set-up in use and its results are globals. They get values unlike those passed to
    // setupFigures, so a calculation that left its own inputs or results in them would be seen.
    arrowSetup = ArrowSetup{};
    arrowSetup.focPercent = 9.0f;
    makeSetup = MakeSetup{};
    makeSetup.shaftLength = 27.0f;
    balanceResults = BalanceResults{};
    balanceResults.idealPointWeight = 1.0f;
    MakeSetup make;
    make.shaftWeightPerInch = 8.5f;
    make.shaftLength = 28.0f;
    SetupFigures f = setupFigures(ArrowSetup{}, make);
    EXPECT_NEAR(f.balance.idealPointWeight, 125.165f, 0.001f);
    EXPECT_TRUE(f.hasMake);
    // 8.5 times 28 is exactly 238 in a float, so an exact comparison holds, whereas the ideal
    // point weight needs a tolerance.
    EXPECT_EQ(f.make.makeTotalWeight, 238.0f);
    EXPECT_EQ(arrowSetup.focPercent, 9.0f);
    EXPECT_EQ(makeSetup.shaftLength, 27.0f);
    EXPECT_EQ(balanceResults.idealPointWeight, 1.0f);
    EXPECT_FALSE(setupFigures(ArrowSetup{}, MakeSetup{}).hasMake);
}

TEST(SetupFigures, AMeasuredSpeedBelongsToTheFirstArrow) {
    BowSetup bow;
    bow.measuredSpeed = 280.0;
    ArrowSetup light, heavy;
    heavy.weightWithoutPoint = 424.0f;  // 30 gr more
    // The speed of 280 was measured with the light arrow. It is that arrow's figures that
    // figuresBeside starts from for the heavy one.
    const ArrowFigures first = arrowFigures(light, bow, 100.0);
    ASSERT_EQ(first.speed, 280.0);
    const ArrowFigures second = figuresBeside(heavy, bow, 100.0, first);
    EXPECT_EQ(second.speedSource, SPEED_ESTIMATE);
    // 30 gr more at 1 ft/s for every 3 gr takes 10 off 280. The result counts as an estimate,
    // since nobody measured this arrow.
    EXPECT_NEAR(second.speed, 270.0, 1e-9);  // 1 ft/s for every 3 gr
    // The weight is the whole arrow's: 424 gr without point and the 100 gr point.
    EXPECT_NEAR(second.energyFootPounds, 524.0 * 270.0 * 270.0 / ENERGY_DIVISOR, 1e-9);
    // From a rating, each arrow has its own estimate, as the card gives it.
    bow.measuredSpeed = 0.0;
    bow.speedRating = 330.0;
    // With a rating and no measured speed, the first arrow's figures play no part, though first
    // still holds 280.
    EXPECT_EQ(figuresBeside(heavy, bow, 100.0, first).speed, arrowFigures(heavy, bow, 100.0).speed);
    // No measured speed to move: no speed.
    bow.speedRating = 0.0;
    bow.measuredSpeed = 280.0;
    ArrowFigures none = first;
    none.speed = std::nan("");
    // The speed that is moved is the one in the first arrow's figures. The bow's measured 280
    // doesn't stand in for it when that one is NaN.
    EXPECT_TRUE(std::isnan(figuresBeside(heavy, bow, 100.0, none).speed));
}

}  // namespace
