// The dozen screen: the set's own values on three rows at the top, the
// arrows' table below them (twelve rows a page), the columns' figures, the
// tolerance and the notes. The rows and cells are a grid edited as the
// program's fields are; every change is written to DOZENS.DTA at once.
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
#include "platform/screen/console.h"
#include "platform/screen/graphics.h"
#include "printout/text_printout.h"
#include "screens/dozen/dozen_text.h"
#include "screens/main/main_screen.h"
#include "settings/bow_config.h"
#include "state/state.h"
#include "ui/click_map.h"
#include "ui/description_entry.h"
#include "ui/key_reader.h"
#include "ui/number_entry.h"
#include "ui/screen_kit.h"

namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

// The grid's cells are choices of this list on the click map, the sets of
// the Open panel of the other.
constexpr int DOZEN_CELL_CHOICES = 4;
constexpr int DOZEN_SET_CHOICES = 5;

// One raised window over the drawing area.
constexpr int PANEL_LEFT = 8, PANEL_TOP = 4, PANEL_RIGHT = 629, PANEL_BOTTOM = 446;
constexpr int CENTRE_X = 319;
constexpr int HEADING_Y = 16;
constexpr int CHAR = 8;
// The set's rows.
constexpr int SET_ROW_Y[3] = {32, 44, 56};
// The arrows' table, twelve rows a page.
constexpr int TABLE_X = 16, TABLE_HEAD_Y = 72, TABLE_TOP = 96, TABLE_STEP = 11, PAGE_ROWS = 12;
constexpr int PAGE_NOTE_Y = 230;
// The columns' figures, the tolerance, the notes.
constexpr int STATS_X = 16, STATS_HEAD_Y = 244, STATS_TOP = 254, STATS_STEP = 10;
constexpr int TOLERANCE_Y = 318, NOTES_X = 16, NOTES_TOP = 342, NOTES_STEP = 10, NOTES_MAX = 8;
// The entry over the notes.
constexpr int ENTRY_AREA_TOP = 338, ENTRY_PROMPT_Y = 356;
constexpr int MENU_Y = 432;

constexpr char STATUS[] = "Arrow keys     Tab     PgUp     PgDn     Esc to abort...";
constexpr char MENU[] = "Edit   Match   Sort   Print   New set   Open set   Delete set   Esc";
constexpr char MENU_MASK[] = "E      M       S      P       N         O          D            Esc";
static_assert(sizeof MENU == sizeof MENU_MASK, "overlay must match the menu text");
struct MenuKey {
    int from, count;
    uint16_t key;
};
constexpr MenuKey MENU_KEYS[] = {{0, 4, 'E'},  {7, 5, 'M'},  {15, 4, 'S'},  {22, 5, 'P'},
                                 {30, 7, 'N'}, {40, 8, 'O'}, {51, 10, 'D'}, {64, 3, KEY_ESC}};

// The grid: rows 0..2 the set's own values, then the arrows shown.
constexpr int SET_ROWS = 3;
enum SetCell { CELL_NAME, CELL_ARROWS, CELL_TEST, CELL_TOLERANCE, CELL_SPREAD, CELL_DISTANCE };
// A cell of the grid: where it is drawn and what it holds.
struct CellPlace {
    int x, y, width;  // its characters from x, centred on y
    bool rightAligned;
};
struct SetCellInfo {
    int row, index;  // grid row and cell in it
    CellPlace place;
    const char* prompt;
};
constexpr SetCellInfo SET_CELLS[] = {
    {0, 0, {64, 32, 48, false}, "Name of the set"},
    {0, 1, {552, 32, 8, true}, "Arrows in the set, 1 to 24"},
    {1, 0, {112, 44, 4, false}, ""},
    {2, 0, {104, 56, 8, true}, "Tolerance, gr (nothing typed: worked out)"},
    {2, 1, {280, 56, 8, true}, "Spread allowed, in"},
    {2, 2, {408, 56, 8, true}, "Distance, yd"},
};
// The labels of the set's rows.
struct Label {
    int x, y;
    const char* text;
};
constexpr Label SET_LABELS[] = {
    {24, 32, "Set"},          {496, 32, "Arrows"}, {24, 44, "Spine test"}, {24, 56, "Tolerance"},
    {176, 56, "gr, or from"}, {352, 56, "in at"},  {480, 56, "yd"},
};
const char* const TEST_WORDS[2] = {"1.94 lb at the middle of a 28 in span", "2 lb at the middle of a 26 in span"};

