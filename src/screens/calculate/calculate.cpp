// Calculate: the ideal point weight for the set-up on the main screen.
#include "screens/calculate/calculate.h"

#include "platform/screen/graphics.h"
#include "screens/main/main_screen.h"
#include "state/state.h"
#include "ui/figures.h"
#include "ui/key_reader.h"
#include "ui/screen_kit.h"

// The caller's text settings are not kept: justification, colour and the shared textCursor all
// stay as the last line leaves them, and drawIdealPointWeightPanel goes on from there.
void drawIdealPointWeightLines(int y, int figureColour) {
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    // The middle of the box that showIdealPointWeight clears: (25 + 270) / 2 = 147.5.
    textCursor.x = 148;
    textCursor.y = static_cast<int16_t>(y);
    setcolor(COLOUR_DARK);
    drawTextLine(textCursor, "Ideal point weight");
    drawTextLine(textCursor, "for this configuration is");
    setcolor(figureColour);
    drawTextLine(textCursor, " ");
    drawTextLine(textCursor, "%s Grains", placedFigure(balanceResults.idealPointWeight, 0).c_str());
}

void drawIdealPointWeightPanel() {
    drawResultBox();
    drawIdealPointWeightLines(340, COLOUR_YELLOW);
    setcolor(COLOUR_RED);
    // Continues from the cursor the four lines left, so these blank lines must come after them.
    drawTextLine(textCursor, " ");
    drawTextLine(textCursor, " ");
    drawKeyTextLine(textCursor, "Press any key to continue", KEY_SPACE);
}

void showIdealPointWeightOverMainScreen() {
    programFlags.hideMenuBar = 1;
    drawMainScreen();
    // Cleared as soon as the main screen is drawn, so that later drawings have their menu bar
    // again.
    programFlags.hideMenuBar = 0;
    drawIdealPointWeightPanel();
    showDescriptionAndWait();
}

void showIdealPointWeight() {
    programFlags.currentField = 1;
    showIdealPointWeightOverMainScreen();
    // Only the panel and the menu bar are restored; the figures stay as drawn.
    setfillstyle(SOLID_FILL, COLOUR_BACKGROUND_BLUE);
    bar(25, 325, 270, 410);
    // The main screen was drawn with its menu bar hidden, so the bar is drawn here.
    drawMenuBar(4, 635);
}
