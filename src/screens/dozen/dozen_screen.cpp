// The dozen screen: the set's own values at the top, the arrows' table
// below them (twelve rows at a time), the columns' figures, the tolerance
// and the notes. The table is a field list of four cells a row; the set's
// values are a field list of their own in a panel (V). Every change is
// made on DOZENS.DTA as it is then, at once, and the screen shows the file
// as it is each time it is drawn, so two programs (or tabs) in one folder
// keep and see each other's changes.
#include "screens/dozen/dozen_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "calc/balance.h"
#include "calc/dozen.h"
#include "library/dozen_file.h"
#include "platform/screen/graphics.h"
#include "printout/text_printout.h"
#include "screens/dozen/dozen_text.h"
#include "screens/main/main_screen.h"
#include "settings/bow_config.h"
#include "settings/settings_file.h"
#include "state/state.h"
#include "ui/click_map.h"
#include "ui/description_entry.h"
#include "ui/field_list.h"
#include "ui/key_reader.h"
#include "ui/screen_kit.h"
#include "ui/window_page.h"

namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

// Choices on the click map: the table's cells, the set's values in their
// panel, the sets of the Open panel.
constexpr int DOZEN_CELL_CHOICES = 4;
constexpr int DOZEN_VALUE_CHOICES = 5;
constexpr int DOZEN_SET_CHOICES = 6;

constexpr int CHAR = 8;
// The set's values, shown; a click there opens their panel.
constexpr int SET_AREA_TOP = 26, SET_AREA_BOTTOM = 61;
// The arrows' table, twelve rows at a time.
constexpr int TABLE_X = 16, TABLE_HEAD_Y = 72, TABLE_TOP = 96, TABLE_STEP = 11, TABLE_ROWS = 12;
constexpr int ROWS_NOTE_Y = 230;
// The columns' figures, the tolerance, the notes.
constexpr int STATS_X = 16, STATS_HEAD_Y = 244, STATS_TOP = 254, STATS_STEP = 10;
constexpr int TOLERANCE_Y = 318, NOTES_X = 16, NOTES_TOP = 342, NOTES_MAX = 8;
// The entry over the notes.
constexpr int ENTRY_AREA_TOP = 338, ENTRY_PROMPT_Y = 356;

constexpr char STATUS[] = "Arrow keys     Tab     PgUp     PgDn     Esc to abort...";
constexpr char MENU[] = "Edit  Match  Sort  Print  Set values  New set  Open set  Delete set  Esc";
constexpr char MENU_MASK[] = "E     M      S     P          v       N        O         D           Esc";
static_assert(sizeof MENU == sizeof MENU_MASK, "overlay must match the menu text");
constexpr MenuKey MENU_KEYS[] = {{0, 4, 'E'},  {6, 5, 'M'},  {13, 4, 'S'},  {19, 5, 'P'},    {26, 10, 'V'},
                                 {38, 7, 'N'}, {47, 8, 'O'}, {57, 10, 'D'}, {69, 3, KEY_ESC}};

// The set's values as their panel lists them: row n is value n - 1.
constexpr int SET_VALUE_COUNT = DOZEN_SET_VALUE_COUNT;
DozenSetValue valueOfRow(int row) {
    return static_cast<DozenSetValue>(std::clamp(row - 1, 0, SET_VALUE_COUNT - 1));
}
struct SetValueInfo {
    const char* label;
    const char* hint;
    const char* prompt;
};
constexpr SetValueInfo SET_VALUES[SET_VALUE_COUNT] = {
    {"Name", "", "Name of the set"},
    {"Arrows", "rows, 1 to 24", "Arrows in the set, 1 to 24"},
    {"Spine test", "Enter: the other test", ""},
    {"Tolerance, gr", "empty: worked out", "Tolerance, gr"},
    {"Spread, in", "allowed at the distance", "Spread allowed, in"},
    {"Distance, yd", "for the spread", "Distance, yd"},
};
const char* const TEST_WORDS[2] = {"1.94 lb at the middle of a 28 in span", "2 lb at the middle of a 26 in span"};
// The set's values' panel.
constexpr int VALUES_LEFT = 40, VALUES_TOP = 60, VALUES_RIGHT = 599, VALUES_BOTTOM = 290;
constexpr int VALUES_ROW_TOP = 96, VALUES_ROW_STEP = 16;
constexpr int VALUE_BAR_LEFT = 52, VALUE_LABEL_X = 56, VALUE_BAR_RIGHT = 195, VALUE_X = 204, VALUE_HINT_X = 288;
constexpr LabelBar VALUE_BAR = {VALUE_BAR_LEFT, VALUE_LABEL_X, VALUE_BAR_RIGHT, 8, 7};
constexpr int VALUES_ENTRY_Y = 200, VALUES_MENU_Y = 276;

