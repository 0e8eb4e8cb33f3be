// DOZENS.DTA alone, in a scratch folder: the text of the sets with every
// value as typed, read back whole; every kind of damage found and named by
// its line; a damaged file kept whole beside before the first write, an
// unreadable one never written over; the write's own failure said.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e.h"
#include "library/dozen_file.h"
#include "platform/dos/dos_io.h"
#include "program_run.h"

namespace {

// Two sets: one with values as an archer types them (trailing zeros, a
// bad value, empty cells, its rows sorted), one fresh.
std::vector<DozenSet> twoSets() {
    // The name carries a comma, quotes, a %s and a byte above 127, and twoSetsText() expects them
    // unchanged, so a writer that splits, escapes or formats names fails the first test.
    DozenSet hunting = newDozenSet("Hunting, 2024 \"A\" %s \x81");
    hunting.arrows = "6";
    hunting.test = SPINE_AMO;
    hunting.tolerance = "1.0";
    hunting.spread = "3";
    hunting.distance = "30.";
    // The swap comes before the cells are filled, so rows[0] below is arrow 3 and rows[1] is arrow
    // 2. The numbers then run 3, 2, 1, 4 to 24, an order the file has to keep.
    std::swap(hunting.rows[0], hunting.rows[2]);
    hunting.rows[0].cells[DOZEN_SHAFT] = "400.20";
    hunting.rows[0].cells[DOZEN_POINT] = "100";
    hunting.rows[0].cells[DOZEN_SPINE] = ".413";
    hunting.rows[0].cells[DOZEN_BALANCE] = "9.5";
    // "-0" and "1.2.3" are made of digits, points and minus signs, which is as far as the file's
    // check of a value goes; whether they make sense as numbers is left to others.
    hunting.rows[1].cells[DOZEN_SHAFT] = "-0";
    hunting.rows[1].cells[DOZEN_BALANCE] = "1.2.3";
    std::vector<DozenSet> sets = {hunting, newDozenSet("Target")};
    return sets;
}

std::string twoSetsText() {
    std::string text =
        "FLETCHWISE PLUS sets of arrows 1\n"
        "set Hunting, 2024 \"A\" %s \x81\n"
        "arrows 6\n"
        "spine_test AMO\n"
        "tolerance_gr 1.0\n"
        "spread_in 3\n"
        "distance_yd 30.\n"
        "arrow 3,400.20,100,.413,9.5\n"
        "arrow 2,-0,,,1.2.3\n"
        "arrow 1,,,,\n";
    // The file holds 24 arrows for a set whatever its count says: here arrows is 6, yet arrows 4
    // to 24 follow the three written above.
    for (int n = 4; n <= 24; ++n) text += "arrow " + std::to_string(n) + ",,,,\n";
    text +=
        "end\n"
        "set Target\n"
        "arrows 12\n"
        "spine_test ASTM\n"
        "tolerance_gr\n"
        "spread_in 2\n"
        "distance_yd 40\n";
    for (int n = 1; n <= 24; ++n) text += "arrow " + std::to_string(n) + ",,,,\n";
    return text + "end\n";
}

// Compares by the written text, so the order of the rows and the exact typing count: 1.0 and 1
// differ. Sets that cannot be written give false even against themselves.
bool sameSets(const std::vector<DozenSet>& a, const std::vector<DozenSet>& b) {
    std::string ta, tb;
    return dozenFileText(a, ta) && dozenFileText(b, tb) && ta == tb;
}

// The text with one line (1-based) replaced; "" removes it.
std::string withLine(const std::string& text, int number, const std::string& replacement) {
    // Rebuilds the text line by line. The replacement may hold line ends of its own and so put in
    // several lines; removing a line moves the later ones up by one, which the callers' numbers
    // allow for. The text must end in a line end, as twoSetsText() does.
    std::string out;
    size_t start = 0;
    for (int n = 1; start < text.size(); ++n) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start + 1);
        start = end + 1;
        if (n != number)
            out += line;
        else if (!replacement.empty())
            out += replacement + "\n";
    }
    return out;
}

