// The File screen end to end: Save, Open, Delete and the list, through the
// real binary and SAVEFWS.DTA in a scratch directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e.h"
#include "library_fixtures.h"
#include "program_run.h"

namespace {

const std::string CANNOT_OPEN = "\n*** Cannot open file ***\n";
const char LIST_MESSAGE[] = "Up & Down arrow keys     PgUp     PgDn     Esc to abort...";
const char MAIN_MENU_TEXT[] = " elp     dit     alculate     eight     ake     ile     rint     bout     uit";
const char MAIN_MENU_KEYS[] = "H       E       C            W         M       F       P        A        Q   ";
const char MENU_TEXT[] = " ave           pen           elete";
const char MENU_KEYS[] = "S             O             D     ";

// The list window's corner on the screen.
constexpr int WINDOW_X = 102, WINDOW_Y = 83;

// Screen y of a list row that sits at window y 15 + 15 * (row - 1).
int rowScreenY(int row) {
    return WINDOW_Y + 15 + 15 * (row - 1);
}

// The key script that types text as it stands.
std::string typed(const std::string& text) {
    std::string script;
    for (char c : text) {
        if (c == ' ')
            script += "<Space>";
        else if (c == '<')
            script += "<lt>";
        else
            script += c;
    }
    return script + " ";
}

// One record of the file, with its CR LF line ends.
std::string record(const std::string& description, const std::vector<std::string>& values) {
    return withCrLf(libraryRecord(description, values));
}

// Record 2 of the three-record fixture: F.O.C. 10 % and every Make value set.
const std::vector<std::string> SECOND_VALUES = {"10",    "14.5625", "27.450001", "394", "0.875", "0.125", "9.5",
                                                "28.25", "11",      "0.75",      "0.5", "0.625", "7.25",  "2",
                                                "1.5",   "1.125",   "3.5",       "10",  "0.375", "0.25",  "0.0625"};

std::string threeRecords() {
    std::vector<std::string> third = DEFAULT_LIBRARY_VALUES;
    third[3] = "420";
    return record("first arrow", DEFAULT_LIBRARY_VALUES) + record("second arrow", SECOND_VALUES) +
           record("third arrow", third);
}

struct FileScreen : ProgramRun {
    void library(const std::string& contents) { put("SAVEFWS.DTA", contents); }
    std::string library() { return file("SAVEFWS.DTA"); }
};

// Description of a list row, black from window x 38, and nothing after it.
int rowTextMismatches(const Image& image, int row, const std::string& text) {
    int y = rowScreenY(row);
    int bad = textMismatches(image, text, WINDOW_X + 38, y, H_LEFT, V_CENTRE, vga(0));
    int end = WINDOW_X + 38 + 8 * static_cast<int>(text.size());
    bad += countNot(image, end, y - 4, WINDOW_X + 436, y + 3, vga(3));
    return bad;
}

int rowNumberMismatches(const Image& image, int row, const std::string& number) {
    return textMismatches(image, number, WINDOW_X + 26, rowScreenY(row), H_RIGHT, V_CENTRE, vga(4));
}

// The name in the bottom bar while showDescriptionAndWait waits.
int statusNameMismatches(const Image& image, const std::string& name) {
    return textMismatches(image, name, 320, 474, H_CENTRE, V_CENTRE, vga(0));
}

int menuLineMismatches(const Image& image) {
    return textMismatches(image, MENU_TEXT, areaX(320), areaY(379), H_CENTRE, V_CENTRE, vga(0)) +
           textMismatches(image, MENU_KEYS, areaX(320), areaY(379), H_CENTRE, V_CENTRE, vga(4));
}

int statusBarMismatches(const Image& image, const std::string& message) {
    return textMismatches(image, message, 319, 470, H_CENTRE, V_TOP, vga(4));
}

int differentBelow(const Image& a, const Image& b, int top) {
    int diff = 0;
    for (int y = top; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (a.at(x, y) != b.at(x, y)) ++diff;
    return diff;
}

TEST_F(FileScreen, SaveOnAnEmptyLibraryListsAndNamesTheSetUp) {
    runToQuit("f <shot empty> s " + typed("Hunter 2216") +
              "<shot typing> <Enter> <shot saved> <Esc> "
              "c <shot calc> x");
    EXPECT_EQ(library(), record("Hunter 2216", DEFAULT_LIBRARY_VALUES));

    Image empty = shot("empty"), typing = shot("typing"), saved = shot("saved"), calc = shot("calc");
    // The list of a missing library: numbers only, after the message, which
    // shows on the screen too.
    EXPECT_EQ(result.out.substr(0, CANNOT_OPEN.size()), CANNOT_OPEN);
    EXPECT_EQ(consoleTextMismatches(empty, "*** Cannot open file ***", 0, 1, vga(1)), 0);
    EXPECT_EQ(rowNumberMismatches(empty, 1, "1"), 0);
    EXPECT_EQ(rowNumberMismatches(empty, 18, "18"), 0);
    EXPECT_EQ(rowTextMismatches(empty, 1, ""), 0);
    EXPECT_EQ(menuLineMismatches(empty), 0);
    EXPECT_EQ(statusBarMismatches(empty, LIST_MESSAGE), 0);

    // The entry: the prompt and the characters from x 139 on line 364.
    EXPECT_EQ(textMismatches(typing, "*** Enter a description for the arrow ***", areaX(320), areaY(379), H_CENTRE,
                             V_CENTRE, vga(14)),
              0);
    EXPECT_EQ(textMismatches(typing, "Hunter 2216", areaX(139 - 4), areaY(364), H_LEFT, V_CENTRE, vga(15)), 0);
    EXPECT_EQ(statusBarMismatches(typing, "Esc to abort..."), 0);

    EXPECT_EQ(rowTextMismatches(saved, 1, "Hunter 2216"), 0);
    EXPECT_EQ(menuLineMismatches(saved), 0);
    EXPECT_EQ(statusBarMismatches(saved, LIST_MESSAGE), 0);
    EXPECT_EQ(countNot(saved, areaX(120), areaY(357), areaX(520), areaY(369), vga(3)), 0);

    EXPECT_EQ(statusNameMismatches(calc, "Hunter 2216"), 0);
}

TEST_F(FileScreen, DescriptionsAreStoredAndShownAsTyped) {
    // 48 characters with a '%', quotes and '<'; the 49th and a '~' are ignored.
    const std::string text = "50% \"carbon\" 'easton' <x>, shaft_A 100%d %s %n!}";
    ASSERT_EQ(text.size(), 48u);
    runToQuit("f s " + typed(text.substr(0, 10)) + "~ " + typed(text.substr(10)) +
              "Z <shot typed> "
              "<Enter> <shot saved> <Esc> c <shot calc> x");
    EXPECT_EQ(library(), record(text, DEFAULT_LIBRARY_VALUES));
    Image typedShot = shot("typed"), saved = shot("saved"), calc = shot("calc");
    EXPECT_EQ(textMismatches(typedShot, text, areaX(135), areaY(364), H_LEFT, V_CENTRE, vga(15)), 0);
    EXPECT_EQ(countNot(typedShot, areaX(135 + 8 * 48), areaY(360), areaX(519), areaY(367), vga(8)), 0);
    EXPECT_EQ(rowTextMismatches(saved, 1, text), 0);
    EXPECT_EQ(statusNameMismatches(calc, text), 0);
}

TEST_F(FileScreen, KeysWithoutACharacterCodeTypeNothingInTheDescription) {
    // Each comes as 0 and a scan code: Up 'H', Down 'P', F1 ';', Alt-D ' ',
    // Del 'S', PgUp 'I'.
    runToQuit("f s a <Up> <Down> <F1> <Alt-D> <Del> <PgUp> b <shot typed> <Enter> <shot saved> <Esc>");
    EXPECT_EQ(library(), record("ab", DEFAULT_LIBRARY_VALUES));
    Image typedShot = shot("typed");
    EXPECT_EQ(textMismatches(typedShot, "ab", areaX(135), areaY(364), H_LEFT, V_CENTRE, vga(15)), 0);
    EXPECT_EQ(countNot(typedShot, areaX(135 + 16), areaY(360), areaX(519), areaY(367), vga(8)), 0);
    EXPECT_EQ(rowTextMismatches(shot("saved"), 1, "ab"), 0);
}

// Letters outside ASCII that code page 437 has are stored as its bytes and
// drawn as its letters; the euro sign (not in it) types nothing, nor does a
// no-break space (255, which would end the library's listing).
TEST_F(FileScreen, LettersOfCodePage437AreStoredAsItsBytes) {
    // The key script is UTF-8: "Über é€", a no-break space, "x".
    runToQuit(
        "f s \xc3\x9c"
        "ber<Space>\xc3\xa9\xe2\x82\xac\xc2\xa0x <shot typed> <Enter> <shot saved> <Esc> c <shot calc> x");
    const std::string stored =
        "\x9a"
        "ber \x82"
        "x";
    EXPECT_EQ(library(), record(stored, DEFAULT_LIBRARY_VALUES));
    EXPECT_EQ(textMismatches(shot("typed"), stored, areaX(135), areaY(364), H_LEFT, V_CENTRE, vga(15)), 0);
    EXPECT_EQ(rowTextMismatches(shot("saved"), 1, stored), 0);
    EXPECT_EQ(statusNameMismatches(shot("calc"), stored), 0);
}

TEST_F(FileScreen, BackspaceAndEscInTheDescription) {
    // Esc stores nothing; Backspace on an empty field does nothing.
    library(threeRecords());
    runToQuit("f s abc <Esc> s <Bksp> <Bksp> ab <Bksp> d <Enter> <shot saved> <Esc>");
    EXPECT_EQ(library(), threeRecords() + record("ad", DEFAULT_LIBRARY_VALUES));
    EXPECT_EQ(rowTextMismatches(shot("saved"), 4, "ad"), 0);
}

TEST_F(FileScreen, OpenLoadsTheRecordShowsItsWeightAndLeaves) {
    library(threeRecords());
    runToQuit("f o 2 <Enter> <shot panel> x <shot after> f s copy <Enter> <Esc>");
    // Saving the opened set-up again gives back all 21 values of record 2.
    EXPECT_EQ(library(), threeRecords() + record("copy", SECOND_VALUES));

    Image panel = shot("panel"), after = shot("after");
    EXPECT_EQ(textMismatches(panel, "Ideal point weight", areaX(148), areaY(340), H_CENTRE, V_CENTRE, vga(0)), 0);
    EXPECT_EQ(textMismatches(panel, "153 Grains", areaX(148), areaY(370), H_CENTRE, V_CENTRE, vga(14)), 0);
    EXPECT_EQ(textMismatches(panel, "Press any key to continue", areaX(148), areaY(400), H_CENTRE, V_CENTRE, vga(4)),
              0);
    EXPECT_EQ(statusNameMismatches(panel, "second arrow"), 0);
    // Back at the main screen with the loaded F.O.C. and the menu bar.
    EXPECT_EQ(textMismatches(after, "10.0%", areaX(355), areaY(333), H_RIGHT, V_CENTRE, vga(14)), 0);
    EXPECT_EQ(textMismatches(after, MAIN_MENU_TEXT, 320, 474, H_CENTRE, V_CENTRE, vga(0)) +
                  textMismatches(after, MAIN_MENU_KEYS, 320, 474, H_CENTRE, V_CENTRE, vga(4)),
              0);
    EXPECT_EQ(countNot(after, 150, 103, 250, 115, vga(1)), 0) << "the File window is gone";
}

TEST_F(FileScreen, ALibraryWithoutItsLastLineEndOpensAndTakesNewRecords) {
    // A hand edit left the last number line without its line end.
    std::string edited = record("first arrow", DEFAULT_LIBRARY_VALUES) + record("second arrow", SECOND_VALUES);
    edited.resize(edited.size() - 2);
    library(edited);
    runToQuit(
        "f o 2 <Enter> <shot opened> x f s new <Enter> <shot saved> o 3 <Enter> <shot reopened> x "
        "f s copy <Enter> <Esc>");
    // The new record starts on a line of its own and reads back whole.
    EXPECT_EQ(library(), edited + "\r\n" + record("new", SECOND_VALUES) + record("copy", SECOND_VALUES));
    Image opened = shot("opened"), saved = shot("saved"), reopened = shot("reopened");
    EXPECT_EQ(textMismatches(opened, "153 Grains", areaX(148), areaY(370), H_CENTRE, V_CENTRE, vga(14)), 0);
    EXPECT_EQ(statusNameMismatches(opened, "second arrow"), 0);
    EXPECT_EQ(rowTextMismatches(saved, 2, "second arrow"), 0);
    EXPECT_EQ(rowTextMismatches(saved, 3, "new"), 0);
    EXPECT_EQ(statusNameMismatches(reopened, "new"), 0);
}

TEST_F(FileScreen, OpenRepromptsOnNumbersOutsideTheLibrary) {
    library(threeRecords());
    runToQuit(
        "f o 0 <Enter> <shot zero> -1 <Enter> 4 <Enter> 3.5 <Enter> <shot reprompt> <Esc> "
        "<shot back> <Esc> <shot main> c <shot calc> x");
    EXPECT_EQ(library(), threeRecords());
    Image zero = shot("zero"), reprompt = shot("reprompt"), back = shot("back"), main = shot("main"),
          calc = shot("calc");
    for (const Image* image : {&zero, &reprompt}) {
        EXPECT_EQ(textMismatches(*image, "Enter a number to open", areaX(320), areaY(379), H_CENTRE, V_CENTRE, vga(14)),
                  0);
        // A fresh, empty number box.
        EXPECT_EQ(countNot(*image, areaX(287), areaY(359), areaX(353), areaY(367), vga(8)), 0);
        EXPECT_EQ(statusBarMismatches(*image, "Esc to abort..."), 0);
    }
    EXPECT_EQ(menuLineMismatches(back), 0);
    EXPECT_EQ(statusBarMismatches(back, LIST_MESSAGE), 0);
    EXPECT_EQ(countNot(back, areaX(284), areaY(357), areaX(355), areaY(369), vga(3)), 0);
    EXPECT_EQ(rowTextMismatches(back, 2, "second arrow"), 0);
    // Nothing was loaded: the defaults and no title.
    EXPECT_EQ(textMismatches(main, "8.0%", areaX(355), areaY(333), H_RIGHT, V_CENTRE, vga(14)), 0);
    EXPECT_EQ(statusNameMismatches(calc, "*** Untitled ***"), 0);
}

TEST_F(FileScreen, DeleteTakesTheRecordOnlyWhenConfirmed) {
    library(threeRecords());
    runToQuit("f d 2 <Esc> <shot kept> d 2 <Enter> <shot deleted> <Esc>");
    std::vector<std::string> third = DEFAULT_LIBRARY_VALUES;
    third[3] = "420";
    EXPECT_EQ(library(), record("first arrow", DEFAULT_LIBRARY_VALUES) + record("third arrow", third));
    Image kept = shot("kept"), deleted = shot("deleted");
    EXPECT_EQ(rowTextMismatches(kept, 2, "second arrow"), 0);
    EXPECT_EQ(rowTextMismatches(kept, 3, "third arrow"), 0);
    EXPECT_EQ(rowTextMismatches(deleted, 2, "third arrow"), 0);
    EXPECT_EQ(rowTextMismatches(deleted, 3, ""), 0);
    EXPECT_EQ(menuLineMismatches(deleted), 0);
}

TEST_F(FileScreen, ScrollingMovesRowsAndStopsAtTheTop) {
    std::string forty;
    for (int k = 1; k <= 40; ++k) forty += record("arrow " + std::to_string(k), DEFAULT_LIBRARY_VALUES);
    library(forty);
    runToQuit(
        "f <shot start> <PgUp> <Up> <shot top> <PgDn> <shot page> <Down> <shot down> <PgUp> <PgUp> "
        "<Down> <Down> <Down> <Up> <Up> <Up> <shot back> x <shot bell> <Esc>");
    Image start = shot("start"), top = shot("top"), page = shot("page"), down = shot("down"), back = shot("back"),
          bell = shot("bell");
    EXPECT_EQ(rowNumberMismatches(start, 1, "1"), 0);
    EXPECT_EQ(rowTextMismatches(start, 1, "arrow 1"), 0);
    EXPECT_EQ(countDifferent(start, top), 0);
    // PgDn moves 17 rows: record 18 takes row 1, and 19 row 2 after Down.
    EXPECT_EQ(rowNumberMismatches(page, 1, "18"), 0);
    EXPECT_EQ(rowTextMismatches(page, 1, "arrow 18"), 0);
    EXPECT_EQ(rowNumberMismatches(down, 1, "19"), 0);
    EXPECT_EQ(rowTextMismatches(down, 1, "arrow 19"), 0);
    // Rows that stood on the window's top line leave marks there: the
    // list's fill starts one line lower. Below it the view is as it was.
    EXPECT_EQ(differentBelow(start, back, WINDOW_Y + 1), 0);
    // Another key only rings the bell.
    EXPECT_EQ(countDifferent(back, bell), 0);
    EXPECT_NE(result.out.find('\a'), std::string::npos);
}

TEST_F(FileScreen, NumbersEndAt200AndFurtherRecordsHaveNoNumber) {
    std::string many;
    for (int k = 1; k <= 202; ++k) many += record(std::string("r").append(std::to_string(k)), DEFAULT_LIBRARY_VALUES);
    library(many);
    // 11 pages and 11 rows put record 199 on row 1.
    std::string keys = "f ";
    for (int i = 0; i < 11; ++i) keys += "<PgDn> ";
    for (int i = 0; i < 11; ++i) keys += "<Down> ";
    runToQuit(keys + "<shot end> <Esc>");
    Image end = shot("end");
    EXPECT_EQ(rowNumberMismatches(end, 1, "199"), 0);
    EXPECT_EQ(rowNumberMismatches(end, 2, "200"), 0);
    EXPECT_EQ(rowNumberMismatches(end, 3, "   "), 0);
    EXPECT_EQ(rowTextMismatches(end, 3, "r201"), 0);
    EXPECT_EQ(rowTextMismatches(end, 4, "r202"), 0);
}

TEST_F(FileScreen, OpenDeleteAndSaveAgreeBeyond32767Records) {
    // 40,001 records; record 40,001 holds the second fixture's values.
    const int records = 40001;
    std::vector<std::string> all;
    for (int k = 1; k < records; ++k) all.push_back(record("arrow " + std::to_string(k), DEFAULT_LIBRARY_VALUES));
    all.push_back(record("arrow 40001", SECOND_VALUES));
    std::string text;
    for (const std::string& r : all) text += r;
    library(text);
    runToQuit(
        "f o 40001 <Enter> <shot opened> x f d 32768 <Enter> s new <Enter> <Esc> c <shot calc> x "
        "f o 40001 <Enter> <shot reopened> x");
    // Record 32,768 is gone, and the new one, with the opened values, is the last.
    std::string expected;
    for (int k = 1; k <= records; ++k)
        if (k != 32768) expected += all[static_cast<size_t>(k - 1)];
    expected += record("new", SECOND_VALUES);
    EXPECT_TRUE(library() == expected) << "the library is not records 1 to 40,001 without 32,768, then \"new\"";
    Image opened = shot("opened"), calc = shot("calc"), reopened = shot("reopened");
    EXPECT_EQ(textMismatches(opened, "153 Grains", areaX(148), areaY(370), H_CENTRE, V_CENTRE, vga(14)), 0);
    EXPECT_EQ(statusNameMismatches(opened, "arrow 40001"), 0);
    // Save names the set-up after its own record.
    EXPECT_EQ(statusNameMismatches(calc, "new"), 0);
    EXPECT_EQ(statusNameMismatches(reopened, "new"), 0);
}

TEST_F(FileScreen, AConfirmedEditMakesTheSetUpUntitled) {
    runToQuit("f s " + typed("Named one") +
              "<Enter> <Esc> c <shot named> x <Enter> 9 <Enter> c "
              "<shot untitled> x");
    EXPECT_EQ(statusNameMismatches(shot("named"), "Named one"), 0);
    EXPECT_EQ(statusNameMismatches(shot("untitled"), "*** Untitled ***"), 0);
}

TEST_F(FileScreen, OnlyConfirmedValuesMakeASavedSetUpUntitled) {
    struct Case {
        const char* keys;  // run at the main screen after the Save
        const char* name;  // what Calculate then shows
    };
    const Case cases[] = {
        {"m <Enter> 0 <Enter> <Esc>", "*** Untitled ***"},  // the same value, confirmed
        {"m <Enter> 5 <Esc> <Esc>", "Named one"},
        {"w 100 <Enter> 15 <Enter> 12 <Enter> 0.5 <Enter> y", "*** Untitled ***"},
        {"w 100 <Enter> 15 <Enter> 12 <Enter> 0.5 <Enter> n", "Named one"},
        {"<Enter> 5 <Esc>", "Named one"},
        {"h <Esc> a x <Tab> <Up> <Down>", "Named one"},
    };
    for (const Case& c : cases) {
        dir = makeScratchDir("file_title_" + std::to_string(&c - cases));
        runToQuit("f s " + typed("Named one") + "<Enter> <Esc> " + c.keys + " c <shot calc> x");
        EXPECT_EQ(statusNameMismatches(shot("calc"), c.name), 0) << c.keys;
    }
}

TEST_F(FileScreen, AFailedDeleteKeepsTheLibrary) {
    library(threeRecords());
    result = runFletchwise(dir, "<Space> f d 2 <Enter> <Esc> <Esc> <Esc>", {{"FLETCHWISE_TEST_FAULT", "write-half"}});
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(library(), threeRecords());
}

}  // namespace