// Kept for the run: the sets as DOZENS.DTA gave them, the set shown (-1:
// a fresh set not yet kept), the bow, and the two field lists.
std::vector<DozenSet> sets;
DozenFile dozenFile;
DozenSet freshSet;
int current = -1;
// The fresh set is the one a first change will keep, as nothing typed yet
// (not one another program removed while it was shown).
bool freshUntouched = true;
bool setsRead = false;
BowSetup bow;

void paintTableField(int field, bool marked);
void paintSetValue(int field, bool marked);
FieldList tableFields{.rows = DOZEN_DEFAULT_ARROWS,
                      .cells = DOZEN_CELL_COUNT,
                      .visibleRows = TABLE_ROWS,
                      .choices = DOZEN_CELL_CHOICES,
                      .paint = paintTableField};
FieldList setValues{.rows = SET_VALUE_COUNT,
                    .cells = 1,
                    .visibleRows = SET_VALUE_COUNT,
                    .choices = DOZEN_VALUE_CHOICES,
                    .paint = paintSetValue};

std::string defaultName() {
    return dozenSetName(programFlags.hasDescription != 0 ? setupTitle() : "Untitled");
}

DozenSet& shownSet() {
    return current >= 0 && current < static_cast<int>(sets.size()) ? sets[current] : freshSet;
}

// The ideal point weight to the whole grain, as Calculate shows it.
double setupPoint() {
    computeBalance();
    const double ideal = balanceResults.idealPointWeight;
    return std::isfinite(ideal) ? std::nearbyint(ideal) : NONE;
}

DozenView currentView() {
    return makeDozenView(shownSet(), arrowSetup, bow, setupPoint());
}

// The table's rows follow the set's count of arrows; the marker and the
// first row shown stay inside them.
void fitTable(const DozenView& view) {
    tableFields.rows = std::max(view.figures.rowCount, 1);
    tableFields.marked = std::clamp(tableFields.marked, 1, fieldCount(tableFields));
    tableFields.topRow = std::clamp(tableFields.topRow, 0, std::max(tableFields.rows - TABLE_ROWS, 0));
    if (!fieldShown(tableFields, tableFields.marked)) {
        const int row = fieldRow(tableFields, tableFields.marked);
        tableFields.topRow = std::clamp(row - TABLE_ROWS + 1, 0, row);
    }
}

void startTable() {
    tableFields.marked = 1;
    tableFields.topRow = 0;
}

// A text right-aligned in a column of the arrows' table, on a shown row.
void drawTableText(int row, int column, const std::string& text, int colour) {
    const TextColumn& c = DOZEN_TABLE_COLUMNS[column];
    const int length = static_cast<int>(std::min(text.size(), static_cast<size_t>(c.width)));
    writeText(TABLE_X + CHAR * (c.from + c.width - length), TABLE_TOP + TABLE_STEP * (row - tableFields.topRow), colour,
              LEFT_TEXT, text.substr(0, static_cast<size_t>(length)));
}

