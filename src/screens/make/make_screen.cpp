// The Make screen: the fifteen component values of a hypothetical arrow
// without point, edited in a list, with the solver's balance and weight on
// request and the option to place them into the main quantities.
#include "screens/make/make_screen.h"

#include <initializer_list>

#include "calc/solver.h"
#include "platform/screen/graphics.h"
#include "screens/main/main_screen.h"
#include "state/state.h"
#include "ui/field_list.h"
#include "ui/figures.h"
#include "ui/key_reader.h"
#include "ui/number_entry.h"
#include "ui/screen_kit.h"

// Runs an editor for fifteen numbered values and the calculation made from them. The loop in
// runMakeScreen offers each key to the shared field list first, then handles C and Esc itself.
// Edits go straight into makeSetup, while calculate copies its results into arrowSetup only when P
// is pressed. The painting helpers share textCursor and the current colour, fill and
// justification, so each sets what it needs before drawing. Both ways out redraw the main screen
// before returning.
const MakeFieldRow MAKE_FIELDS[15] = {
    {"weight of shaft per inch", 90},
    {"length of shaft", 105},
    {"weight of insert", 130},
    {"length of insert", 145},
    {"balance position of insert", 160},
    {"placement of insert", 175},
    {"weight of fletching", 200},
    {"length of fletching", 215},
    {"balance position of fletching", 230},
    {"placement of fletching", 245},
    {"weight of fletching glue", 260},
    {"weight of nock", 285},
    {"length of nock", 300},
    {"balance position of nock", 315},
    {"placement of nock", 330},
};

