// The title panel of start-up.
#include "screens/title/title.h"

#include "platform/screen/graphics.h"
#include "state/state.h"
#include "ui/key_reader.h"
#include "ui/screen_kit.h"

// The light grey title panel shown when no intro was played.
void drawTitlePanel() {
    drawPanel(100, 120, 540, 310, TITLE_PANEL, "RBTL");
    textCursor.x = 320;
    textCursor.y = 150;
    setcolor(COLOUR_YELLOW);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setTextStyleChecked(GOTHIC_FONT, HORIZ_DIR, 4);
    drawTextLine(textCursor, "FLETCHWISE PLUS");
    setTextStyleChecked(DEFAULT_FONT, HORIZ_DIR, 1);
    for (int i = 0; i < 11; ++i) drawTextLine(textCursor, " ");
    setcolor(COLOUR_RED);
    drawKeyTextLine(textCursor, "Press any key to begin", KEY_SPACE);
}