// --- The text ---

TEST(DozenFileText, KeepsEveryValueAsTypedAndReadsItBack) {
    std::string text;
    ASSERT_TRUE(dozenFileText(twoSets(), text));
    EXPECT_EQ(text, twoSetsText());
    std::vector<DozenSet> read;
    std::string error;
    ASSERT_TRUE(parseDozenFile(text, read, error)) << error;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(sameSets(read, twoSets()));
    // Rows stand in the order of the file's arrow lines and are not sorted by number.
    EXPECT_EQ(read[0].rows[0].number, 3);
    EXPECT_EQ(read[0].rows[0].cells[DOZEN_SHAFT], "400.20");
    EXPECT_EQ(read[0].test, SPINE_AMO);
    // The keyword with nothing after it reads back as an empty value; leaving the whole line out
    // is a fault, as the damage test shows.
    EXPECT_EQ(read[1].tolerance, "");

    // No sets: the header alone.
    ASSERT_TRUE(dozenFileText({}, text));
    EXPECT_EQ(text, "FLETCHWISE PLUS sets of arrows 1\n");
    // read still holds the two sets from before, so the empty result shows that a good parse
    // replaces what was there.
    ASSERT_TRUE(parseDozenFile(text, read, error)) << error;
    EXPECT_TRUE(read.empty());
}

TEST(DozenFileText, ReadsWhatAHandMightChangeHarmlessly) {
    const std::string text = twoSetsText();
    std::string error;
    struct Case {
        const char* what;
        std::string text;
    };
    // The first set's value lines after its arrows and in another order;
    // blank lines; no line end after the last end.
    std::string moved = withLine(withLine(text, 3, ""), 6, "");
    moved = withLine(moved, 29, "arrow 24,,,,\ndistance_yd 30.\narrows 6\n\n  ");
    const Case cases[] = {
        {"blank lines", "\n\n" + withLine(text, 8, "\n   \t\narrow 3,400.20,100,.413,9.5")},
        {"values after the arrows", moved},
        {"no last line end", text.substr(0, text.size() - 1)},
    };
    for (const Case& c : cases) {
        std::vector<DozenSet> read;
        ASSERT_TRUE(parseDozenFile(c.text, read, error)) << c.what << ": " << error;
        EXPECT_TRUE(sameSets(read, twoSets())) << c.what;
    }
}