// A typed cell of the table: its text on a red bar when marked (a bad
// value then in yellow, else in red), the set-up's point in dark grey.
void paintTableCell(const DozenView& view, int field, bool marked) {
    const int row = fieldRow(tableFields, field), cell = fieldCell(tableFields, field);
    if (row >= view.figures.rowCount) return;
    const TextColumn& c = DOZEN_TABLE_COLUMNS[tableColumnOf(static_cast<DozenCell>(cell))];
    const int x = TABLE_X + CHAR * c.from, y = TABLE_TOP + TABLE_STEP * (row - tableFields.topRow);
    const int left = x - 2, right = x + CHAR * c.width + 1;
    setfillstyle(SOLID_FILL, marked ? COLOUR_RED : COLOUR_LIGHT_GREY);
    bar(left, y - 5, right, y + 4);
    const DozenArrow& a = view.figures.rows[row];
    int colour = a.setupPoint && cell == DOZEN_POINT ? COLOUR_DARK_GREY : COLOUR_WHITE;
    if (a.cells[cell].state == TYPED_BAD) colour = marked ? COLOUR_YELLOW : COLOUR_RED;
    drawTableText(row, tableColumnOf(static_cast<DozenCell>(cell)),
                  dozenCellText(view, row, tableColumnOf(static_cast<DozenCell>(cell))), colour);
    addFieldPlace(tableFields, field, left, y - 6, right, y + 5);
}

void paintTableField(int field, bool marked) {
    paintTableCell(currentView(), field, marked);
}

// What a set value shows: as typed, the test by its name.
std::string setValueText(const DozenSet& set, DozenSetValue which) {
    if (which == SET_NAME) return set.name;
    if (which == SET_TEST) return set.test == SPINE_AMO ? "AMO" : "ASTM";
    return *typedSetValue(set, which);
}

bool setValueGood(const DozenFigures& f, DozenSetValue which) {
    switch (which) {
        case SET_ARROWS:
            return f.arrowCount.state == TYPED_GOOD;
        case SET_TOLERANCE:
            return f.toleranceTyped.state != TYPED_BAD;
        case SET_SPREAD:
            return f.spread.state == TYPED_GOOD;
        case SET_DISTANCE:
            return f.distance.state == TYPED_GOOD;
        default:
            return true;
    }
}

// The set's values at the top, as the panel of V shows them in full.
void drawSetValues(const DozenView& view) {
    const DozenSet& set = view.set;
    const DozenFigures& f = view.figures;
    auto value = [&](int x, int y, DozenSetValue which) {
        writeText(x, y, setValueGood(f, which) ? COLOUR_WHITE : COLOUR_RED, LEFT_TEXT, setValueText(set, which));
    };
    auto rightValue = [&](int x, int y, DozenSetValue which) {
        const std::string text = setValueText(set, which);
        writeText(x + CHAR * (ENTRY_TEXT_MAX - static_cast<int>(text.size())), y,
                  setValueGood(f, which) ? COLOUR_WHITE : COLOUR_RED, LEFT_TEXT, text);
    };
    writeText(24, 32, COLOUR_DARK, LEFT_TEXT, "Set");
    value(64, 32, SET_NAME);
    writeText(496, 32, COLOUR_DARK, LEFT_TEXT, "Arrows");
    rightValue(552, 32, SET_ARROWS);
    writeText(24, 44, COLOUR_DARK, LEFT_TEXT, "Spine test");
    value(112, 44, SET_TEST);
    writeText(184, 44, COLOUR_DARK_GREY, LEFT_TEXT, TEST_WORDS[set.test == SPINE_AMO ? 1 : 0]);
    writeText(24, 56, COLOUR_DARK, LEFT_TEXT, "Tolerance");
    rightValue(104, 56, SET_TOLERANCE);
    writeText(176, 56, COLOUR_DARK, LEFT_TEXT, "gr, or from");
    rightValue(280, 56, SET_SPREAD);
    writeText(352, 56, COLOUR_DARK, LEFT_TEXT, "in at");
    rightValue(408, 56, SET_DISTANCE);
    writeText(480, 56, COLOUR_DARK, LEFT_TEXT, "yd");
    addKeyPlace(PANEL_LEFT + 2, SET_AREA_TOP, PANEL_RIGHT - 2, SET_AREA_BOTTOM, 'V');
}

