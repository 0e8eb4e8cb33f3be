// The field list: key sequences and where they leave the marker, what the
// list answers and what it paints, for a plain list as the main screen, Make
// and the bow card have, and for a grid with more rows than show; a click on
// a field's place through the real click map and key reader.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "headless_screen.h"
#include "platform/input/keyboard.h"
#include "platform/screen/graphics.h"
#include "platform/screen/video.h"
#include "ui/click_map.h"
#include "ui/field_list.h"
#include "ui/key_reader.h"

namespace {

std::vector<std::pair<int, bool>> painted;

void logPaint(int field, bool marked) {
    painted.emplace_back(field, marked);
}

FieldList plainList() {
    return FieldList{.rows = 6, .cells = 1, .visibleRows = 6, .choices = 7, .paint = logPaint};
}

// 24 rows of 4 cells, 10 rows a page.
FieldList grid() {
    return FieldList{.rows = 24, .cells = 4, .visibleRows = 10, .choices = 8, .paint = logPaint};
}

struct KeyCase {
    const char* name;
    std::vector<uint16_t> keys;  // KEY_CHOICE is followed by the chosen field
    int marked;                  // afterwards
    FieldAction last;            // the last key's answer
    int topRow;                  // afterwards
};

// Feeds the keys; the answer to the last one.
FieldAction feed(FieldList& list, const std::vector<uint16_t>& keys) {
    FieldAction action = FIELD_NOT_MINE;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == KEY_CHOICE) {
            action = fieldListKey(list, KEY_CHOICE, keys[++i]);
            continue;
        }
        action = fieldListKey(list, keys[i], 0);
    }
    return action;
}

void checkCases(FieldList (*make)(), const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) {
        FieldList list = make();
        EXPECT_EQ(feed(list, c.keys), c.last) << c.name;
        EXPECT_EQ(list.marked, c.marked) << c.name;
        EXPECT_EQ(list.topRow, c.topRow) << c.name;
    }
}

}  // namespace

TEST(FieldList, PlainListKeysMoveAndWrapTheMarker) {
    checkCases(plainList,
               {
                   {"tab", {KEY_TAB}, 2, FIELD_MOVED, 0},
                   {"space and down", {KEY_SPACE, KEY_DOWN, KEY_DOWN}, 4, FIELD_MOVED, 0},
                   {"up from the first wraps", {KEY_UP}, 6, FIELD_MOVED, 0},
                   {"down from the last wraps", {KEY_UP, KEY_DOWN}, 1, FIELD_MOVED, 0},
                   {"six tabs go round", {KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB}, 1, FIELD_MOVED, 0},
                   {"E edits the marked field", {KEY_TAB, 'E'}, 2, FIELD_EDIT, 0},
                   {"e and Enter too", {KEY_UP, 'e', KEY_ENTER}, 6, FIELD_EDIT, 0},
                   {"a click marks its field", {KEY_CHOICE, 4}, 4, FIELD_MOVED, 0},
                   {"a click on no field leaves it", {KEY_TAB, KEY_CHOICE, 7, KEY_CHOICE, 0}, 2, FIELD_MOVED, 0},
                   // The screen's own keys: the main screen rings the bell for
                   // Left, the bow card turns its page on PgDn.
                   {"a letter is not the list's", {KEY_TAB, 'c'}, 2, FIELD_NOT_MINE, 0},
                   {"Esc", {KEY_ESC}, 1, FIELD_NOT_MINE, 0},
                   {"Left and Right with one cell", {KEY_LEFT, KEY_RIGHT}, 1, FIELD_NOT_MINE, 0},
                   {"PgDn and PgUp when every row shows", {KEY_PGDN, KEY_PGUP}, 1, FIELD_NOT_MINE, 0},
               });
}

TEST(FieldList, GridKeysMoveBetweenCellsRowsAndPages) {
    checkCases(
        grid, {
                  {"right", {KEY_RIGHT}, 2, FIELD_MOVED, 0},
                  {"right wraps inside the row", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT}, 1, FIELD_MOVED, 0},
                  {"left wraps inside the row", {KEY_LEFT}, 4, FIELD_MOVED, 0},
                  {"tab from a row's last cell to the next row", {KEY_LEFT, KEY_TAB}, 5, FIELD_MOVED, 0},
                  {"down keeps the cell", {KEY_RIGHT, KEY_DOWN}, 6, FIELD_MOVED, 0},
                  {"up from the first row to the last, scrolled", {KEY_RIGHT, KEY_UP}, 94, FIELD_PAGED, 14},
                  {"down past the page scrolls one row",
                   {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN},
                   41,
                   FIELD_PAGED,
                   1},
                  {"pgdn turns a page", {KEY_RIGHT, KEY_PGDN}, 42, FIELD_PAGED, 10},
                  {"the last page is a whole page", {KEY_PGDN, KEY_PGDN}, 57, FIELD_PAGED, 14},
                  {"pgdn on the last page to the last row", {KEY_PGDN, KEY_PGDN, KEY_PGDN}, 93, FIELD_MOVED, 14},
                  {"pgup back", {KEY_PGDN, KEY_PGDN, KEY_PGUP}, 17, FIELD_PAGED, 4},
                  {"pgup on the first page to the first row", {KEY_DOWN, KEY_PGUP}, 1, FIELD_MOVED, 0},
                  {"tab from the last field to the first", {KEY_LEFT, KEY_UP, KEY_TAB}, 1, FIELD_PAGED, 0},
                  {"a click", {KEY_CHOICE, 23}, 23, FIELD_MOVED, 0},
                  {"enter edits", {KEY_RIGHT, KEY_ENTER}, 2, FIELD_EDIT, 0},
              });
}