TEST(DozenFileText, EveryDamageIsFoundAndItsLineNamed) {
    const std::string text = twoSetsText();
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"", "line 1: empty"},
        {"FLETCHWISE PLUS sets of arrows 2\n", "line 1: not a file of sets of arrows"},
        {"8\n14.5625\n27.450001\n", "line 1: not a file of sets of arrows"},
        {withLine(text, 2, "set"), "line 2: a set's name is 1 to 48 letters"},
        {withLine(text, 2, "set " + std::string(49, 'x')), "line 2: a set's name is 1 to 48 letters"},
        {withLine(text, 2, "set tilde~"), "line 2: a set's name is 1 to 48 letters"},
        {withLine(text, 2, "set \xff"), "line 2: a set's name is 1 to 48 letters"},
        {withLine(text, 2, "arrows 6"), "line 2: a set starts with its name"},
        {withLine(text, 3, "arrows 123456789"), "line 3: a value is up to 8 digits, points and minus signs"},
        {withLine(text, 3, "arrows 6 "), "line 3: a value is up to 8 digits, points and minus signs"},
        {withLine(text, 3, "arrows 1e3"), "line 3: a value is up to 8 digits, points and minus signs"},
        {withLine(text, 4, "spine_test astm"), "line 4: spine_test is ASTM or AMO"},
        {withLine(text, 5, "spread_in 3"), "line 6: spread_in twice in one set"},
        {withLine(text, 5, ""), "line 31: the set has no tolerance_gr"},
        {withLine(text, 5, "colour red"), "line 5: not a line of a set"},
        {withLine(text, 8, "arrow 3,400.20,100,.413"),
         "line 8: an arrow is its number and four values, parted by commas"},
        {withLine(text, 8, "arrow 3,400.20,100,.413,9.5,"),
         "line 8: an arrow is its number and four values, parted by commas"},
        {withLine(text, 8, "arrow 25,,,,"), "line 8: an arrow's number is 1 to 24"},
        {withLine(text, 8, "arrow 0,,,,"), "line 8: an arrow's number is 1 to 24"},
        {withLine(text, 8, "arrow 03,,,,"), "line 8: an arrow's number is 1 to 24"},
        {withLine(text, 8, "arrow x,,,,"), "line 8: an arrow's number is 1 to 24"},
        {withLine(text, 8, "arrow 2,,,,"), "line 9: arrow 2 twice"},
        {withLine(text, 8, "arrow 3,400 gr,,,"), "line 8: a value is up to 8 digits, points and minus signs"},
        {withLine(text, 8, "arrow 3,400.2000000,,,"), "line 8: a value is up to 8 digits, points and minus signs"},
        {withLine(text, 8, ""), "line 31: a set has 24 arrows"},
        {withLine(text, 31, "arrow 25,,,,\nend"), "line 31: an arrow's number is 1 to 24"},
        {withLine(text, 31, "end x"), "line 31: not a line of a set"},
        {text.substr(0, text.find("end\n")), "line 32: the last set has no end"},
        {text.substr(0, text.size() / 2), "line "},  // cut in a line: some fault of it
        {withLine(text, 9, std::string("arrow 2,-0,\0,,1.2.3", 20)), "line 9: not a line of this file"},
        {withLine(text, 9, "arrow 2" + std::string(300, ',')), "line 9: not a line of this file"},
        {text + "junk\n", "line 64: a set starts with its name"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        std::vector<DozenSet> sets = twoSets();
        std::string error;
        EXPECT_FALSE(parseDozenFile(c.text, sets, error));
        // The bare "line " marks the case cut at half the text's length, where the line number and
        // the fault depend on where the cut falls; the message need only begin that way.
        if (std::string(c.error) == "line ") {
            EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
        } else {
            EXPECT_EQ(error, c.error);
        }
        EXPECT_TRUE(sameSets(sets, twoSets())) << "left as they were";
    }
}

TEST(DozenFileText, RefusesToWriteWhatCouldNotBeReadBack) {
    struct Case {
        const char* what;
        void (*spoil)(DozenSet&);
    };
    // The rules are those the parser holds to: 49 letters is one past the longest name, 123456789
    // one digit past the longest value. A name of "a\nend" would put a line "end" into the file
    // and close the set early.
    const Case cases[] = {
        {"empty name", [](DozenSet& s) { s.name = ""; }},
        {"long name", [](DozenSet& s) { s.name = std::string(49, 'a'); }},
        {"line end in the name", [](DozenSet& s) { s.name = "a\nend"; }},
        {"long value", [](DozenSet& s) { s.rows[0].cells[DOZEN_SHAFT] = "123456789"; }},
        {"comma in a value", [](DozenSet& s) { s.rows[0].cells[DOZEN_POINT] = "1,2"; }},
        {"letters in a set value", [](DozenSet& s) { s.tolerance = "abc"; }},
        {"a number twice", [](DozenSet& s) { s.rows[1].number = 1; }},
        {"a number out of range", [](DozenSet& s) { s.rows[1].number = 25; }},
    };
    for (const Case& c : cases) {
        std::vector<DozenSet> sets = twoSets();
        // The second set is spoilt, behind a good one, so the empty text expected below means that
        // nothing of the first set is handed back either.
        c.spoil(sets[1]);
        std::string text = "x";
        EXPECT_FALSE(dozenFileText(sets, text)) << c.what;
        EXPECT_EQ(text, "") << c.what;
    }
    EXPECT_EQ(dozenSetName("Hunting set"), "Hunting set");
    // The length of 8 keeps the zero byte and what follows it in the string. Tab, tilde, zero and
    // \xff become question marks while \x81 stays, in step with the names the parser takes and
    // refuses above; with the cut at 48 and a name for an empty one, the result can be written.
    EXPECT_EQ(dozenSetName(std::string("a\tb~c\x81\0\xff", 8)), "a?b?c\x81??");
    EXPECT_EQ(dozenSetName(std::string(60, 'x')), std::string(48, 'x'));
    EXPECT_EQ(dozenSetName(""), "Untitled");
}