void drawTable(const DozenView& view) {
    for (int line = 0; line < 2; ++line)
        writeText(TABLE_X, TABLE_HEAD_Y + 10 * line, COLOUR_DARK, LEFT_TEXT, dozenTableHead(line, view.set.test));
    const DozenFigures& f = view.figures;
    for (int row = tableFields.topRow; row < std::min(f.rowCount, tableFields.topRow + TABLE_ROWS); ++row) {
        drawTableText(row, TABLE_NUMBER, dozenCellText(view, row, TABLE_NUMBER), COLOUR_DARK);
        for (int cell = 0; cell < DOZEN_CELL_COUNT; ++cell) {
            const int field = row * DOZEN_CELL_COUNT + cell + 1;
            paintTableCell(view, field, field == tableFields.marked);
        }
        for (int column = TABLE_TOTAL; column < TABLE_COLUMN_COUNT; ++column) {
            const int colour = column == TABLE_TOTAL && f.rows[row].outside ? COLOUR_RED : COLOUR_YELLOW;
            drawTableText(row, column, dozenCellText(view, row, column), colour);
        }
    }
    if (f.rowCount > TABLE_ROWS) {
        const int first = tableFields.topRow + 1, last = tableFields.topRow + TABLE_ROWS;
        writeText(TABLE_X, ROWS_NOTE_Y, COLOUR_DARK_GREY, LEFT_TEXT,
                  "Arrows " + std::to_string(first) + " to " + std::to_string(last) + " of " +
                      std::to_string(f.rowCount) + ": PgUp and PgDn show the others");
    }
}

void drawStats(const DozenView& view) {
    writeText(STATS_X, STATS_HEAD_Y, COLOUR_DARK, LEFT_TEXT, dozenStatsHead());
    const int figuresFrom = DOZEN_STAT_COLUMNS[STAT_COUNT].from;
    for (int c = 0; c < COLUMN_COUNT; ++c) {
        const int y = STATS_TOP + STATS_STEP * c;
        const std::string line = dozenStatsLine(view, static_cast<DozenColumn>(c));
        writeText(STATS_X, y, COLOUR_DARK, LEFT_TEXT, line.substr(0, figuresFrom));
        writeText(STATS_X + CHAR * figuresFrom, y, COLOUR_YELLOW, LEFT_TEXT, line.substr(figuresFrom));
        if (c == COLUMN_TOTAL && view.figures.spreadOver) {
            // The spread over the tolerance in red, over the same cells.
            const TextColumn& spread = DOZEN_STAT_COLUMNS[STAT_SPREAD];
            const int left = STATS_X + CHAR * spread.from;
            setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
            bar(left, y - 4, left + CHAR * spread.width - 1, y + 3);
            writeText(left, y, COLOUR_RED, LEFT_TEXT, line.substr(spread.from, spread.width));
        }
    }
    const std::vector<std::string> tolerance = dozenToleranceLines(view);
    for (size_t i = 0; i < tolerance.size(); ++i)
        writeText(STATS_X, TOLERANCE_Y + 10 * static_cast<int>(i), i == 0 ? COLOUR_YELLOW : COLOUR_DARK, LEFT_TEXT,
                  tolerance[i]);
}

void refreshSets();

void drawScreen() {
    refreshSets();
    const DozenView view = currentView();
    fitTable(view);
    drawPageFrame(STATUS, "Matching a dozen");
    drawSetValues(view);
    drawTable(view);
    drawStats(view);
    drawNotes(dozenNotes(view), NOTES_X, NOTES_TOP, NOTES_MAX);
    drawMenu(MENU, MENU_MASK, MENU_KEYS, sizeof MENU_KEYS / sizeof MENU_KEYS[0]);
}

// --- The file ---

// With no set shown yet, the set named as the set-up, else the first.
void showDefaultSet() {
    if (current >= static_cast<int>(sets.size())) current = -1;
    if (current < 0 && !sets.empty()) {
        current = 0;
        const std::string name = defaultName();
        for (size_t i = 0; i < sets.size(); ++i)
            if (sets[i].name == name) {
                current = static_cast<int>(i);
                break;
            }
    }
}

void readSets() {
    dozenFile = loadDozenFile(sets);
    freshSet = newDozenSet(defaultName());
    freshUntouched = true;
    showDefaultSet();
    setsRead = true;
}

