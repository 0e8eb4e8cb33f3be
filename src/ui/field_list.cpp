// The field list's keys, the marker's moves and wrap, and its click places.
#include "ui/field_list.h"

#include <algorithm>

#include "ui/click_map.h"
#include "ui/key_reader.h"

namespace {

// Turns keys and clicks into moves of one marker over a grid of fields. fieldListKey looks a key
// up in a table and hands steps to stepFieldMarker, clicks to markField; both first pull the
// marker and first row into range, then go through moveMarkerTo or turnPage. The caller's
// FieldList is changed in place and holds all the state, and the returned action tells the caller
// whether it still has rows to draw.
enum KeyUse { USE_STEP, USE_EDIT };

struct FieldKey {
    uint16_t key;
    KeyUse use;
    FieldStep step;  // USE_STEP
};

// Every key a field list takes.
constexpr FieldKey FIELD_KEYS[] = {
    {KEY_TAB, USE_STEP, STEP_NEXT_FIELD},     {KEY_SHIFT_TAB, USE_STEP, STEP_PREVIOUS_FIELD},
    {KEY_SPACE, USE_STEP, STEP_NEXT_FIELD},   {KEY_DOWN, USE_STEP, STEP_NEXT_ROW},
    {KEY_UP, USE_STEP, STEP_PREVIOUS_ROW},    {KEY_RIGHT, USE_STEP, STEP_NEXT_CELL},
    {KEY_LEFT, USE_STEP, STEP_PREVIOUS_CELL}, {KEY_PGDN, USE_STEP, STEP_NEXT_PAGE},
    {KEY_PGUP, USE_STEP, STEP_PREVIOUS_PAGE}, {'E', USE_EDIT, STEP_NEXT_FIELD},
    {'e', USE_EDIT, STEP_NEXT_FIELD},         {KEY_ENTER, USE_EDIT, STEP_NEXT_FIELD},
};

int rowsOf(const FieldList& list) {
    return std::max(list.rows, 1);
}

// Zero or a negative count reads as 1, so the divisions and remainders by it cannot divide by
// zero.
int cellsOf(const FieldList& list) {
    return std::max(list.cells, 1);
}

int visibleOf(const FieldList& list) {
    // rowsOf is at least 1, which keeps the upper bound from falling below the lower one, as
    // std::clamp requires.
    return std::clamp(list.visibleRows, 1, rowsOf(list));
}

int lastTopRow(const FieldList& list) {
    return rowsOf(list) - visibleOf(list);
}

// A marker and a first row inside the list, whatever the screen left there.
void settle(FieldList& list) {
    list.marked = std::clamp(list.marked, 1, fieldCount(list));
    list.topRow = std::clamp(list.topRow, 0, lastTopRow(list));
}

// The inverse of fieldRow and fieldCell: with 3 cells a row, row 2, cell 1 is field 8, and (8 - 1)
// / 3 and (8 - 1) % 3 give 2 and 1 back.
int fieldAt(const FieldList& list, int row, int cell) {
    return row * cellsOf(list) + cell + 1;
}

// Cell steps need cells to step between, page steps rows that do not show.
bool stepApplies(const FieldList& list, FieldStep step) {
    if (step == STEP_NEXT_CELL || step == STEP_PREVIOUS_CELL) return cellsOf(list) > 1;
    if (step == STEP_NEXT_PAGE || step == STEP_PREVIOUS_PAGE) return rowsOf(list) > visibleOf(list);
    return true;
}

// The marker onto field (in the list): painted where its row shows, else
// the rows scrolled the least that shows it.
FieldAction moveMarkerTo(FieldList& list, int field) {
    // Kept because marked already holds the new field by the time paint runs.
    const int old = list.marked;
    if (field == old) return FIELD_MOVED;
    list.marked = field;
    const int row = fieldRow(list, field);
    if (row < list.topRow || row >= list.topRow + visibleOf(list)) {
        // Upward the row becomes the first shown, downward the last: with 4 rows visible from row
        // 0, a move to row 6 makes row 3 the first.
        list.topRow = row < list.topRow ? row : row - visibleOf(list) + 1;
        return FIELD_PAGED;
    }
    if (list.paint) {
        list.paint(field, true);
        list.paint(old, false);
    }
    return FIELD_MOVED;
}

// A page on or back: the first row and the marker's row move together; on
// the last (first) page the marker goes to the last (first) row.
FieldAction turnPage(FieldList& list, bool forward) {
    const int visible = visibleOf(list);
    const int top = forward ? std::min(list.topRow + visible, lastTopRow(list)) : std::max(list.topRow - visible, 0);
    const int cell = fieldCell(list, list.marked);
    // With 10 rows, 4 visible from row 4 and the marker on row 5, a page on stops at first row 6,
    // so the marker moves by 2 as well, to row 7. The clamp matters when the marker's row was not
    // among those shown.
    int row = std::clamp(fieldRow(list, list.marked) + (top - list.topRow), 0, rowsOf(list) - 1);
    // The page cannot turn any further, so only the marker moves, keeping its cell.
    if (top == list.topRow) row = forward ? rowsOf(list) - 1 : 0;
    if (top == list.topRow) return moveMarkerTo(list, fieldAt(list, row, cell));
    list.topRow = top;
    list.marked = fieldAt(list, row, cell);
    return FIELD_PAGED;
}

}  // namespace