// --- The file ---

struct DozenFileOnDisk : InScratchFolder {
    std::vector<DozenSet> sets;
    std::string path(const std::string& name) { return dir + "/" + name; }
    bool there(const std::string& name) { return fileExists(path(name)); }
};

TEST_F(DozenFileOnDisk, AMissingFileIsNoSetsAndTheFirstChangeMakesIt) {
    // The DozenFile returned carries the state from load to save: what saveDozenFile() does
    // depends on it, and the save updates it.
    DozenFile loaded = loadDozenFile(sets);
    EXPECT_EQ(loaded.state, DOZENS_MISSING);
    EXPECT_EQ(dozenLoadMessage(loaded), "");
    EXPECT_TRUE(sets.empty());
    EXPECT_EQ(saveDozenFile(twoSets(), loaded), "");
    EXPECT_EQ(loaded.state, DOZENS_READ);
    // In memory the text has bare \n; on disk the lines end in \r\n, so expected files go through
    // withCrLf().
    EXPECT_EQ(file("DOZENS.DTA"), withCrLf(twoSetsText())) << "text line ends on disk";
    loaded = loadDozenFile(sets);
    EXPECT_EQ(loaded.state, DOZENS_READ);
    EXPECT_TRUE(sameSets(sets, twoSets()));
    EXPECT_FALSE(there("DOZENS.DTA.bad"));
}

TEST_F(DozenFileOnDisk, ANameInAnotherCaseIsTheSameFile) {
    put("dozens.dta", withCrLf(twoSetsText()));
    DozenFile loaded = loadDozenFile(sets);
    ASSERT_EQ(loaded.state, DOZENS_READ);
    sets.pop_back();
    EXPECT_EQ(saveDozenFile(sets, loaded), "");
    // The save goes to the name found on disk. A second file in capitals would leave two files
    // answering to one name.
    EXPECT_FALSE(there("DOZENS.DTA"));
    EXPECT_EQ(file("dozens.dta").find("set Target"), std::string::npos);
}