// The file as it is now, where another program changed it since: its sets
// shown, the set shown found again by its place and name. One removed
// meanwhile stays shown, as a set not kept yet, so its next change keeps
// it again. A file damaged or unreadable now leaves what this run shows.
void refreshSets() {
    if (!setsRead) return;
    std::vector<DozenSet> read;
    const DozenFile now = loadDozenFile(read);
    if (now.state == dozenFile.state && now.text == dozenFile.text) return;
    if (now.state == DOZENS_DAMAGED || now.state == DOZENS_UNREADABLE) {
        dozenFile = now;
        return;
    }
    const DozenSet shown = shownSet();
    const bool kept = current >= 0;
    sets = std::move(read);
    dozenFile = now;
    if (!kept) {
        // Nothing was kept when the screen opened: the sets another made since
        // show as they would have then.
        if (freshUntouched) showDefaultSet();
        return;
    }
    current = findDozenSet(sets, current, shown.name);
    if (current < 0) {
        freshSet = shown;
        freshUntouched = false;
    }
}

// What DOZENS.DTA says, on the settings files' message line below the menu
// rather than over the heading: each line in turn, so the last stays shown.
void sayFile(const std::string& said) {
    size_t start = 0;
    while (start < said.size()) {
        size_t end = said.find('\n', start);
        if (end == std::string::npos) end = said.size();
        if (end > start) showSettingsMessage(said.substr(start, end - start));
        start = end + 1;
    }
}

// A change of the file (the set shown, as before, changed to as it is now;
// a set added or removed) made on DOZENS.DTA as it is now.
std::string keepChange(DozenChangeKind kind, const DozenSet& before, const DozenSet& after) {
    DozenChange change;
    change.kind = kind;
    change.index = current;
    change.before = before;
    change.after = after;
    int index = current;
    const std::string said = changeDozenFile(change, sets, index, dozenFile);
    current = index;
    return said;
}

// The set shown changed from before: kept, the screen drawn again.
void changed(const DozenSet& before) {
    const std::string said = keepChange(DOZEN_CHANGE_SET, before, shownSet());
    drawScreen();
    sayFile(said);
}

// --- Editing ---

std::string cellPrompt(const DozenView& view, int row, int cell) {
    const std::string n = std::to_string(view.figures.rows[row].number);
    switch (cell) {
        case DOZEN_SHAFT:
            return "Shaft weight of arrow " + n + ", gr";
        case DOZEN_POINT:
            return "Point weight of arrow " + n + ", gr";
        case DOZEN_SPINE:
            return std::string("Spine of arrow ") + n + ", in on the " + (view.set.test == SPINE_AMO ? "AMO" : "ASTM") +
                   " test";
        default:
            return "Balance of arrow " + n + ", in from the shaft's front";
    }
}

// The marked cell typed; Enter takes it and moves down the column, as a
// spreadsheet takes a column typed.
void editCell() {
    const DozenView view = currentView();
    const int row = fieldRow(tableFields, tableFields.marked), cell = fieldCell(tableFields, tableFields.marked);
    std::string typed;
    if (!enterPageNumber(ENTRY_AREA_TOP, MENU_Y - 8, ENTRY_PROMPT_Y, cellPrompt(view, row, cell), typed)) {
        drawScreen();
        return;
    }
    const DozenSet before = shownSet();
    shownSet().rows[view.figures.rows[row].position].cells[cell] = typed;
    if (row + 1 < tableFields.rows) {
        // Moved unpainted: the whole screen is drawn next.
        FieldList moved = tableFields;
        moved.paint = nullptr;
        stepFieldMarker(moved, STEP_NEXT_ROW);
        tableFields.marked = moved.marked;
        tableFields.topRow = moved.topRow;
    }
    changed(before);
}

// Del: the marked cell empty again.
void clearCell() {
    const DozenView view = currentView();
    const int row = fieldRow(tableFields, tableFields.marked), cell = fieldCell(tableFields, tableFields.marked);
    std::string& text = shownSet().rows[view.figures.rows[row].position].cells[cell];
    if (text.empty()) return;
    const DozenSet before = shownSet();
    text.clear();
    changed(before);
}

