// The File screen: the library as a numbered list with Save, Open and Delete.
#include "screens/file/file_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "library/library_file.h"
#include "platform/platform.h"
#include "platform/screen/console.h"
#include "platform/screen/graphics.h"
#include "screens/calculate/calculate.h"
#include "screens/file/compare.h"
#include "screens/main/main_screen.h"
#include "state/state.h"
#include "ui/click_map.h"
#include "ui/description_entry.h"
#include "ui/key_reader.h"
#include "ui/number_entry.h"
#include "ui/screen_kit.h"

namespace {

const char* const LIST_MESSAGE = "Up & Down arrow keys     PgUp     PgDn     Esc to abort...";
const char* const ABORT_MESSAGE = "Esc to abort...";
const char* const MENU_TEXT = " ave           pen           elete";
const char* const MENU_KEYS = "S             O             D     ";
const char* const COMPARE_TEXT = " ompare";
const char* const COMPARE_KEYS = "C      ";
constexpr int COMPARE_X = 512;

constexpr int LIST_TOP_START = 25;
constexpr int ROW_SPACING = 15;
constexpr int PAGE_STEP = 255;  // 17 rows
constexpr int LISTED_NUMBERS = 200;
// The list window in screen coordinates.
constexpr int WINDOW_LEFT = 102, WINDOW_TOP = 83, WINDOW_RIGHT = 540, WINDOW_BOTTOM = 365;

// Not 16-bit: scrolling down for ever must not wrap the list round.
int listTop = LIST_TOP_START;

// 64-bit: a library holds as many records as its file system lets it.
int64_t libraryRecordCount = 0;  // records in the library, as last counted

// What the user is told when the library did not do what was asked.
void sayLibraryResult(LibraryResult result) {
    switch (result) {
        case LIBRARY_DONE:
            break;
        case LIBRARY_NOT_OPENED:
            consoleWrite("\n*** Cannot open file ***\n");
            break;
        case LIBRARY_BUSY:
            consoleWrite("\n*** File is busy, try again ***\n");
            break;
        case LIBRARY_NOT_WRITTEN:
            consoleWrite("\n*** Cannot write file ***\n");
            break;
        case LIBRARY_GONE:
            consoleWrite("\n*** That record is no longer in the file ***\n");
            break;
        case LIBRARY_LIST_OLD:
            consoleWrite("\n*** The file has changed: see the list again ***\n");
            break;
    }
}

void countRecords() {
    sayLibraryResult(countLibraryRecords(libraryRecordCount));
}

// The click map's list of the library's rows; the row a click marked, or 0.
constexpr int LIBRARY_ROW_CHOICES = 2;
int64_t markedRecord = 0;
// What the list last showed: numbers typed or rows clicked name its records,
// whatever another program did to the file since.
LibraryView shownList;

int64_t rowY(int64_t record) {
    return listTop - 10 + ROW_SPACING * (record - 1);
}

// A row the window can show some of; the others are clipped away whole.
bool rowVisible(int64_t y) {
    return y >= -8 && y <= WINDOW_BOTTOM - WINDOW_TOP + 8;
}

void fill(int left, int top, int right, int bottom, int colour) {
    setfillstyle(SOLID_FILL, colour);
    bar(left, top, right, bottom);
}

void drawMenuLine() {
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    drawHotText(320, 379, MENU_TEXT, MENU_KEYS, COLOUR_DARK);
    // Right of the three first choices, which keep their places.
    drawHotText(COMPARE_X, 379, COMPARE_TEXT, COMPARE_KEYS, COLOUR_DARK);
}

void drawPrompt(const char* prompt) {
    fill(92, 373, 548, 383, COLOUR_LIGHT_GREY);
    setcolor(COLOUR_YELLOW);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(320, 379, prompt);
}

void drawNumberBox() {
    drawPanel(285, 357, 355, 369, ENTRY_BOX_1, "LTBR");
}

// Prompt, box and entry; the number typed, with entryText emptied again.
// Read in double precision: every number of up to 8 characters, so every
// record number typed, is exact (a float is not above 2^24).
double askRecordNumber(const char* prompt) {
    drawStatusBar(ABORT_MESSAGE);
    drawPrompt(prompt);
    drawNumberBox();
    setcolor(COLOUR_WHITE);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    textCursor.x = 295;
    textCursor.y = 355;
    enterNumber();
    double number = std::strtod(entryText, nullptr);
    entryText[0] = '\0';
    return number;
}

// Record numbers as typed (at most 8 characters) truncated toward zero.
int64_t recordNumberOf(double number) {
    if (!(number > -1e9 && number < 1e9)) return 0;
    return static_cast<int64_t>(number);
}

// The menu line and the list's message back after a prompt, with the entry
// box under cyan again.
void restoreMenuLine(int boxLeft, int boxRight) {
    fill(92, 373, 548, 383, COLOUR_LIGHT_GREY);
    fill(boxLeft, 357, boxRight, 369, COLOUR_CYAN);
    drawMenuLine();
    drawStatusBar(LIST_MESSAGE);
}

// Back to the list after Save or Delete.
void restoreList() {
    restoreMenuLine(120, 520);
    drawLibraryList();
}

void saveRecord() {
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    drawStatusBar(ABORT_MESSAGE);
    drawPrompt("*** Enter a description for the arrow ***");
    drawPanel(120, 357, 520, 369, ENTRY_BOX_1, "LTBR");
    setcolor(COLOUR_WHITE);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    textCursor.x = 131;
    textCursor.y = 355;
    programFlags.descriptionAborted = 0;
    enterDescription();
    if (programFlags.descriptionAborted == 1) {
        programFlags.descriptionAborted = 0;
    } else {
        LibraryResult saved = appendLibraryRecord(descriptionText, arrowSetup, makeSetup);
        sayLibraryResult(saved);
        if (saved == LIBRARY_DONE) {
            // Titled only by a record written whole. The name is the one just
            // stored, not read back: another copy of the program may have
            // added a record after it before the count.
            countRecords();
            nameSetup(descriptionText);
        }
    }
    restoreList();
}

void deleteRecord() {
    double number = askRecordNumber("Enter a number to delete");
    if (entryStatus == ENTRY_CONFIRMED) {
        sayLibraryResult(deleteLibraryRecord(recordNumberOf(number), &shownList));
        // The rows below the deleted one have moved up.
        markedRecord = 0;
    }
    restoreList();
}

// The record the list showed as shown, as the library numbers it now (0:
// none), the records counted, and that record read into found, all from one
// reading of the library. False when it is gone or the list is out of date:
// that is said and the list drawn again.
bool shownRecordNow(int64_t shown, ShownRecord& found) {
    LibraryResult result = readShownRecord(shownList, shown, found);
    if (result == LIBRARY_GONE || result == LIBRARY_LIST_OLD) {
        sayLibraryResult(result);
        markedRecord = 0;
        restoreList();
        return false;
    }
    // A library that cannot be read says so once.
    sayLibraryResult(result);
    if (result != LIBRARY_DONE) found.now = shown;
    libraryRecordCount = found.count;
    return true;
}

// The record a command asks for, as the library numbers it now, read into
// found.record (which holds the values to read it over): a row marked by a
// click without asking, else the number typed, asked again while it names
// no record. 0 after Esc (the menu line is back), or when the record shown
// is gone or the list is out of date (said, the list drawn again).
int64_t askShownRecord(const char* prompt, ShownRecord& found) {
    // Each number asked for is read over the same values.
    const LibraryRecord over = found.record;
    int64_t n = 0;
    if (markedRecord > 0) {
        if (!shownRecordNow(markedRecord, found)) return 0;
        n = found.read ? found.now : 0;
    }
    while (n < 1) {
        double number = askRecordNumber(prompt);
        int64_t now = 0;
        if (entryStatus != ENTRY_CONFIRMED || !(number >= 1 && number < 1e9)) {
            countRecords();
        } else {
            found.record = over;
            if (!shownRecordNow(recordNumberOf(number), found)) return 0;
            now = found.read ? found.now : 0;
        }
        if (entryStatus != ENTRY_CONFIRMED) {
            restoreMenuLine(284, 355);
            return 0;
        }
        // A number with a fraction is still refused just past the last record.
        double fraction = number - std::trunc(number);
        if (now < 1 || static_cast<double>(now) + fraction > static_cast<double>(libraryRecordCount)) continue;
        entryStatus = 0;
        n = now;
    }
    return n;
}

// The values a record is read over: the set-up in use.
ShownRecord readOverSetupInUse() {
    ShownRecord found;
    found.record.arrow = arrowSetup;
    found.record.make = makeSetup;
    found.record.description.assign(arrowDescription, strnlen(arrowDescription, sizeof arrowDescription));
    return found;
}

// True when a record was opened (the File screen then ends).
bool openRecord() {
    ShownRecord found = readOverSetupInUse();
    const int64_t n = askShownRecord("Enter a number to open", found);
    if (n < 1) return false;
    arrowSetup = found.record.arrow;
    makeSetup = found.record.make;
    nameSetup(found.record.description);
    showIdealPointWeightOverMainScreen();
    drawMainScreen();
    return true;
}

void drawFileWindow();

// A record beside the set-up in use, asked for as Open asks; the File
// screen again afterwards, as it was.
void compareRecord() {
    // Read as Open reads it; the values it cannot read are told apart.
    ShownRecord found = readOverSetupInUse();
    const int64_t n = askShownRecord("Enter a number to compare", found);
    if (n < 1) return;
    SharedSetup record;
    record.arrow = found.record.arrow;
    record.make = found.record.make;
    record.description = found.record.description;
    runCompare(n, record, found.record.valuesRead);
    drawMainScreen();
    drawFileWindow();
    drawLibraryList();
}

void drawFileWindow() {
    drawStatusBar(LIST_MESSAGE);
    drawPanel(90, 60, 550, 385, RAISED_WINDOW, "BRLT");
    drawPanel(102, 70, 538, 372, TEXT_WELL, "LBRT");
    drawMenuLine();
}

}  // namespace