// What a move paints: the new field marked, then the old one unmarked;
// nothing when the marker stays or the page changes.
TEST(FieldList, MovesPaintTheNewFieldThenTheOld) {
    FieldList list = plainList();
    painted.clear();
    fieldListKey(list, KEY_UP, 0);
    EXPECT_EQ(painted, (std::vector<std::pair<int, bool>>{{6, true}, {1, false}}));

    painted.clear();
    fieldListKey(list, KEY_CHOICE, 6);
    fieldListKey(list, 'E', 0);
    fieldListKey(list, 'x', 0);
    EXPECT_TRUE(painted.empty());

    FieldList cells = grid();
    painted.clear();
    fieldListKey(cells, KEY_PGDN, 0);
    EXPECT_TRUE(painted.empty());
    paintFieldList(cells);
    ASSERT_EQ(painted.size(), 40u);
    EXPECT_EQ(painted.front(), std::make_pair(41, true));
    EXPECT_EQ(painted.back(), std::make_pair(80, false));
}

// A screen's step after an entry: on to the same cell of the next row.
TEST(FieldList, AStepOfTheScreensOwn) {
    FieldList list = grid();
    list.marked = 39;  // row 9, the page's last, cell 2
    EXPECT_EQ(stepFieldMarker(list, STEP_NEXT_ROW), FIELD_PAGED);
    EXPECT_EQ(list.marked, 43);
    EXPECT_EQ(list.topRow, 1);
    EXPECT_EQ(stepFieldMarker(list, STEP_PREVIOUS_FIELD), FIELD_MOVED);
    EXPECT_EQ(list.marked, 42);
}

// A marker or first row out of the list, as a screen may leave them, is
// brought back inside before a key moves it.
TEST(FieldList, AMarkerOutsideTheListIsBroughtBack) {
    FieldList list = plainList();
    list.marked = 9;
    list.topRow = 3;
    EXPECT_EQ(fieldListKey(list, KEY_TAB, 0), FIELD_MOVED);
    EXPECT_EQ(list.marked, 1);
    EXPECT_EQ(list.topRow, 0);
    list.marked = -2;
    EXPECT_EQ(fieldListKey(list, KEY_ENTER, 0), FIELD_EDIT);
    EXPECT_EQ(list.marked, 1);
}

// A field's place on the click map, clicked in a key script, is read as
// its choice and marks it; without choices the list takes no click.
TEST(FieldList, AClickOnAFieldsPlaceMarksIt) {
    ASSERT_TRUE(openHeadlessScreen());
    cleardevice();
    forgetClickPlaces();
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    FieldList list = plainList();
    for (int field = 1; field <= 6; ++field) {
        setfillstyle(SOLID_FILL, field);
        bar(100, 20 * field, 300, 20 * field + 15);
        addFieldPlace(list, field, 100, 20 * field, 300, 20 * field + 15);
    }
    char error[200];
    ASSERT_TRUE(useKeyScript("<click 150 85> <click 10 10> x", error, sizeof error)) << error;
    int choice = 0;
    uint16_t key = readKeyOrChoice(list.choices, &choice);
    ASSERT_EQ(key, KEY_CHOICE);
    EXPECT_EQ(fieldListKey(list, key, choice), FIELD_MOVED);
    EXPECT_EQ(list.marked, 4);
    // The click off every place is passed by.
    EXPECT_EQ(readKeyOrChoice(list.choices, &choice), 'x');

    FieldList noClicks = plainList();
    noClicks.choices = 0;
    EXPECT_EQ(fieldListKey(noClicks, KEY_CHOICE, 3), FIELD_NOT_MINE);
    EXPECT_EQ(noClicks.marked, 1);
    forgetClickPlaces();
    setVideoMode(VIDEO_MODE_TEXT);
    closegraph();
}

// Shift+Tab, a key of its own, steps back a field as Tab steps on: in a
// plain list before the first to the last, in a grid back along the row and
// onto the previous row's last cell.
TEST(FieldList, ShiftTabStepsBackAField) {
    checkCases(plainList, {
                              {"back from the first wraps", {KEY_SHIFT_TAB}, 6, FIELD_MOVED, 0},
                              {"tab then back", {KEY_TAB, KEY_TAB, KEY_SHIFT_TAB}, 2, FIELD_MOVED, 0},
                          });
    checkCases(grid, {
                         {"back along the row", {KEY_RIGHT, KEY_RIGHT, KEY_SHIFT_TAB}, 2, FIELD_MOVED, 0},
                         {"onto the previous row's last cell", {KEY_DOWN, KEY_SHIFT_TAB}, 4, FIELD_MOVED, 0},
                         {"before the first to the last, scrolled", {KEY_SHIFT_TAB}, 96, FIELD_PAGED, 14},
                     });
}