// Kept for the run: the sets as DOZENS.DTA gave them, the set shown (-1:
// a fresh set not yet kept), the marker and the page.
std::vector<DozenSet> sets;
DozenFile dozenFile;
DozenSet freshSet;
int current = -1;
bool setsRead = false;
BowSetup bow;
int markedRow = SET_ROWS, markedCell = 0;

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

int rowCount(const DozenView& view) {
    return SET_ROWS + view.figures.rowCount;
}

int cellsInRow(int row) {
    if (row == 0) return 2;
    if (row == 1) return 1;
    if (row == 2) return 3;
    return DOZEN_CELL_COUNT;
}

// The page the marker's row is on (0 or 1); the set's rows are on both.
int page = 0;
void followMarker() {
    if (markedRow >= SET_ROWS) page = (markedRow - SET_ROWS) / PAGE_ROWS;
}

int arrowRowY(int arrow) {
    return TABLE_TOP + TABLE_STEP * (arrow % PAGE_ROWS);
}

bool onPage(int arrow) {
    return arrow / PAGE_ROWS == page;
}

CellPlace cellPlace(int row, int cell) {
    if (row < SET_ROWS) {
        for (const SetCellInfo& info : SET_CELLS)
            if (info.row == row && info.index == cell) return info.place;
    }
    const TextColumn& column = DOZEN_TABLE_COLUMNS[tableColumnOf(static_cast<DozenCell>(cell))];
    return {TABLE_X + CHAR * column.from, arrowRowY(row - SET_ROWS), column.width, true};
}

const SetCellInfo& setCellInfo(int row, int cell) {
    for (const SetCellInfo& info : SET_CELLS)
        if (info.row == row && info.index == cell) return info;
    return SET_CELLS[0];
}

SetCell setCellOf(int row, int cell) {
    return static_cast<SetCell>(&setCellInfo(row, cell) - SET_CELLS);
}

// The text a set cell holds, and whether it is good.
const std::string* setCellText(const DozenSet& set, SetCell cell) {
    switch (cell) {
        case CELL_ARROWS:
            return &set.arrows;
        case CELL_TOLERANCE:
            return &set.tolerance;
        case CELL_SPREAD:
            return &set.spread;
        case CELL_DISTANCE:
            return &set.distance;
        default:
            return &set.name;
    }
}

std::string* setCellText(DozenSet& set, SetCell cell) {
    return const_cast<std::string*>(setCellText(static_cast<const DozenSet&>(set), cell));
}

bool setCellGood(const DozenView& view, SetCell cell) {
    const DozenFigures& f = view.figures;
    switch (cell) {
        case CELL_ARROWS:
            return f.arrowCount.state == TYPED_GOOD;
        case CELL_TOLERANCE:
            return f.toleranceTyped.state != TYPED_BAD;
        case CELL_SPREAD:
            return f.spread.state == TYPED_GOOD;
        case CELL_DISTANCE:
            return f.distance.state == TYPED_GOOD;
        default:
            return true;
    }
}

void writeText(int x, int y, int colour, int justify, const std::string& text) {
    setcolor(colour);
    settextjustify(justify, CENTER_TEXT);
    outtextxy(x, y, text.c_str());
}

int choiceOf(int row, int cell) {
    return (row + 1) * 8 + cell;
}

