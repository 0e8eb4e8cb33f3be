// A field list: the values of a screen laid out in rows of cells, one field
// marked, the marker moved by keys and clicks. The list knows where its
// fields lie, which rows show and which keys move the marker; the screen
// paints each field itself (paint), so its pixels stay its own, and acts on
// what the list gives back.
//
// Fields count from 1, row by row: field f lies in row (f - 1) / cells,
// cell (f - 1) % cells; rows and cells count from 0. A plain list has one
// cell a row.
//
// Keys (fieldListKey):
//   Tab, Space      the next field, row by row; after the last, the first
//   Shift+Tab       the previous field; before the first, the last
//   Down, Up        the same cell of the next or previous row, the last
//                   row's next the first
//   Right, Left     the next or previous cell of the row, wrapping inside
//                   the row (lists of more than one cell; else not the list's)
//   PgDn, PgUp      the next or previous page of rows, the marker as many
//                   rows on; on the last (first) page, to the last (first)
//                   row (lists with more rows than show; else not the list's)
//   E, e, Enter     edit the marked field (FIELD_EDIT)
//   KEY_CHOICE      a click on field `choice` of the list's click-map list
//                   marks it
// Any other key is the screen's (FIELD_NOT_MINE).
//
// A move inside the rows shown paints the new field marked, then the old
// one unmarked. A move to a row not shown scrolls the fewest rows that
// show it, paints nothing and gives FIELD_PAGED: the screen draws the rows
// now shown (paintFieldList paints their fields).
#pragma once

#include <cstdint>

enum FieldAction {
    FIELD_NOT_MINE,  // not one of the list's keys: the screen's to act on
    FIELD_MOVED,     // the marker moved and both fields are painted, or it stayed put
    FIELD_EDIT,      // E or Enter: the screen edits the marked field
    FIELD_PAGED,     // other rows show now: the screen draws them
};

// How the marker can step; a key table in field_list.cpp names the keys.
enum FieldStep {
    STEP_NEXT_FIELD,
    STEP_PREVIOUS_FIELD,
    STEP_NEXT_ROW,
    STEP_PREVIOUS_ROW,
    STEP_NEXT_CELL,
    STEP_PREVIOUS_CELL,
    STEP_NEXT_PAGE,
    STEP_PREVIOUS_PAGE,
};

struct FieldList {
    int rows = 1;         // rows of the list, at least 1
    int cells = 1;        // fields a row, at least 1
    int visibleRows = 1;  // rows a page shows, at least 1 (rows when all show)
    int choices = 0;      // the click-map list its fields are choices of; 0: clicks pass it by
    // Paints field `field` (shown) as marked or not; null paints nothing.
    void (*paint)(int field, bool marked) = nullptr;
    int marked = 1;  // the marked field, 1..rows * cells
    int topRow = 0;  // the first row shown
};

// The list's answer to a key read by readKeyOrChoice(list.choices, &choice).
FieldAction fieldListKey(FieldList& list, uint16_t key, int choice);
// One step of the marker, as its keys take it (a screen that moves the
// marker itself, e.g. on after an entry): FIELD_MOVED or FIELD_PAGED.
FieldAction stepFieldMarker(FieldList& list, FieldStep step);
// Marks field `field` as a click does: FIELD_MOVED (nothing for a number
// outside the list, or the marked field), or FIELD_PAGED when its row was
// not shown.
FieldAction markField(FieldList& list, int field);

// The field count, and where a field lies.
int fieldCount(const FieldList& list);
int fieldRow(const FieldList& list, int field);
int fieldCell(const FieldList& list, int field);
// True when field's row is among those shown.
bool fieldShown(const FieldList& list, int field);
// Paints every field shown, the marked one marked, in field order.
void paintFieldList(const FieldList& list);
// Field `field`'s place on the click map (the viewport's coordinates, as
// addChoicePlace takes them): a click there marks it. Nothing without choices.
void addFieldPlace(const FieldList& list, int field, int left, int top, int right, int bottom);
