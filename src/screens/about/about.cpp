// The About screen: the program's title and where it is kept.
#include "screens/about/about.h"

#include "platform/screen/graphics.h"
#include "screens/main/main_screen.h"
#include "state/state.h"
#include "ui/key_reader.h"
#include "ui/screen_kit.h"

#ifndef FLETCHWISE_VERSION
#define FLETCHWISE_VERSION "unknown"
#endif

namespace {

const char* const ABOUT_MESSAGE = "Press any key to continue...";

// Centred in the lower part of the panel, one line every 10 pixels.
const char* const CONTACT_LINES[] = {
    ("FLETCHWISE PLUS version " FLETCHWISE_VERSION), "Arrow balance and point weight calculator", " ",
    "Kept in the fletchwise source repository",      "Report problems through its issue tracker",
};
constexpr int CONTACT_TOP = 320;

}  // namespace

void showAbout() {
    drawStatusBarKey(ABOUT_MESSAGE, KEY_SPACE);
    drawPanel(90, 60, 550, 385, RAISED_WINDOW, "BRLT");

    settextjustify(CENTER_TEXT, CENTER_TEXT);
    textCursor.x = 320;
    textCursor.y = 80;
    setcolor(COLOUR_YELLOW);
    setTextStyleChecked(GOTHIC_FONT, HORIZ_DIR, 4);
    drawTextLine(textCursor, "%s", "FLETCHWISE PLUS");
    setTextStyleChecked(DEFAULT_FONT, HORIZ_DIR, 1);

    textCursor.x = 320;
    textCursor.y = CONTACT_TOP;
    for (const char* text : CONTACT_LINES) drawTextLine(textCursor, "%s", text);

    readKey();
    drawMainScreen();
}