// A cell with its text: on a red bar when marked (a bad value then in
// yellow), a choice on the click map.
void paintCell(const DozenView& view, int row, int cell, bool marked) {
    const CellPlace place = cellPlace(row, cell);
    const int left = place.x - 2, right = place.x + CHAR * place.width + 1;
    setfillstyle(SOLID_FILL, marked ? COLOUR_RED : COLOUR_LIGHT_GREY);
    bar(left, place.y - 5, right, place.y + 4);
    std::string text;
    int colour = COLOUR_WHITE;
    bool good = true;
    if (row < SET_ROWS) {
        const SetCell which = setCellOf(row, cell);
        text = which == CELL_TEST ? (view.set.test == SPINE_AMO ? "AMO" : "ASTM") : *setCellText(view.set, which);
        good = setCellGood(view, which);
    } else {
        const int arrow = row - SET_ROWS;
        const DozenCell typed = static_cast<DozenCell>(cell);
        text = dozenCellText(view, arrow, tableColumnOf(typed));
        const DozenArrow& a = view.figures.rows[arrow];
        good = a.cells[typed].state != TYPED_BAD;
        if (typed == DOZEN_POINT && a.setupPoint) colour = COLOUR_DARK_GREY;
    }
    if (!good) colour = marked ? COLOUR_YELLOW : COLOUR_RED;
    const int textLength = static_cast<int>(std::min(text.size(), static_cast<size_t>(place.width)));
    const int x = place.rightAligned ? place.x + CHAR * (place.width - textLength) : place.x;
    writeText(x, place.y, colour, LEFT_TEXT, text.substr(0, static_cast<size_t>(textLength)));
    addChoicePlace(DOZEN_CELL_CHOICES, choiceOf(row, cell), left, place.y - 6, right, place.y + 5);
}

void drawMenu() {
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(COLOUR_DARK);
    outtextxy(CENTRE_X, MENU_Y, MENU);
    setcolor(COLOUR_RED);
    outtextxy(CENTRE_X, MENU_Y, MENU_MASK);
    for (const MenuKey& k : MENU_KEYS) addTextKeyPlace(CENTRE_X, MENU_Y, MENU, k.from, k.count, k.key);
}

void drawSetRows(const DozenView& view) {
    for (const Label& label : SET_LABELS) writeText(label.x, label.y, COLOUR_DARK, LEFT_TEXT, label.text);
    writeText(184, SET_ROW_Y[1], COLOUR_DARK_GREY, LEFT_TEXT, TEST_WORDS[view.set.test == SPINE_AMO ? 1 : 0]);
    for (const SetCellInfo& info : SET_CELLS)
        paintCell(view, info.row, info.index, info.row == markedRow && info.index == markedCell);
}

// A figure column's text of one arrow at its place in the table.
void drawTableText(int arrow, int column, const std::string& text, int colour) {
    const TextColumn& c = DOZEN_TABLE_COLUMNS[column];
    const int length = static_cast<int>(std::min(text.size(), static_cast<size_t>(c.width)));
    writeText(TABLE_X + CHAR * (c.from + c.width - length), arrowRowY(arrow), colour, LEFT_TEXT,
              text.substr(0, static_cast<size_t>(length)));
}

void drawTable(const DozenView& view) {
    for (int line = 0; line < 2; ++line)
        writeText(TABLE_X, TABLE_HEAD_Y + 10 * line, COLOUR_DARK, LEFT_TEXT, dozenTableHead(line, view.set.test));
    const DozenFigures& f = view.figures;
    for (int arrow = 0; arrow < f.rowCount; ++arrow) {
        if (!onPage(arrow)) continue;
        drawTableText(arrow, TABLE_NUMBER, dozenCellText(view, arrow, TABLE_NUMBER), COLOUR_DARK);
        for (int cell = 0; cell < DOZEN_CELL_COUNT; ++cell)
            paintCell(view, SET_ROWS + arrow, cell, SET_ROWS + arrow == markedRow && cell == markedCell);
        for (int column = TABLE_TOTAL; column < TABLE_COLUMN_COUNT; ++column) {
            const int colour = column == TABLE_TOTAL && f.rows[arrow].outside ? COLOUR_RED : COLOUR_YELLOW;
            drawTableText(arrow, column, dozenCellText(view, arrow, column), colour);
        }
    }
    if (f.rowCount > PAGE_ROWS) {
        const std::string note = page == 0 ? "Arrows 1 to 12 of " + std::to_string(f.rowCount) + ": PgDn shows the rest"
                                           : "Arrows 13 to " + std::to_string(f.rowCount) + ": PgUp shows 1 to 12";
        writeText(TABLE_X, PAGE_NOTE_Y, COLOUR_DARK_GREY, LEFT_TEXT, note);
    }
}

