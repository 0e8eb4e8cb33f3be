// Edit mode: the field cursor on the main screen's field list and editing
// the marked quantity in place, without a full redraw.
#include "screens/edit/edit_mode.h"

#include "platform/screen/graphics.h"
#include "screens/main/main_screen.h"
#include "state/state.h"
#include "ui/number_entry.h"
#include "ui/screen_kit.h"

namespace {

// Lets the user mark one of the main screen's fields and type a new value for it, repainting only
// the parts of the screen that change. The marked field lives in programFlags.currentField,
// counted from 1. The key functions build a field list around it, let the list move the mark and
// store the result; editCurrentField then reads it to know which quantity to change.
constexpr int FIGURE_LEFT = 270;
constexpr int FIGURE_RIGHT = 355;

// The sunken box the digits appear in.
void drawEntryBox() {
    drawPanel(100, 370, 195, 386, ENTRY_BOX_1, "LTBR");
}

// Rewrites field n's figure over a blue patch.
void repaintFigure(int n) {
    // Fields count from 1 and the array from 0.
    const MainField& field = MAIN_FIELDS[n - 1];
    setfillstyle(SOLID_FILL, COLOUR_BACKGROUND_BLUE);
    // The old figure has to be covered first, or its digits would show through the new one.
    bar(FIGURE_LEFT, field.y - 5, FIGURE_RIGHT, field.y + 5);
    drawFieldFigure(n, MAIN_COLOURS.figures);
}

}  // namespace

void editCurrentField() {
    const int n = programFlags.currentField;
    drawStatusBar("Esc to abort...");
    drawResultBox();
    drawEntryBox();

    setcolor(COLOUR_DARK);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    textCursor.x = n == 1 ? 148 : 147;
    textCursor.y = 350;
    drawTextLine(textCursor, "Enter");
    drawTextLine(textCursor, "%s", MAIN_FIELDS[n - 1].label);

    setcolor(COLOUR_WHITE);
    // enterNumber takes no arguments: its place comes from the shared textCursor, and its outcome
    // is read from entryStatus and entryTextValue.
    textCursor.x = 123;
    enterNumber();
    const float value = entryTextValue();

    // Any other ending leaves the set-up and its title as they were.
    if (entryStatus == ENTRY_CONFIRMED) {
        arrowField(arrowSetup, n) = value;
        untitleSetup();
        repaintFigure(n);
    }

    // Runs after an abort as well; the patch takes away the prompt and the entry box.
    setfillstyle(SOLID_FILL, COLOUR_BACKGROUND_BLUE);
    bar(25, 325, 270, 425);
    drawMenuBar(4, 635);
}

namespace {

// Built afresh for each call, so the list itself remembers nothing between keys.
FieldList mainFields() {
    FieldList fields;
    fields.rows = ARROW_FIELD_COUNT;
    fields.visibleRows = ARROW_FIELD_COUNT;
    fields.choices = MAIN_FIELD_CHOICES;
    fields.paint = drawFieldLabel;
    fields.marked = programFlags.currentField;
    return fields;
}

}  // namespace

FieldAction mainFieldKey(uint16_t key, int choice) {
    FieldList fields = mainFields();
    const FieldAction action = fieldListKey(fields, key, choice);
    // The list changed its own copy of the mark; without this line the move would be lost at
    // return.
    programFlags.currentField = static_cast<int16_t>(fields.marked);
    return action;
}

void markMainField(int n) {
    FieldList fields = mainFields();
    markField(fields, n);
    programFlags.currentField = static_cast<int16_t>(fields.marked);
}