// --- The set's values ---

int valueY(int row) {
    return VALUES_ROW_TOP + VALUES_ROW_STEP * (row - 1);
}

void paintSetValue(int row, bool marked) {
    paintLabelBar(setValues, VALUE_BAR, row, valueY(row), SET_VALUES[row - 1].label, marked);
}

constexpr char VALUES_MENU[] = "Edit     Esc Back";
constexpr char VALUES_MASK[] = "E        Esc     ";
constexpr MenuKey VALUES_KEYS[] = {{0, 4, 'E'}, {9, 8, KEY_ESC}};

// The dozen screen with the panel of the set's values over it.
void drawSetValuesPanel() {
    drawScreen();
    drawStatusBar("Up & Down arrow keys     Esc to abort...");
    drawPanel(VALUES_LEFT, VALUES_TOP, VALUES_RIGHT, VALUES_BOTTOM, RAISED_WINDOW, "LTBR");
    writeText(CENTRE_X, VALUES_TOP + 12, COLOUR_YELLOW, CENTER_TEXT, "The set's values");
    const DozenView view = currentView();
    for (int row = 1; row <= SET_VALUE_COUNT; ++row) {
        const int y = valueY(row);
        const DozenSetValue which = valueOfRow(row);
        paintSetValue(row, row == setValues.marked);
        writeText(VALUE_X, y, setValueGood(view.figures, which) ? COLOUR_WHITE : COLOUR_RED, LEFT_TEXT,
                  setValueText(view.set, which));
        if (which != SET_NAME) writeText(VALUE_HINT_X, y, COLOUR_DARK_GREY, LEFT_TEXT, SET_VALUES[row - 1].hint);
    }
    drawMenu(VALUES_MENU, VALUES_MASK, VALUES_KEYS, 2, VALUES_MENU_Y);
}

// The marked value typed (the test changed); true when the set changed.
bool editSetValue() {
    const int row = setValues.marked;
    const DozenSetValue which = valueOfRow(row);
    DozenSet& set = shownSet();
    if (which == SET_TEST) {
        set.test = set.test == SPINE_AMO ? SPINE_ASTM : SPINE_AMO;
        return true;
    }
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    bar(VALUES_LEFT + 2, VALUES_ENTRY_Y - 12, VALUES_RIGHT - 2, VALUES_MENU_Y - 8);
    drawEntryPrompt(VALUES_ENTRY_Y, SET_VALUES[row - 1].prompt, which == SET_NAME ? DESCRIPTION_BOX : NUMBER_BOX);
    if (which == SET_NAME) {
        programFlags.descriptionAborted = 0;
        enterDescription();
        const bool typed = programFlags.descriptionAborted == 0;
        programFlags.descriptionAborted = 0;
        if (typed) set.name = dozenSetName(descriptionText);
        return typed;
    }
    std::string typed;
    if (!typeNumber(typed)) return false;
    *typedSetValue(set, which) = typed;
    return true;
}

void runSetValues() {
    setValues.marked = 1;
    drawSetValuesPanel();
    for (;;) {
        int choice = 0;
        const uint16_t key = readKeyOrChoice(setValues.choices, &choice);
        if (key == KEY_ESC) break;
        const FieldAction action = fieldListKey(setValues, key, choice);
        if (action == FIELD_EDIT) {
            const DozenSet before = shownSet();
            const std::string said = editSetValue() ? keepChange(DOZEN_CHANGE_SET, before, shownSet()) : "";
            drawSetValuesPanel();
            sayFile(said);
        } else if (action == FIELD_NOT_MINE && key == KEY_DEL) {
            // Del: the marked value empty again (the name and the test stay).
            const DozenSet before = shownSet();
            std::string* typed = typedSetValue(shownSet(), valueOfRow(setValues.marked));
            if (typed == nullptr || typed->empty()) continue;
            typed->clear();
            const std::string said = keepChange(DOZEN_CHANGE_SET, before, shownSet());
            drawSetValuesPanel();
            sayFile(said);
        }
    }
    drawScreen();
}