void drawLibraryList() {
    setviewport(0, 0, screenMaxX, screenMaxY, 1);
    setviewport(WINDOW_LEFT, WINDOW_TOP, WINDOW_RIGHT, WINDOW_BOTTOM, 1);
    fill(2, 1, 436, 301, COLOUR_CYAN);

    setcolor(COLOUR_RED);
    settextjustify(RIGHT_TEXT, CENTER_TEXT);
    for (int k = 1; k <= LISTED_NUMBERS; ++k) {
        if (!rowVisible(rowY(k))) continue;
        char number[16];
        std::snprintf(number, sizeof number, "%i", k);
        outtextxy(26, static_cast<int>(rowY(k)), number);
    }

    setcolor(COLOUR_DARK);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    // The records whose rows the window can show some of: only their first
    // lines are read (the file no further than the last), and drawn.
    int64_t first = 1;
    if (!rowVisible(rowY(1))) first = (-8 - rowY(1)) / ROW_SPACING + 1;
    while (first > 1 && rowVisible(rowY(first - 1))) --first;
    while (!rowVisible(rowY(first))) ++first;
    int64_t last = first;
    while (rowVisible(rowY(last + 1))) ++last;
    std::vector<std::string> descriptions;
    LibraryResult listed = readLibraryDescriptions(first, last - first + 1, descriptions, &shownList);
    sayLibraryResult(listed);
    // The wheel scrolls the list as Up and Down do, once it is drawn.
    if (listed != LIBRARY_DONE) {
        addWheelPlace(2, 1, 436, 301);
        return;
    }
    for (size_t i = 0; i < descriptions.size(); ++i) {
        const std::string& description = descriptions[i];
        int64_t record = first + static_cast<int64_t>(i);
        int y = static_cast<int>(rowY(record));
        bool marked = record == markedRecord;
        if (marked) {
            fill(34, y - 5, 434, y + 4, COLOUR_RED);
            setcolor(COLOUR_WHITE);
        }
        // Every description starts at x 38 whatever was drawn before.
        char glyph[2] = {0, 0};
        for (size_t at = 0; at < description.size(); ++at) {
            glyph[0] = description[at];
            outtextxy(30 + 8 * static_cast<int>(at + 1), y, glyph);
        }
        if (marked) setcolor(COLOUR_DARK);
        // The row between its neighbours, 15 pixels apart.
        if (record <= INT32_MAX) addChoicePlace(LIBRARY_ROW_CHOICES, static_cast<int>(record), 2, y - 7, 436, y + 7);
    }
    addWheelPlace(2, 1, 436, 301);
}

