// Weight: asks a point's weight and three balance positions and shows the
// weight of the arrow without its point.
#include "screens/weight/weight_screen.h"

#include <initializer_list>

#include "calc/weight.h"
#include "platform/screen/graphics.h"
#include "screens/main/main_screen.h"
#include "state/state.h"
#include "ui/click_map.h"
#include "ui/figures.h"
#include "ui/key_reader.h"
#include "ui/number_entry.h"
#include "ui/screen_kit.h"

namespace {

constexpr int TEXT_X = 320;
constexpr int ENTRY_CURSOR_X = 298;
constexpr int BOX_LEFT = 273;
constexpr int BOX_RIGHT = 367;
constexpr int BOX_HEIGHT = 16;

void drawWeightPanel() {
    drawPanel(90, 60, 550, 385, RAISED_WINDOW, "BRLT");
}

// Text lines in colour at the shared cursor, centred both ways.
void writeLines(int colour, std::initializer_list<const char*> lines) {
    textCursor.x = TEXT_X;
    drawCentredLines(colour, lines);
}

// A sunken box just under the prompt, then one number typed into it.
// False when the entry ended with Esc.
bool readNumber(float& into) {
    const int top = textCursor.y;
    drawPanel(BOX_LEFT, top, BOX_RIGHT, top + BOX_HEIGHT, ENTRY_BOX_1, "TLBR");

    setcolor(COLOUR_WHITE);
    textCursor.x = ENTRY_CURSOR_X;
    enterNumber();
    const float value = entryTextValue();
    entryText[0] = '\0';
    if (entryStatus != ENTRY_CONFIRMED) return false;
    entryStatus = 0;
    into = value;
    return true;
}

// Asks the four numbers, shows the result and stores it on Y.
void askAndPlace() {
    float pointWeight = 0, balanceNoPoint = 0, balanceWithPoint = 0, pointOnlyBalance = 0;

    textCursor.y = 80;
    writeLines(COLOUR_YELLOW, {"This will calculate the", "Weight of an arrow without a point installed",
                               "by using a point of known weight.", " "});
    writeLines(COLOUR_DARK, {"Enter the weight of point you are using"});
    if (!readNumber(pointWeight)) return;

    writeLines(COLOUR_DARK, {" ", " ", "Enter the balance position without the point installed",
                             "(where point and arrow would meet to balance position)"});
    if (!readNumber(balanceNoPoint)) return;

    writeLines(COLOUR_DARK, {" ", " ", "Enter the balance position with the point installed",
                             "(where point and arrow meet to balance position)"});
    if (!readNumber(balanceWithPoint)) return;

    writeLines(COLOUR_DARK, {" ", " ", "Enter the balance position of the point (point only)",
                             "measured from seating shoulder on the point to", "balance position of the point"});
    if (!readNumber(pointOnlyBalance)) return;

    const float weightNoPoint = weightWithoutPoint(pointWeight, balanceNoPoint, balanceWithPoint, pointOnlyBalance);

    writeLines(COLOUR_YELLOW, {" ", " ", "The weight of the arrow without the point installed is:"});
    drawTextLine(textCursor, "%s Grains", placedFigure(weightNoPoint, 4).c_str());
    writeLines(COLOUR_YELLOW, {" ", " "});
    writeLines(COLOUR_RED, {"Would you like these numbers placed"});
    // The two answers on their line are places of their own.
    const char question[] = "into the main screen? Y N";
    const int questionY = textCursor.y;
    drawTextLine(textCursor, "%s", question);
    addTextKeyPlace(TEXT_X, questionY, question, 22, 1, 'Y', "Yes");
    addTextKeyPlace(TEXT_X, questionY, question, 24, 1, 'N', "No");

    const int answer = readConsoleKeystroke();
    if (answer == 'Y' || answer == 'y') {
        arrowSetup.balanceWithoutPoint = balanceNoPoint;
        arrowSetup.pointBalance = pointOnlyBalance;
        arrowSetup.weightWithoutPoint = weightNoPoint;
        untitleSetup();
    }
}

}  // namespace

void weighWithoutPoint() {
    drawStatusBar("Esc to abort...");
    drawWeightPanel();
    askAndPlace();
    drawMainScreen();
}