TEST_F(DozenFileOnDisk, ADamagedFileIsKeptWholeBesideBeforeTheFirstWrite) {
    const std::string damaged = withCrLf(withLine(twoSetsText(), 8, "arrow 3,400 gr,100,,"));
    put("DOZENS.DTA", damaged);
    DozenFile loaded = loadDozenFile(sets);
    EXPECT_EQ(loaded.state, DOZENS_DAMAGED);
    EXPECT_TRUE(sets.empty()) << "shown empty";
    EXPECT_EQ(dozenLoadMessage(loaded),
              "\n*** DOZENS.DTA line 8: a value is up to 8 digits, points and minus signs"
              "\n*** Sets shown empty; the first change keeps the file as DOZENS.DTA.bad");
    EXPECT_EQ(file("DOZENS.DTA"), damaged) << "reading changes nothing";

    std::vector<DozenSet> fresh = {newDozenSet("New")};
    // Text returned here does not mean failure: the new set is in the file, as the load below
    // shows.
    EXPECT_EQ(saveDozenFile(fresh, loaded), "\n*** The damaged DOZENS.DTA is kept as DOZENS.DTA.bad");
    EXPECT_EQ(file("DOZENS.DTA.bad"), damaged) << "byte for byte";
    EXPECT_EQ(loaded.state, DOZENS_READ);
    loadDozenFile(sets);
    EXPECT_TRUE(sameSets(sets, fresh));
    // Later changes write over the new file alone.
    EXPECT_EQ(saveDozenFile(twoSets(), loaded), "");
    EXPECT_EQ(file("DOZENS.DTA.bad"), damaged);

    // Damaged again: an earlier copy of other bytes is kept, the new one
    // goes beside it; a copy of the same bytes serves as it is.
    put("DOZENS.DTA", "garbage\r\n");
    loaded = loadDozenFile(sets);
    // DOZENS.DTA.bad holds the earlier damage, which is not these bytes, so the next name is
    // taken.
    EXPECT_EQ(saveDozenFile(fresh, loaded), "\n*** The damaged DOZENS.DTA is kept as DOZENS.DTA.bad2");
    EXPECT_EQ(file("DOZENS.DTA.bad"), damaged);
    EXPECT_EQ(file("DOZENS.DTA.bad2"), "garbage\r\n");
    put("DOZENS.DTA", "garbage\r\n");
    loaded = loadDozenFile(sets);
    // The search passes .bad again, finds its own bytes in .bad2 and uses that, so the same damage
    // met again does not fill up the names.
    EXPECT_EQ(saveDozenFile(fresh, loaded), "\n*** The damaged DOZENS.DTA is kept as DOZENS.DTA.bad2");
    EXPECT_FALSE(there("DOZENS.DTA.bad3"));
}

TEST_F(DozenFileOnDisk, ADamagedFileThatCannotBeKeptIsLeftAsItIs) {
    put("DOZENS.DTA", "garbage\r\n");
    // The first copy has no digit, so this fills .bad and .bad2 to .bad9, nine names with other
    // bytes in them.
    for (int n = 1; n <= 9; ++n) put(std::string("DOZENS.DTA.bad") + (n > 1 ? std::to_string(n) : ""), "older\n");
    DozenFile loaded = loadDozenFile(sets);
    EXPECT_EQ(saveDozenFile(twoSets(), loaded), "\n*** Cannot create DOZENS.DTA.bad: DOZENS.DTA is left as it is");
    EXPECT_EQ(file("DOZENS.DTA"), "garbage\r\n");
    // The state stays damaged, so a later save has to try for a copy again before it writes.
    EXPECT_EQ(loaded.state, DOZENS_DAMAGED);

    // Nor when the copy cannot be written.
    std::remove(path("DOZENS.DTA.bad").c_str());
    // The name .bad is free now; it is the fault that stops the copy from being made.
    setDosFault(DOS_FAULT_CREATE);
    EXPECT_EQ(saveDozenFile(twoSets(), loaded), "\n*** Cannot create DOZENS.DTA.bad: DOZENS.DTA is left as it is");
    EXPECT_EQ(file("DOZENS.DTA"), "garbage\r\n");
    EXPECT_FALSE(there("DOZENS.DTA.bad"));
}

