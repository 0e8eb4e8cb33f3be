// The real binary's command line: usage and version without a display, the
// library exported as CSV (read back by python3's csv module) and JSON
// (python3's json), the CSV imported into a library, bad command lines,
// and a shared set-up's link opening on the main screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e.h"
#include "library/exchange.h"
#include "library_fixtures.h"
#include "program_run.h"

namespace {

// Runs the built program as a child process in a scratch folder and judges it by its exit status,
// its two output streams and the files it leaves. The export, import and usage tests start it with
// the display settings blanked, while the link tests play a key script and compare screen shots.
// Test libraries are made of records of 22 lines, a description and 21 values, and python3 acts as
// the independent reader of what is exported. Steps hand files to each other through dir, so a
// file must be put there before the run that reads it.
struct CommandLine : ProgramRun {
    // The binary with these arguments and no display at all: no video
    // setting, no X or Wayland display.
    ChildResult runArgs(const std::vector<std::string>& args, const EnvList& env = {}) {
        ChildRun run;
        run.program = FLETCHWISE_BINARY;
        run.args = args;
        run.dir = dir;
        // The streams are kept apart because an export writes its data to standard output and its
        // complaints to standard error, and the tests check that neither leaks into the other.
        run.captureOut = run.captureErr = true;
        run.timeoutMs = 60000;
        run.env = {{"FLETCHWISE_VIDEO", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"FLETCHWISE_KEYS", ""}};
        run.env.insert(run.env.end(), env.begin(), env.end());
        return runChild(run);
    }
    // python3 running script (written to the scratch folder) on args.
    ChildResult python(const std::string& script, const std::vector<std::string>& args) {
        // Every call uses the same file name, so a script lasts only until the next call.
        put("check.py", script);
        ChildRun run;
        run.program = "/usr/bin/python3";
        // The script's path comes first, so args starts at sys.argv[1] inside the script.
        run.args = {dir + "/check.py"};
        run.args.insert(run.args.end(), args.begin(), args.end());
        run.dir = dir;
        run.captureOut = run.captureErr = true;
        run.timeoutMs = 60000;
        return runChild(run);
    }
};

// Records that trip up CSV writers and readers: quotes, commas, a formula,
// code page 437 letters, blanks at the ends, a 48-letter description, and
// numbers the writer never makes but the reader reads (a 64-bit count, a
// float's limits, non-finite values, leading signs and points).
std::string awkwardLibrary() {
    std::vector<std::string> extremes = DEFAULT_LIBRARY_VALUES;
    // These must come back as the same text, not merely the same number: an export that printed
    // parsed values would turn "+.5" into "0.5" and "1E-05" into another spelling, and the byte
    // comparison after the import would fail.
    extremes[0] = "18446744073709551615";
    extremes[1] = "3.402823e+38";
    extremes[2] = "-3.402823e+38";
    // Below the smallest normal float; as a float it rounds to the smallest subnormal, about
    // 1.4e-45.
    extremes[3] = "1e-45";
    extremes[4] = "inf";
    extremes[5] = "-inf";
    extremes[6] = "nan";
    extremes[7] = "-0";
    extremes[8] = "+.5";
    extremes[9] = "9223372036854775807";
    extremes[10] = "1E-05";
    std::vector<std::string> made = DEFAULT_LIBRARY_VALUES;
    // Gives the record a make weight that can be worked by hand: 8.5 x 28.25 = 240.125 for the
    // shaft, and 12 + 15.75 + 9 = 36.75 for the rest, together the 276.875 the JSON test expects.
    made[6] = "8.5";
    made[7] = "28.25";
    made[8] = "12";
    made[12] = "15.75";
    made[17] = "9";
    // "'-5 gr" already looks like a description with a formula guard. The export has to put a
    // second apostrophe before it, or the reader would take off the one that belongs to the text
    // and be left with "-5 gr".
    return withCrLf(libraryRecord("Plain", DEFAULT_LIBRARY_VALUES) +
                    libraryRecord("Quote \"X10\", 28\" long, 400 spine", countingValues(1, ".5")) +
                    libraryRecord("=HYPERLINK(\"http://x\",\"y\")", made) +
                    libraryRecord("M\x81ller \x87 \x9A\xE1 \xAB \xE6m", extremes) +
                    libraryRecord(" padded, ", countingValues(-3)) + libraryRecord(std::string(48, 'W'), made) +
                    libraryRecord("'-5 gr", DEFAULT_LIBRARY_VALUES) + libraryRecord("12345", countingValues(7)));
}

// The descriptions above as UTF-8.
const std::vector<std::string> AWKWARD_DESCRIPTIONS = {
    "Plain",
    "Quote \"X10\", 28\" long, 400 spine",
    "=HYPERLINK(\"http://x\",\"y\")",
    "M\xC3\xBCller \xC3\xA7 \xC3\x9C\xC3\x9F \xC2\xBD \xC2\xB5m",
    " padded, ",
    std::string(48, 'W'),
    "'-5 gr",
    "12345",
};

// Prints, a line a row, the number of fields, the description (formula
// guard taken off), and the values joined by blanks.
const char* CSV_READER = R"(import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    rows = list(csv.reader(f, strict=True))
print(len(rows[0]), '|'.join(rows[0][:3]))
for row in rows[1:]:
    d = row[1][1:] if row[1].startswith("'") and row[1][1:2] in "=+-@'" else row[1]
    print(len(row), repr(d), ' '.join(row[2:23]))
)";