// --- The commands' panels ---

void drawCommandPanel(int top, int bottom, const char* heading) {
    drawStatusBar("Esc to abort...");
    drawPanel(40, top, 599, bottom, RAISED_WINDOW, "LTBR");
    writeText(CENTRE_X, top + 12, COLOUR_YELLOW, CENTER_TEXT, heading);
}

void sayAndWait(const char* heading, const std::vector<std::string>& lines) {
    drawCommandPanel(150, 250, heading);
    int y = 182;
    for (const std::string& line : lines) {
        writeText(CENTRE_X, y, COLOUR_DARK, CENTER_TEXT, line);
        y += 10;
    }
    setcolor(COLOUR_RED);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    textCursor.x = CENTRE_X;
    textCursor.y = 232;
    drawKeyTextLine(textCursor, "press any key to continue", KEY_SPACE);
    readKey();
}

// A question in red at (x, y) whose Y and N are places that press them.
void askYesNo(int x, int y, int justify, const char* question) {
    setcolor(COLOUR_RED);
    settextjustify(justify, CENTER_TEXT);
    outtextxy(x, y, question);
    const int length = static_cast<int>(std::char_traits<char>::length(question));
    addTextKeyPlace(x, y, question, length - 4, 1, 'Y', "Yes");
    addTextKeyPlace(x, y, question, length - 2, 1, 'N', "No");
}

void runPairing() {
    const DozenView view = currentView();
    const Pairing pairing = pairDozen(view.figures);
    if (pairing.count == 0) {
        sayAndWait("Match", {"No pairing: it needs two arrows with", "a shaft and a point weight typed."});
        drawScreen();
        return;
    }
    const int top = 24, bottom = 76 + 10 * pairing.count + 40;
    drawCommandPanel(top, bottom, "Match: the lightest points on the heaviest shafts");
    int y = top + 30;
    for (int k = 0; k < pairing.count; ++k, y += 10)
        writeText(64, y, COLOUR_DARK, LEFT_TEXT, pairingLine(view, pairing, k));
    y += 6;
    writeText(64, y, COLOUR_DARK, LEFT_TEXT, pairingTotalsLine(pairing, false));
    writeText(64, y + 10, COLOUR_YELLOW, LEFT_TEXT, pairingTotalsLine(pairing, true));
    askYesNo(64, y + 26, LEFT_TEXT, "Take this pairing? (Y/N)");
    if (readKeyAmong("\x1bYN") == 'Y') {
        const DozenSet before = shownSet();
        applyPairing(shownSet(), view.figures, pairing);
        changed(before);
    } else {
        drawScreen();
    }
}

void runSort() {
    drawCommandPanel(150, 262, "Sort the rows by");
    const char* const lines[] = {"N  number", "T  total weight", "S  spine", "F  F.O.C.", "ESC to abort"};
    const char* const labels[] = {"N", "T", "S", "F", "ESC"};
    drawKeyHints(248, 184, lines, labels, 5);
    const uint16_t key = readKeyAmong("\x1bNTSF");
    if (key == KEY_ESC) {
        drawScreen();
        return;
    }
    const DozenSort sort = key == 'N' ? SORT_NUMBER : key == 'T' ? SORT_TOTAL : key == 'S' ? SORT_SPINE : SORT_FOC;
    const DozenSet before = shownSet();
    sortDozen(shownSet(), currentView().figures, sort);
    changed(before);
}

void newSet() {
    const DozenSet added = newDozenSet(defaultName());
    const std::string said = keepChange(DOZEN_ADD_SET, added, added);
    startTable();
    drawScreen();
    sayFile(said);
}