TEST_F(DozenFileOnDisk, AnUnreadableFileIsSaidAndNeverWrittenOver) {
    // The name exists but cannot be read as a file, which must not be taken for a missing file
    // that may be created.
    ASSERT_EQ(::mkdir(path("DOZENS.DTA").c_str(), 0755), 0);  // a folder of that name
    DozenFile loaded = loadDozenFile(sets);
    EXPECT_EQ(loaded.state, DOZENS_UNREADABLE);
    EXPECT_EQ(dozenLoadMessage(loaded), "\n*** Cannot read DOZENS.DTA: the sets are shown empty and not kept");
    EXPECT_EQ(saveDozenFile(twoSets(), loaded), "\n*** Cannot read DOZENS.DTA: the change is not kept");
    struct stat info;
    ASSERT_EQ(::stat(path("DOZENS.DTA").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_FALSE(there("DOZENS.DTA.bad"));
}

TEST_F(DozenFileOnDisk, AFailedWriteIsSaidAndLeavesTheOldFile) {
    put("DOZENS.DTA", withCrLf(twoSetsText()));
    DozenFile loaded = loadDozenFile(sets);
    ASSERT_EQ(loaded.state, DOZENS_READ);
    sets.pop_back();
    // Both faults must leave the old bytes whole, so the new text cannot simply be written over
    // them.
    for (DosFault fault : {DOS_FAULT_CREATE, DOS_FAULT_WRITE_HALF}) {
        setDosFault(fault);
        EXPECT_EQ(saveDozenFile(sets, loaded), "\n*** Cannot create DOZENS.DTA") << fault;
        EXPECT_EQ(file("DOZENS.DTA"), withCrLf(twoSetsText())) << fault;
    }
    setDosFault(DOS_FAULT_NONE);
    EXPECT_EQ(saveDozenFile(sets, loaded), "");
    EXPECT_EQ(file("DOZENS.DTA").find("set Target"), std::string::npos);
}

// --- Changes made on the file as another program left it ---

// This program read twoSets(); another then changed the file (meanwhile);
// this program's change, made from what it read, keeps the other's.
TEST_F(DozenFileOnDisk, AChangeIsMadeOnTheFileAsItIsNowAndKeepsAnothersChanges) {
    // index is -1 for an added set, which had no place before; change is null for adding and
    // removing, where there is nothing to alter.
    struct Case {
        const char* what;
        void (*meanwhile)(std::vector<DozenSet>&);  // the other program's change
        DozenChangeKind kind;
        int index;                               // the set changed, in twoSets()
        void (*change)(DozenSet&);               // this program's, on what it read
        void (*expect)(std::vector<DozenSet>&);  // twoSets() made into the file expected
        int place;                               // the changed set's place after
    };
    // rows[3] of the first set is arrow 4: twoSets() swaps rows 0 and 2 and leaves the rest in
    // order.
    auto hundred = [](std::vector<DozenSet>& s) { s[0].rows[3].cells[DOZEN_POINT] = "100"; };
    const Case cases[] = {
        {"a cell each", hundred, DOZEN_CHANGE_SET, 0, [](DozenSet& s) { s.rows[3].cells[DOZEN_SHAFT] = "401"; },
         [](std::vector<DozenSet>& s) {
             s[0].rows[3].cells[DOZEN_POINT] = "100";
             s[0].rows[3].cells[DOZEN_SHAFT] = "401";
         },
         0},
        {"the rows sorted, each with its cells", hundred, DOZEN_CHANGE_SET, 0,
         [](DozenSet& s) { std::swap(s.rows[3], s.rows[4]); },
         [](std::vector<DozenSet>& s) {
             s[0].rows[3].cells[DOZEN_POINT] = "100";
             // The other program's 100 travels with arrow 4 to rows[4]; a merge by place would
             // leave it on arrow 5.
             std::swap(s[0].rows[3], s[0].rows[4]);
         },
         0},
        {"a set value", hundred, DOZEN_CHANGE_SET, 0, [](DozenSet& s) { s.spread = "4"; },
         [](std::vector<DozenSet>& s) {
             s[0].rows[3].cells[DOZEN_POINT] = "100";
             s[0].spread = "4";
         },
         0},
        {"the same cell: the later change", hundred, DOZEN_CHANGE_SET, 0,
         [](DozenSet& s) { s.rows[3].cells[DOZEN_POINT] = "125"; },
         [](std::vector<DozenSet>& s) { s[0].rows[3].cells[DOZEN_POINT] = "125"; }, 0},
        {"a set moved by a removal before it", [](std::vector<DozenSet>& s) { s.erase(s.begin()); }, DOZEN_CHANGE_SET,
         1, [](DozenSet& s) { s.distance = "50"; },
         [](std::vector<DozenSet>& s) {
             // The set read at index 1 has to be found again at 0, so its index alone cannot tell
             // which set it is.
             s.erase(s.begin());
             s[0].distance = "50";
         },
         0},
        {"a set removed meanwhile: kept again at the end", [](std::vector<DozenSet>& s) { s.erase(s.begin()); },
         DOZEN_CHANGE_SET, 0, [](DozenSet& s) { s.tolerance = "2"; },
         [](std::vector<DozenSet>& s) {
             s[0].tolerance = "2";
             // The rotation turns {Hunting, Target} into {Target, Hunting}: the set comes back
             // behind what the other program left, at place 1.
             std::rotate(s.begin(), s.begin() + 1, s.end());
         },
         1},
        {"a set removed: only that one", [](std::vector<DozenSet>& s) { s.push_back(newDozenSet("Third")); },
         DOZEN_REMOVE_SET, 0, nullptr,
         [](std::vector<DozenSet>& s) {
             s.erase(s.begin());
             s.push_back(newDozenSet("Third"));
         },
         0},
        {"a set added after another's", [](std::vector<DozenSet>& s) { s.push_back(newDozenSet("Third")); },
         DOZEN_ADD_SET, -1, nullptr,
         [](std::vector<DozenSet>& s) {
             s.push_back(newDozenSet("Third"));
             s.push_back(newDozenSet("Fourth"));
         },
         3},
    };
    for (const Case& c : cases) {
        std::vector<DozenSet> other = twoSets();
        c.meanwhile(other);
        std::string text;
        ASSERT_TRUE(dozenFileText(other, text));
        put("DOZENS.DTA", withCrLf(text));
        const std::vector<DozenSet> read = twoSets();
        DozenChange change;
        change.kind = c.kind;
        change.index = c.index;
        change.before = c.index >= 0 ? read[c.index] : newDozenSet("Fourth");
        // after starts as a copy of before, so the two differ by this change alone, and a merge
        // can tell it from what the other program altered.
        change.after = change.before;
        if (c.change != nullptr) c.change(change.after);
        DozenFile file;
        // Set by hand and not by a load, because the file on disk already holds the other
        // program's change.
        file.state = DOZENS_READ;
        std::vector<DozenSet> shown = read;
        int place = c.index;
        // shown and place go in as this program had them and come out as the file now is, so the
        // caller can go on from them.
        EXPECT_EQ(changeDozenFile(change, shown, place, file), "") << c.what;
        std::vector<DozenSet> expected = twoSets();
        c.expect(expected);
        EXPECT_TRUE(sameSets(shown, expected)) << c.what << ": the sets shown are the file's";
        EXPECT_EQ(place, c.place) << c.what;
        loadDozenFile(sets);
        EXPECT_TRUE(sameSets(sets, expected)) << c.what;
    }
}

// A change that cannot be kept stays shown, and the file is left as it was.
TEST_F(DozenFileOnDisk, AChangeNotKeptStaysShownAndLeavesTheFile) {
    ASSERT_EQ(::mkdir(path("DOZENS.DTA").c_str(), 0755), 0);
    std::vector<DozenSet> shown = twoSets();
    DozenFile file;
    // Says the file was readable before; the folder now in its place is met when the change reads
    // the file again.
    file.state = DOZENS_READ;
    DozenChange change;
    change.index = 1;
    change.before = shown[1];
    change.after = shown[1];
    change.after.rows[0].cells[DOZEN_SHAFT] = "400";
    int place = 1;
    EXPECT_EQ(changeDozenFile(change, shown, place, file), "\n*** Cannot read DOZENS.DTA: the change is not kept");
    EXPECT_EQ(place, 1);
    EXPECT_EQ(shown[1].rows[0].cells[DOZEN_SHAFT], "400");
    // The state is corrected to unreadable, the one in which saveDozenFile() refuses to write.
    EXPECT_EQ(file.state, DOZENS_UNREADABLE);
}

}  // namespace