void drawStats(const DozenView& view) {
    writeText(STATS_X, STATS_HEAD_Y, COLOUR_DARK, LEFT_TEXT, dozenStatsHead());
    for (int c = 0; c < COLUMN_COUNT; ++c) {
        const int y = STATS_TOP + STATS_STEP * c;
        const std::string line = dozenStatsLine(view, static_cast<DozenColumn>(c));
        writeText(STATS_X, y, COLOUR_DARK, LEFT_TEXT, line.substr(0, DOZEN_STAT_COLUMNS[STAT_COUNT].from));
        writeText(STATS_X + CHAR * DOZEN_STAT_COLUMNS[STAT_COUNT].from, y, COLOUR_YELLOW, LEFT_TEXT,
                  line.substr(DOZEN_STAT_COLUMNS[STAT_COUNT].from));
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

void drawNotes(const DozenView& view) {
    int y = NOTES_TOP, shown = 0;
    for (const std::string& note : dozenNotes(view)) {
        if (shown++ == NOTES_MAX) break;
        writeText(NOTES_X, y, COLOUR_RED, LEFT_TEXT, note);
        y += NOTES_STEP;
    }
}

void drawScreen() {
    const DozenView view = currentView();
    setviewport(0, 0, screenMaxX, screenMaxY, 1);
    drawWindowFrame("FLETCHWISE PLUS");
    setbkcolor(COLOUR_BACKGROUND_BLUE);
    setpalette(COLOUR_DARK, 0);
    setlinestyle(SOLID_LINE, 0, 1);
    drawStatusBar(STATUS);
    drawPanel(PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM, RAISED_WINDOW, "LTBR");
    writeText(CENTRE_X, HEADING_Y, COLOUR_YELLOW, CENTER_TEXT, "Matching a dozen");
    drawSetRows(view);
    drawTable(view);
    drawStats(view);
    drawNotes(view);
    drawMenu();
}

// --- The file ---

void readSets() {
    dozenFile = loadDozenFile(sets);
    freshSet = newDozenSet(defaultName());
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
    setsRead = true;
}

// After a change: the screen again, then the file (its words over the screen).
void changed() {
    if (current < 0) {
        sets.push_back(freshSet);
        current = static_cast<int>(sets.size()) - 1;
    }
    drawScreen();
    const std::string said = saveDozenFile(sets, dozenFile);
    if (!said.empty()) consoleWrite(said.c_str());
}

// --- The marker ---

void moveMarker(int row, int cell) {
    const DozenView view = currentView();
    row = std::clamp(row, 0, rowCount(view) - 1);
    cell = std::clamp(cell, 0, cellsInRow(row) - 1);
    if (row == markedRow && cell == markedCell) return;
    const int oldRow = markedRow, oldCell = markedCell, oldPage = page;
    markedRow = row;
    markedCell = cell;
    followMarker();
    if (page != oldPage) {
        drawScreen();
        return;
    }
    paintCell(view, oldRow, oldCell, false);
    paintCell(view, row, cell, true);
}

// Tab and Right: the next cell, on to the next row's first.
void nextCell() {
    if (markedCell + 1 < cellsInRow(markedRow))
        moveMarker(markedRow, markedCell + 1);
    else if (markedRow + 1 < rowCount(currentView()))
        moveMarker(markedRow + 1, 0);
}

void previousCell() {
    if (markedCell > 0)
        moveMarker(markedRow, markedCell - 1);
    else if (markedRow > 0)
        moveMarker(markedRow - 1, cellsInRow(markedRow - 1) - 1);
}

void turnPage(int step) {
    const DozenView view = currentView();
    const int pages = (view.figures.rowCount + PAGE_ROWS - 1) / PAGE_ROWS;
    const int next = page + step;
    if (next < 0 || next >= pages) return;
    if (markedRow >= SET_ROWS) markedRow = std::min(markedRow + step * PAGE_ROWS, rowCount(view) - 1);
    page = next;
    drawScreen();
}

// --- Editing ---

// The prompt and the entry box over the notes; the cursor set for the entry.
void drawEntry(const std::string& prompt, bool description) {
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    bar(PANEL_LEFT + 2, ENTRY_AREA_TOP, PANEL_RIGHT - 2, MENU_Y - 8);
    drawStatusBar("Esc to abort...");
    textCursor.x = CENTRE_X + 1;
    textCursor.y = ENTRY_PROMPT_Y;
    drawCentredLines(COLOUR_YELLOW, {"Enter", prompt.c_str()});
    if (description) {
        drawPanel(120, textCursor.y + 2, 520, textCursor.y + 14, ENTRY_BOX_1, "LTBR");
        textCursor.x = 131;
    } else {
        drawPanel(273, textCursor.y, 367, textCursor.y + 16, ENTRY_BOX_2, "BRLT");
        textCursor.x = 290;
    }
    setcolor(COLOUR_WHITE);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
}

std::string arrowPrompt(const DozenView& view, int arrow, int cell) {
    const std::string n = std::to_string(view.figures.rows[arrow].number);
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

void editMarked() {
    const DozenView view = currentView();
    DozenSet& set = shownSet();
    if (markedRow < SET_ROWS) {
        const SetCell which = setCellOf(markedRow, markedCell);
        if (which == CELL_TEST) {
            set.test = set.test == SPINE_AMO ? SPINE_ASTM : SPINE_AMO;
            changed();
            return;
        }
        if (which == CELL_NAME) {
            drawEntry(setCellInfo(markedRow, markedCell).prompt, true);
            programFlags.descriptionAborted = 0;
            enterDescription();
            const bool typed = programFlags.descriptionAborted == 0;
            programFlags.descriptionAborted = 0;
            if (typed) {
                set.name = dozenSetName(descriptionText);
                changed();
            } else {
                drawScreen();
            }
            return;
        }
        drawEntry(setCellInfo(markedRow, markedCell).prompt, false);
    } else {
        drawEntry(arrowPrompt(view, markedRow - SET_ROWS, markedCell), false);
    }
    entryText[0] = '\0';
    enterNumber();
    const std::string typed = entryText;
    entryText[0] = '\0';
    if (entryStatus != ENTRY_CONFIRMED) {
        drawScreen();
        return;
    }
    entryStatus = 0;
    if (markedRow < SET_ROWS) {
        *setCellText(set, setCellOf(markedRow, markedCell)) = typed;
    } else {
        set.rows[view.figures.rows[markedRow - SET_ROWS].position].cells[markedCell] = typed;
        // Down the column, as a spreadsheet takes a column typed.
        if (markedRow + 1 < rowCount(currentView())) ++markedRow;
    }
    // The count may have taken the marked row away.
    markedRow = std::min(markedRow, rowCount(currentView()) - 1);
    followMarker();
    changed();
}

// Del: the marked value empty again (the name and the test stay).
void clearMarked() {
    DozenSet& set = shownSet();
    if (markedRow < SET_ROWS) {
        const SetCell which = setCellOf(markedRow, markedCell);
        if (which == CELL_NAME || which == CELL_TEST) return;
        std::string& text = *setCellText(set, which);
        if (text.empty()) return;
        text.clear();
    } else {
        std::string& text = set.rows[currentView().figures.rows[markedRow - SET_ROWS].position].cells[markedCell];
        if (text.empty()) return;
        text.clear();
    }
    markedRow = std::min(markedRow, rowCount(currentView()) - 1);
    followMarker();
    changed();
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
    setcolor(COLOUR_RED);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    outtextxy(64, y + 26, "Take this pairing? (Y/N)");
    addTextKeyPlace(64, y + 26, "Take this pairing? (Y/N)", 19, 1, 'Y');
    addTextKeyPlace(64, y + 26, "Take this pairing? (Y/N)", 21, 1, 'N');
    const uint16_t key = readKeyAmong("\x1bYN");
    if (key == 'Y') {
        applyPairing(shownSet(), view.figures, pairing);
        changed();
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
    sortDozen(shownSet(), currentView().figures, sort);
    changed();
}

void newSet() {
    sets.push_back(newDozenSet(defaultName()));
    current = static_cast<int>(sets.size()) - 1;
    markedRow = SET_ROWS;
    markedCell = 0;
    page = 0;
    changed();
}

// The sets by number, twenty a page, with a marker; Enter opens the marked.
void openSet() {
    if (sets.empty()) {
        sayAndWait("Open set", {"No sets are kept yet."});
        drawScreen();
        return;
    }
    constexpr int LIST_ROWS = 20, LIST_TOP = 54, LIST_STEP = 16;
    int marked = std::max(current, 0);
    for (;;) {
        const int first = marked / LIST_ROWS * LIST_ROWS;
        drawCommandPanel(24, 400, "Open set");
        drawStatusBar("Up & Down arrow keys     PgUp     PgDn     Esc to abort...");
        const int count = static_cast<int>(sets.size());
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
            markedRow = SET_ROWS;
            markedCell = 0;
            page = 0;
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
    const std::string name = shownSet().name;
    drawCommandPanel(150, 250, "Delete set");
    writeText(CENTRE_X, 182, COLOUR_DARK, CENTER_TEXT, name);
    const char* question = "Delete this set? (Y/N)";
    setcolor(COLOUR_RED);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(CENTRE_X, 212, question);
    addTextKeyPlace(CENTRE_X, 212, question, 18, 1, 'Y');
    addTextKeyPlace(CENTRE_X, 212, question, 20, 1, 'N');
    if (readKeyAmong("\x1bYN") != 'Y') {
        drawScreen();
        return;
    }
    markedRow = SET_ROWS;
    markedCell = 0;
    page = 0;
    if (current < 0) {
        // Never kept: only its values go.
        freshSet = newDozenSet(defaultName());
        drawScreen();
        return;
    }
    sets.erase(sets.begin() + current);
    current = std::min(current, static_cast<int>(sets.size()) - 1);
    freshSet = newDozenSet(defaultName());
    drawScreen();
    const std::string said = saveDozenFile(sets, dozenFile);
    if (!said.empty()) consoleWrite(said.c_str());
}

void printSet() {
    printTextReport(dozenPrintout, "dozen");
    drawScreen();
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
    markedRow = SET_ROWS;
    markedCell = 0;
    page = 0;
    drawScreen();
    const std::string said = dozenLoadMessage(dozenFile);
    if (!said.empty()) consoleWrite(said.c_str());
    for (;;) {
        int choice = 0;
        const uint16_t key = readKeyOrChoice(DOZEN_CELL_CHOICES, &choice);
        if (key == KEY_ESC) break;
        if (key == KEY_CHOICE) {
            moveMarker(choice / 8 - 1, choice % 8);
        } else if (key == KEY_UP) {
            moveMarker(markedRow - 1, markedCell);
        } else if (key == KEY_DOWN) {
            moveMarker(markedRow + 1, markedCell);
        } else if (key == KEY_TAB || key == KEY_RIGHT) {
            nextCell();
        } else if (key == KEY_SHIFT_TAB || key == KEY_LEFT) {
            previousCell();
        } else if (key == KEY_PGDN) {
            turnPage(1);
        } else if (key == KEY_PGUP) {
            turnPage(-1);
        } else if (key == 'E' || key == 'e' || key == KEY_ENTER) {
            editMarked();
        } else if (key == KEY_DEL) {
            clearMarked();
        } else if (key == 'M' || key == 'm') {
            runPairing();
        } else if (key == 'S' || key == 's') {
            runSort();
        } else if (key == 'P' || key == 'p') {
            printSet();
        } else if (key == 'N' || key == 'n') {
            newSet();
        } else if (key == 'O' || key == 'o') {
            openSet();
        } else if (key == 'D' || key == 'd') {
            deleteSet();
        }
    }
    drawMainScreen();
}