// The sets by number, twenty a page, with a marker; Enter opens the marked.
void openSet() {
    if (sets.empty()) {
        sayAndWait("Open set", {"No sets are kept yet."});
        drawScreen();
        return;
    }
    constexpr int LIST_ROWS = 20, LIST_TOP = 54, LIST_STEP = 16;
    const int count = static_cast<int>(sets.size());
    int marked = std::max(current, 0);
    for (;;) {
        const int first = marked / LIST_ROWS * LIST_ROWS;
        drawCommandPanel(24, 400, "Open set");
        drawStatusBar("Up & Down arrow keys     PgUp     PgDn     Esc to abort...");
        for (int i = first; i < std::min(first + LIST_ROWS, count); ++i) {
            const int y = LIST_TOP + LIST_STEP * (i - first);
            setfillstyle(SOLID_FILL, i == marked ? COLOUR_RED : COLOUR_LIGHT_GREY);
            bar(60, y - 6, 579, y + 5);
            writeText(64, y, COLOUR_DARK, LEFT_TEXT, std::to_string(i + 1) + "  " + sets[i].name);
            addChoicePlace(DOZEN_SET_CHOICES, i + 1, 60, y - 7, 579, y + 6);
        }
        writeText(CENTRE_X, 384, COLOUR_DARK, CENTER_TEXT,
                  "Set " + std::to_string(marked + 1) + " of " + std::to_string(count) + ": Enter opens it");
        int choice = 0;
        const uint16_t key = readKeyOrChoice(DOZEN_SET_CHOICES, &choice);
        if (key == KEY_ESC) break;
        if (key == KEY_ENTER || key == 'E' || key == 'e') {
            current = marked;
            startTable();
            break;
        }
        if (key == KEY_CHOICE) marked = choice - 1;
        if (key == KEY_UP) marked = std::max(marked - 1, 0);
        if (key == KEY_DOWN) marked = std::min(marked + 1, count - 1);
        if (key == KEY_PGUP) marked = std::max(marked - LIST_ROWS, 0);
        if (key == KEY_PGDN) marked = std::min(marked + LIST_ROWS, count - 1);
    }
    drawScreen();
}

void deleteSet() {
    drawCommandPanel(150, 250, "Delete set");
    writeText(CENTRE_X, 182, COLOUR_DARK, CENTER_TEXT, shownSet().name);
    askYesNo(CENTRE_X, 212, CENTER_TEXT, "Delete this set? (Y/N)");
    if (readKeyAmong("\x1bYN") != 'Y') {
        drawScreen();
        return;
    }
    startTable();
    freshSet = newDozenSet(defaultName());
    freshUntouched = true;
    if (current < 0) {
        // Never kept: only its values go.
        drawScreen();
        return;
    }
    const DozenSet removed = shownSet();
    const std::string said = keepChange(DOZEN_REMOVE_SET, removed, removed);
    drawScreen();
    sayFile(said);
}

void printSet() {
    printTextReport(dozenPrintout, "dozen");
    drawScreen();
}

// The screen's own keys, a letter in either case, and what they run.
struct ScreenKey {
    uint16_t key;
    void (*run)();
};
constexpr ScreenKey SCREEN_KEYS[] = {
    {KEY_DEL, clearCell}, {'M', runPairing}, {'S', runSort}, {'P', printSet},
    {'V', runSetValues},  {'N', newSet},     {'O', openSet}, {'D', deleteSet},
};

void runScreenKey(uint16_t key) {
    const uint16_t folded = key >= 'a' && key <= 'z' ? static_cast<uint16_t>(key - 'a' + 'A') : key;
    for (const ScreenKey& k : SCREEN_KEYS)
        if (k.key == folded) k.run();
}

}  // namespace

void drawDozenScreen() {
    if (!setsRead) {
        readSets();
        loadBowConfig(bow);
    }
    drawScreen();
}

std::string dozenPrintout() {
    return dozenReport(currentView(), setupTitle());
}

void runDozenScreen() {
    readSets();
    loadBowConfig(bow);
    startTable();
    drawScreen();
    sayFile(dozenLoadMessage(dozenFile));
    for (;;) {
        int choice = 0;
        const uint16_t key = readKeyOrChoice(tableFields.choices, &choice);
        if (key == KEY_ESC) break;
        const FieldAction action = fieldListKey(tableFields, key, choice);
        if (action == FIELD_EDIT) {
            editCell();
        } else if (action == FIELD_PAGED) {
            drawScreen();
        } else if (action == FIELD_NOT_MINE) {
            runScreenKey(key);
        }
    }
    drawMainScreen();
}