namespace {

// The list moved by step, never above its start.
void scrollList(int step) {
    listTop = std::min(listTop + step, LIST_TOP_START);
    drawLibraryList();
}

}  // namespace

void runFileScreen() {
    drawFileWindow();
    listTop = LIST_TOP_START;
    markedRecord = 0;
    drawLibraryList();
    for (;;) {
        int row = 0;
        uint16_t key = readKeyOrChoice(LIBRARY_ROW_CHOICES, &row);
        switch (key) {
            case KEY_CHOICE:
                markedRecord = row;
                drawLibraryList();
                break;
            case KEY_DOWN:
                scrollList(-ROW_SPACING);
                break;
            case KEY_UP:
                scrollList(ROW_SPACING);
                break;
            case KEY_PGDN:
                scrollList(-PAGE_STEP);
                break;
            case KEY_PGUP:
                scrollList(PAGE_STEP);
                break;
            case 'S':
            case 's':
                saveRecord();
                break;
            case 'D':
            case 'd':
                deleteRecord();
                break;
            case 'O':
            case 'o':
                if (openRecord()) return;
                break;
            case 'C':
            case 'c':
                compareRecord();
                break;
            case KEY_ESC:
                drawMainScreen();
                return;
            default:
                ringBell();
                break;
        }
    }
}