int fieldCount(const FieldList& list) {
    return rowsOf(list) * cellsOf(list);
}

int fieldRow(const FieldList& list, int field) {
    return (field - 1) / cellsOf(list);
}

int fieldCell(const FieldList& list, int field) {
    return (field - 1) % cellsOf(list);
}

bool fieldShown(const FieldList& list, int field) {
    const int row = fieldRow(list, field);
    // The range test is needed beside the row test: with several cells a row, field 0 also divides
    // down to row 0.
    return field >= 1 && field <= fieldCount(list) && row >= list.topRow && row < list.topRow + visibleOf(list);
}

FieldAction stepFieldMarker(FieldList& list, FieldStep step) {
    settle(list);
    const int count = fieldCount(list), rows = rowsOf(list), cells = cellsOf(list);
    const int row = fieldRow(list, list.marked), cell = fieldCell(list, list.marked);
    switch (step) {
        case STEP_NEXT_FIELD:
            // Fields count from 1, so the remainder is taken before the 1 is added: of 6 fields, 5
            // leads to 6 and 6 to 1.
            return moveMarkerTo(list, list.marked % count + 1);
        case STEP_PREVIOUS_FIELD:
            // Adding count keeps the remainder from going negative: from field 1 of 6, (1 + 6 - 2)
            // % 6 + 1 is 6.
            return moveMarkerTo(list, (list.marked + count - 2) % count + 1);
        case STEP_NEXT_ROW:
            return moveMarkerTo(list, fieldAt(list, (row + 1) % rows, cell));
        case STEP_PREVIOUS_ROW:
            return moveMarkerTo(list, fieldAt(list, (row + rows - 1) % rows, cell));
        case STEP_NEXT_CELL:
            return moveMarkerTo(list, fieldAt(list, row, (cell + 1) % cells));
        case STEP_PREVIOUS_CELL:
            return moveMarkerTo(list, fieldAt(list, row, (cell + cells - 1) % cells));
        case STEP_NEXT_PAGE:
            return turnPage(list, true);
        case STEP_PREVIOUS_PAGE:
            return turnPage(list, false);
    }
    return FIELD_MOVED;
}

FieldAction markField(FieldList& list, int field) {
    settle(list);
    // A number outside the list leaves the marker alone but still counts as handled, not as
    // FIELD_NOT_MINE.
    if (field < 1 || field > fieldCount(list)) return FIELD_MOVED;
    return moveMarkerTo(list, field);
}

FieldAction fieldListKey(FieldList& list, uint16_t key, int choice) {
    if (key == KEY_CHOICE) return list.choices != 0 ? markField(list, choice) : FIELD_NOT_MINE;
    for (const FieldKey& k : FIELD_KEYS) {
        if (k.key != key) continue;
        if (k.use == USE_EDIT) {
            // The screen edits whichever field is marked, so the marker is brought into range
            // before it is told to.
            settle(list);
            return FIELD_EDIT;
        }
        // Only keys pass this test; a direct stepFieldMarker call skips it, and there a cell step
        // in a one-cell row lands on the same field.
        return stepApplies(list, k.step) ? stepFieldMarker(list, k.step) : FIELD_NOT_MINE;
    }
    return FIELD_NOT_MINE;
}

// Works on the list as it stands, without settling it: a marker out of range leaves every field
// painted unmarked.
void paintFieldList(const FieldList& list) {
    if (!list.paint) return;
    for (int field = 1; field <= fieldCount(list); ++field)
        if (fieldShown(list, field)) list.paint(field, field == list.marked);
}

void addFieldPlace(const FieldList& list, int field, int left, int top, int right, int bottom) {
    addChoicePlace(list.choices, field, left, top, right, bottom);
}