TEST_F(CommandLine, UsageAndVersionNeedNoDisplay) {
    ChildResult help = runArgs({"--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    // rfind from position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(help.out.rfind("Usage: fletchwise [LINK]\n", 0), 0u) << help.out;
    for (const char* part : {"--export csv|json [LIBRARY]", "--import csv FILE [LIBRARY]", "--version", "Exit status"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(runArgs({"-h"}).out, help.out);

    ChildResult version = runArgs({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("FLETCHWISE PLUS ") + FLETCHWISE_VERSION + "\n");
    EXPECT_EQ(version.err, "");
}

TEST_F(CommandLine, BadCommandLinesNameWhatIsWrong) {
    // The file exists so that the json import is refused for its format and not for a missing
    // file.
    put("rows.csv", csvHeaderRow());
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // An argument that is not an option is read as a link, which is why a library's name alone is
    // refused as one. In "fw1~Cut~8~14.5" the mark and the title come first, leaving 2 values of
    // the 21.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"--export"}, "--export takes a format"},
        {{"--export", "xml"}, "--export takes csv or json, not \"xml\""},
        {{"--export", "csv", "A.DTA", "B.DTA"}, "--export takes a format"},
        {{"--import", "csv"}, "--import takes a format, a file"},
        {{"--import", "json", "rows.csv"}, "--import takes csv, not \"json\""},
        {{"--help", "me"}, "--help takes no arguments"},
        {{"--version", "2"}, "--version takes no arguments"},
        {{"#fw1~a", "#fw1~b"}, "one link at most"},
        {{"https://example.org/fletchwise/"}, "The link holds no set-up (it has no # part)."},
        {{"https://example.org/#top"}, "The link is not a FLETCHWISE PLUS set-up."},
        {{"#fw9~x"}, "shared by a newer FLETCHWISE PLUS (its mark is fw9)"},
        {{"fw1~Cut~8~14.5"}, "damaged: it has 2 values where it should have 21"},
        {{"SAVEFWS.DTA"}, "The link is not a FLETCHWISE PLUS set-up."},
    };
    for (const Case& c : cases) {
        ChildResult r = runArgs(c.args);
        std::string shown = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        // Status 2 is for a command line or link that is refused outright; an export or import
        // that was understood but could not be done in full gives 1.
        EXPECT_EQ(r.status, 2) << shown << ": " << r.err;
        EXPECT_EQ(r.err.rfind("fletchwise: ", 0), 0u) << shown << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << shown << ": " << r.err;
        // Nothing was started or written: no graphics, no library.
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_FALSE(fileExists(dir + "/SAVEFWS.DTA")) << shown;
    }
}

TEST_F(CommandLine, ExportedCsvImportsToTheSameBytes) {
    const std::string library = awkwardLibrary();
    put("SAVEFWS.DTA", library);
    ChildResult exported = runArgs({"--export", "csv"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
    put("library.csv", exported.out);

    // A real CSV reader sees every value in its own column.
    ChildResult read = python(CSV_READER, {dir + "/library.csv"});
    ASSERT_EQ(read.status, 0) << read.err;
    std::vector<std::string> lines;
    // Each line is taken up to its newline, and text after the last newline is dropped; print ends
    // every line with one, so nothing is lost.
    for (size_t at = 0, end; (end = read.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(read.out.substr(at, end - at));
    // One line for the header row, then one for each record, so record n stands at lines[n].
    ASSERT_EQ(lines.size(), 1 + AWKWARD_DESCRIPTIONS.size()) << read.out;
    // The 30 columns are the record number, the description, the 21 values and seven more, which
    // the script counts but does not print.
    EXPECT_EQ(lines[0], "30 record|description|focPercent");
    EXPECT_NE(lines[4].find("'M\xC3\xBCller"), std::string::npos) << lines[4];
    EXPECT_NE(lines[4].find(" 18446744073709551615 3.402823e+38 -3.402823e+38 1e-45 inf -inf nan -0 +.5 "
                            "9223372036854775807 1E-05 "),
              std::string::npos)
        << lines[4];
    for (size_t i = 0; i < AWKWARD_DESCRIPTIONS.size(); ++i) {
        EXPECT_EQ(lines[i + 1].rfind("30 ", 0), 0u) << lines[i + 1];
        // Python writes the expected text with repr too, so its choice of quote marks and escapes
        // agrees with the reader's output. The newline that print adds is cut off before the
        // search.
        ChildResult quoted = python("import sys; print(repr(sys.argv[1]))", {AWKWARD_DESCRIPTIONS[i]});
        EXPECT_NE(lines[i + 1].find(quoted.out.substr(0, quoted.out.size() - 1)), std::string::npos)
            << lines[i + 1] << " lacks " << quoted.out;
    }

    // Into a library that is not there yet: the same records, byte for byte.
    ChildResult imported = runArgs({"--import", "csv", "library.csv", "copy/NEW.DTA"});
    // An import makes the library file but not the folder it should lie in.
    EXPECT_EQ(imported.status, 1);  // no folder "copy"
    EXPECT_NE(imported.err.find("cannot be written; nothing was stored"), std::string::npos) << imported.err;
    imported = runArgs({"--import", "csv", "library.csv", "NEW.DTA"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "8 of 8 rows stored in NEW.DTA\n");
    EXPECT_EQ(file("NEW.DTA"), library);
    // And once more onto the end of it.
    imported = runArgs({"--import", "csv", "library.csv", "NEW.DTA"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    // An import only appends: rows whose descriptions are already in the library are stored again,
    // neither merged nor refused.
    EXPECT_EQ(file("NEW.DTA"), library + library);
    // The default library is the current folder's, found as the program finds it.
    ASSERT_EQ(std::rename((dir + "/SAVEFWS.DTA").c_str(), (dir + "/savefws.dta").c_str()), 0);
    EXPECT_EQ(runArgs({"--export", "csv"}).out, exported.out);
}

// An export reads the library as every open of it does: a hidden copy a
// stopped change left beside it goes, whichever the format.
TEST_F(CommandLine, AnExportRemovesAStaleCopyBesideTheLibrary) {
    put("SAVEFWS.DTA", withCrLf(libraryRecord("one", countingValues(1))));
    for (const char* format : {"csv", "json"}) {
        // Put back for each format, since the export before has removed it. The library's own
        // bytes are checked as well, because the clearing must not touch them.
        put(".fletchwise-Stale1", "left by a killed program");
        ChildResult exported = runArgs({"--export", format});
        EXPECT_EQ(exported.status, 0) << exported.err;
        EXPECT_FALSE(fileExists(dir + "/.fletchwise-Stale1")) << format;
        EXPECT_EQ(file("SAVEFWS.DTA"), withCrLf(libraryRecord("one", countingValues(1))));
    }
}

TEST_F(CommandLine, ExportedJsonHoldsTheValuesWithUnits) {
    put("SAVEFWS.DTA", awkwardLibrary());
    // JSON has no number for inf or nan, so the script expects null for such a value, with the
    // original text beside it. It also expects a null make weight where all the values from the
    // shaft weight on are zero.
    ChildResult exported = runArgs({"--export", "json"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    put("library.json", exported.out);
    put("library.dta", awkwardLibrary());
    // Each value against the record's own line, read as python reads a float.
    ChildResult checked = python(R"(import json, math, sys
doc = json.load(open(sys.argv[1], encoding='utf-8'))
lines = open(sys.argv[2], encoding='cp437', newline='').read().split('\r\n')
assert doc['program'] == 'FLETCHWISE PLUS', doc['program']
names = ['focPercent', 'balanceWithoutPoint', 'lengthWithoutPoint', 'weightWithoutPoint', 'pointLength',
         'pointBalance', 'shaftWeightPerInch', 'shaftLength', 'insertWeight', 'insertLength', 'insertBalance',
         'insertPlacement', 'fletchingWeight', 'fletchingLength', 'fletchingBalance', 'fletchingPlacement',
         'glueWeight', 'nockWeight', 'nockLength', 'nockBalance', 'nockPlacement']
for k, record in enumerate(doc['records']):
    own = lines[22 * k: 22 * k + 22]
    assert record['record'] == k + 1
    assert record['description'] == own[0], (record['description'], own[0])
    assert list(record['values']) == names, list(record['values'])
    for name, text in zip(names, own[1:]):
        entry = record['values'][name]
        assert entry['unit'] in ('%', 'in', 'gr', 'gr/in'), entry
        if math.isfinite(float(text)):
            assert entry['value'] == float(text), (name, entry, text)
        else:
            assert entry['value'] is None and entry['text'] == text, (name, entry, text)
    f = record['figures']
    assert f['idealPointWeight']['unit'] == 'gr'
    if all(float(t) == 0 for t in own[7:22]):
        assert f['makeWeight']['value'] is None, (k, f['makeWeight'])
print(len(doc['records']), doc['records'][0]['figures']['idealPointWeight']['value'],
      doc['records'][2]['figures']['makeWeight']['value'])
)",
                                 {dir + "/library.json", dir + "/library.dta"});
    // A failed assert in the script ends python with a status other than 0 and a traceback on
    // standard error, so err names the value that is wrong.
    EXPECT_EQ(checked.status, 0) << checked.err;
    // Eight records; the default set-up's ideal point; 8.5 x 28.25 + 12 + 15.75 + 9 gr.
    EXPECT_EQ(checked.out, "8 125.165192 276.875\n");
}

TEST_F(CommandLine, ADamagedRecordIsNamedAndTheOthersExported) {
    std::vector<std::string> broken = DEFAULT_LIBRARY_VALUES;
    broken[3] = "394 gr";
    // The last record stops after its description and two values, the "3 of 22 lines" of the
    // message.
    put("SAVEFWS.DTA", withCrLf(libraryRecord("One", DEFAULT_LIBRARY_VALUES) + libraryRecord("Two", broken) +
                                libraryRecord("Three", DEFAULT_LIBRARY_VALUES) + "Four\n8\n14.5625\n"));
    for (const char* format : {"csv", "json"}) {
        ChildResult r = runArgs({"--export", format});
        // Status 1 tells a calling script that the export is incomplete, even though the sound
        // records were written.
        EXPECT_EQ(r.status, 1) << format;
        EXPECT_NE(r.err.find("fletchwise: SAVEFWS.DTA: record 2: line 5 (weightWithoutPoint) is not one number: "
                             "\"394 gr\"; not exported\n"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("record 4 is cut short: 3 of 22 lines; not exported"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Two"), std::string::npos) << format;
        EXPECT_NE(r.out.find("One"), std::string::npos) << format;
        EXPECT_NE(r.out.find("Three"), std::string::npos) << format;
    }
}

TEST_F(CommandLine, AMissingLibraryIsSaidAndNothingWritten) {
    ChildResult r = runArgs({"--export", "csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "fletchwise: there is no library \"SAVEFWS.DTA\" (no such file)\n");
    // A folder is there but cannot be read as a file, so its message differs from the one for a
    // missing library. Standard output stays empty, without even a header row or an opening
    // bracket.
    ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0755), 0);
    for (const char* format : {"csv", "json"}) {
        r = runArgs({"--export", format, "folder"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("the library \"folder\" cannot be read"), std::string::npos) << r.err;
    }
    // No file of this name was made, yet the answer concerns the printer port: the name alone
    // decides.
    r = runArgs({"--export", "csv", "LPT1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("\"LPT1\" is a printer port"), std::string::npos) << r.err;
    // An empty library is a library: the header alone, or no records.
    put("EMPTY.DTA", "");
    r = runArgs({"--export", "csv", "EMPTY.DTA"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, csvHeaderRow());
}

TEST_F(CommandLine, ImportStoresTheGoodRowsAndNamesTheBad) {
    std::string values;
    // Every value gets a comma before it, so the text can follow a description directly.
    for (const std::string& v : DEFAULT_LIBRARY_VALUES) values += "," + v;
    // substr(2) drops the leading comma and the first value, so "eight" takes its place; this
    // holds only while the first default value is a single character. The last row's description
    // is the euro sign, which code page 437 lacks.
    put("rows.csv", csvHeaderRow() + "1,First" + values + "\r\n1,Second,eight" + values.substr(2) + "\r\n1,Third" +
                        values + "\r\n1,\xE2\x82\xAC" + values + "\r\n");
    const std::string before = withCrLf(libraryRecord("Kept", DEFAULT_LIBRARY_VALUES));
    put("SAVEFWS.DTA", before);
    ChildResult r = runArgs({"--import", "csv", "rows.csv"});
    // Rows that were left out give status 1, although the others were stored.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "2 of 4 rows stored in SAVEFWS.DTA\n");
    // The header counts as row 1, so the second data row is row 3 and the fourth is row 5.
    EXPECT_NE(r.err.find("fletchwise: rows.csv: row 3: focPercent is not a number: \"eight\"; not stored\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("row 5: the description holds a character the program cannot take; not stored"),
              std::string::npos)
        << r.err;
    // The record already there stays in front, and the good rows follow in their order with no gap
    // for the bad one between them.
    EXPECT_EQ(file("SAVEFWS.DTA"), before + withCrLf(libraryRecord("First", DEFAULT_LIBRARY_VALUES) +
                                                     libraryRecord("Third", DEFAULT_LIBRARY_VALUES)));
}

TEST_F(CommandLine, ImportStoresNothingWhenTheFileOrTheLibraryWillNotDo) {
    std::string values;
    for (const std::string& v : DEFAULT_LIBRARY_VALUES) values += "," + v;
    put("noheader.csv", "1,First" + values + "\r\n");
    put("good.csv", csvHeaderRow() + "1,First" + values + "\r\n");
    struct Case {
        std::vector<std::string> args;
        std::string library;  // SAVEFWS.DTA before; "-": none
        const char* says;
    };
    // A whole record has 22 lines of at least three bytes with their line ends, 66 or more, so 30
    // bytes always stop inside it. Rows appended there would run on into the unfinished record.
    const std::string cut = withCrLf(libraryRecord("Cut", DEFAULT_LIBRARY_VALUES)).substr(0, 30);
    // The length given with "x\0y" matters: without it the string would end at the zero byte. The
    // refused library must come back with that byte still in it.
    const Case cases[] = {
        {{"--import", "csv", "noheader.csv"}, "-", "noheader.csv: the header row has no column description"},
        {{"--import", "csv", "missing.csv"}, "-", "there is no file \"missing.csv\""},
        {{"--import", "csv", "good.csv"}, cut, "ends in a record cut short"},
        {{"--import", "csv", "good.csv"}, std::string("x\0y", 3), "ends in a record cut short"},
    };
    for (const Case& c : cases) {
        // Each case starts without a library, so that one left by the case before cannot decide
        // the outcome. Where there is none, the failed removal does not matter.
        std::remove((dir + "/SAVEFWS.DTA").c_str());
        if (c.library != "-") put("SAVEFWS.DTA", c.library);
        ChildResult r = runArgs(c.args);
        EXPECT_EQ(r.status, 1) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.says;
        if (c.library == "-")
            EXPECT_FALSE(fileExists(dir + "/SAVEFWS.DTA")) << c.says;
        else
            EXPECT_EQ(file("SAVEFWS.DTA"), c.library) << c.says;
    }
}

// The set-up of a library record, as a link shares it.
SharedSetup sharedOf(const std::string& description, const std::vector<std::string>& values) {
    std::vector<ExchangeRecord> records;
    std::vector<ExchangeProblem> problems;
    readExchangeRecords(libraryRecord(description, values), records, problems);
    SharedSetup setup;
    // at(0) throws if no record was read, which fails the test there and makes the plain
    // records[0] below valid.
    setup.description = records.at(0).description;
    setup.arrow = records[0].arrow;
    setup.make = records[0].make;
    return setup;
}

TEST_F(CommandLine, ALinkOpensItsSetUpUnsaved) {
    // None of the values is 0, so a field that came out of the link as zero would show up against
    // the record.
    std::vector<std::string> values = {"11.5",  "15.25", "29.125", "412.5", "1.125", "0.375", "8.5",
                                       "28.25", "12",    "1",      "0.5",   "0.5",   "15.75", "2",
                                       "1.5",   "1",     "3",      "9",     "0.6",   "0.3",   "0.2"};
    // The letter outside ASCII, the blanks, the comma and the quotes all have to pass through the
    // link's text.
    const std::string description = "Sp\x81tzer 125 gr, \"field\"";
    const std::string record = withCrLf(libraryRecord(description, values));
    // The record opened from the library, its panel passed.
    put("SAVEFWS.DTA", record);
    RunResult opened = run("<Enter> f o 1 <Enter> <Space> <shot opened> <Esc> <Esc>");
    // Status 1 is how these scripted runs end when left with Esc, not a sign of failure.
    ASSERT_EQ(opened.status, 1) << opened.err;
    Image fromLibrary = shot("opened");
    // With the library gone, the runs below can take the set-up only from their link, and a
    // library found afterwards would be one they wrote.
    std::remove((dir + "/SAVEFWS.DTA").c_str());

    const std::string text = setupLinkText(sharedOf(description, values));
    // The whole address, the # part alone and the bare text must all open the same set-up.
    for (const std::string& link : {"https://example.org/fletchwise/#" + text, "#" + text, text}) {
        // No Space is needed here: a link goes straight to the main screen, without the panel that
        // followed opening the record from the library.
        ChildRun run = fletchwiseRun(dir, "<Enter> <shot linked> <Esc> <Esc>");
        run.args = {link};
        ChildResult r = runChild(run);
        ASSERT_EQ(r.status, 1) << link << ": " << r.err;
        EXPECT_EQ(countDifferent(shot("linked"), fromLibrary), 0) << link;
        EXPECT_FALSE(fileExists(dir + "/SAVEFWS.DTA")) << "the library is left alone until Save";
    }
    // Saved, it is the record it came from.
    ChildRun run =
        fletchwiseRun(dir, "<Enter> f s Sp\xC3\xBCtzer<Space>125<Space>gr,<Space>\"field\" <Enter> <Esc> <Esc> <Esc>");
    run.args = {"#" + text};
    ChildResult saved = runChild(run);
    ASSERT_EQ(saved.status, 1) << saved.err;
    // The script types the letter as UTF-8, and the file must hold it as the single byte 0x81
    // again. As there was no library before, the whole file is this one record.
    EXPECT_EQ(file("SAVEFWS.DTA"), record);
}

TEST_F(CommandLine, AnUntitledLinkOpensUntitled) {
    // The default set-up as an untitled link gives the main screen of a plain start.
    RunResult plain = run("<Enter> <shot plain> <Esc> <Esc>");
    ASSERT_EQ(plain.status, 1);
    Image start = shot("plain");
    ChildRun linked = fletchwiseRun(dir, "<Enter> <shot linked> <Esc> <Esc>");
    linked.args = {"#" + setupLinkText(SharedSetup{})};
    ASSERT_EQ(runChild(linked).status, 1);
    EXPECT_EQ(countDifferent(shot("linked"), start), 0);
    // A damaged link does not start the program.
    linked.args = {"#" + setupLinkText(SharedSetup{}) + "~1"};
    // The added "~1" makes a twenty-second value, and too many are refused just like too few. The
    // key script is still set, so status 2 in place of 1 shows that it was never played to its
    // end.
    ChildResult damaged = runChild(linked);
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.err.find("22 values where it should have 21"), std::string::npos) << damaged.err;
}

}  // namespace