namespace {

constexpr char LIST_HINT[] = "Up & Down arrow keys         Esc to abort...";
constexpr char MENU_TEXT[] = " alculate                  dit";
// Holds only the key letters, each in the column MENU_TEXT leaves blank, so drawing one over the
// other completes the words; moving a word means changing both strings.
constexpr char MENU_KEYS[] = "C                         E   ";
static_assert(sizeof MENU_TEXT == sizeof MENU_KEYS, "overlay must match the menu text");

constexpr int LABEL_X = 250;
constexpr int VALUE_X = 240;
constexpr int HIGHLIGHT_LEFT = 248;
constexpr int HIGHLIGHT_RIGHT = 480;

// Fields are numbered from 1 and the table from 0, so k must be 1 to 15; field 3 reads index 2 and
// gives y 130.
int rowOf(int k) {
    return MAKE_FIELDS[k - 1].y;
}

// The label of field k over its bar, red when marked.
void paintLabel(int k, bool marked) {
    setcolor(COLOUR_DARK);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    setfillstyle(SOLID_FILL, marked ? COLOUR_RED : COLOUR_LIGHT_GREY);
    // Rows are at least 15 pixels apart, so an 11-pixel bar never touches its neighbour: field 1
    // fills 85 to 95, field 2 fills 100 to 110.
    bar(HIGHLIGHT_LEFT, rowOf(k) - 5, HIGHLIGHT_RIGHT, rowOf(k) + 5);
    outtextxy(LABEL_X, rowOf(k), MAKE_FIELDS[k - 1].label);
}

// The fifteen values, one a row; the marker on field 1 when the screen opens.
FieldList makeFields;

void writeValue(int k) {
    setcolor(COLOUR_WHITE);
    settextjustify(RIGHT_TEXT, CENTER_TEXT);
    TextCursor cursor{VALUE_X, static_cast<int16_t>(rowOf(k))};
    drawTextLine(cursor, "%s", placedFigure(makeField(makeSetup, k), 4).c_str());
}

void drawScreen() {
    drawStatusBar(LIST_HINT);

    drawPanel(100, 25, 540, 430, RAISED_WINDOW, "LTBR");

    textCursor.x = 320;
    textCursor.y = 40;
    drawCentredLines(COLOUR_YELLOW,
                     {"This will determine arrow weight & balance", "position of a hypothetical arrow without",
                      "a point to aid in arrow making.", "", ""});

    setfillstyle(SOLID_FILL, COLOUR_RED);
    // This is field 1's row, 90 plus and minus 5, painted red before the labels so that its text
    // lies on top.
    bar(HIGHLIGHT_LEFT, 85, HIGHLIGHT_RIGHT, 95);
    setcolor(COLOUR_DARK);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    for (int k = 1; k <= MAKE_FIELD_COUNT; ++k) outtextxy(LABEL_X, rowOf(k), MAKE_FIELDS[k - 1].label);
    for (int k = 1; k <= MAKE_FIELD_COUNT; ++k) writeValue(k);

    drawMakeMenu();
}

// The sunken results box with its white bottom and right edges.
void drawResultsBox() {
    drawPanel(140, 339, 500, 403, ENTRY_BOX_2, "BRLT");
}

// Solves and shows the results. True when P placed them (the command ends).
bool calculate() {
    solveMakeBalance();
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    bar(110, 340, 530, 425);
    drawResultsBox();

    textCursor.x = 320;
    textCursor.y = 347;
    drawStatusBar(" ");
    const MakeResults& r = makeResults;
    // Kept in one variable so that the figure shown and the one P places are the same number.
    const float shownBalance = entireArrowBalance();
    drawCentredLines(COLOUR_WHITE, {"The balance position of the entire", "arrow without a point is:"});
    setcolor(COLOUR_YELLOW);
    drawTextLine(textCursor, "%s", placedFigure(shownBalance, 4).c_str());
    drawCentredLines(COLOUR_WHITE, {"The total weight of the entire", "arrow without a point is:"});
    setcolor(COLOUR_YELLOW);
    drawTextLine(textCursor, "%s", placedFigure(r.makeTotalWeight, 4).c_str());
    textCursor.y = static_cast<int16_t>(textCursor.y - 5);
    drawCentredLines(COLOUR_YELLOW, {" "});
    drawKeyTextLine(textCursor, "Press P to place these numbers into the main screen.", 'P');
    drawKeyTextLine(textCursor, "Press any other key to continue...", KEY_SPACE);

    const uint16_t key = readKey();
    // Any other key, Esc included, only closes the results and goes back to the list.
    if (key == 'P' || key == 'p') {
        arrowSetup.weightWithoutPoint = r.makeTotalWeight;
        arrowSetup.lengthWithoutPoint = r.makeOverallLength;
        arrowSetup.balanceWithoutPoint = shownBalance;
        // The main screen recomputes the balance as it draws, so the three values must be stored
        // before this call.
        drawMainScreen();
        return true;
    }
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    // Starts at 338, one row above the results box, to wipe its top edge too; it also covers much
    // of the menu bar, which is therefore drawn again.
    bar(110, 338, 530, 425);
    drawMakeMenu();
    drawStatusBar(LIST_HINT);
    return false;
}

void drawEditBox() {
    drawPanel(273, 370, 367, 386, ENTRY_BOX_2, "BRLT");
}

void editField(int k) {
    drawEditBox();
    drawStatusBar("Esc to abort...");
    textCursor.x = 320;
    textCursor.y = 350;
    drawCentredLines(COLOUR_YELLOW, {"Enter", MAKE_FIELDS[k - 1].label});
    setcolor(COLOUR_WHITE);
    textCursor.x = 290;
    enterNumber();

    // The value must be taken before the entry text is emptied on the next line.
    const float value = entryTextValue();
    entryText[0] = '\0';
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    // Ends at 410, the menu bar's top row, so the menu's words survive and need no redrawing.
    bar(110, 340, 530, 410);
    drawStatusBar(LIST_HINT);

    // The prompt is cleared either way, but an entry that was not confirmed leaves the field and
    // its figure as they were.
    if (entryStatus != ENTRY_CONFIRMED) return;
    makeField(makeSetup, k) = value;
    untitleSetup();
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    // Clears the old figure, which ends at x 240, and stops short of the label bar at 248, so the
    // red marker stays intact.
    bar(110, rowOf(k) - 5, 245, rowOf(k) + 5);
    writeValue(k);
}

}  // namespace

void drawMakeMenu() {
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    bar(103, 410, 538, 428);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    drawHotText(320, 420, MENU_TEXT, MENU_KEYS, COLOUR_DARK);
}

void runMakeScreen() {
    makeFields = FieldList{};
    makeFields.rows = MAKE_FIELD_COUNT;
    makeFields.visibleRows = MAKE_FIELD_COUNT;
    makeFields.paint = paintLabel;
    drawScreen();
    for (;;) {
        const uint16_t key = readKey();
        const FieldAction action = fieldListKey(makeFields, key, 0);
        if (action == FIELD_EDIT) {
            editField(makeFields.marked);
        } else if (action != FIELD_NOT_MINE) {
            continue;
        } else if (key == 'C' || key == 'c') {
            // True means calculate has already drawn the main screen, so nothing is redrawn here.
            if (calculate()) return;
        } else if (key == KEY_ESC) {
            drawMainScreen();
            return;
        }
    }
}
