// The Quit command.
#include "screens/quit/quit.h"

#include "platform/base/program_end.h"
#include "platform/screen/graphics.h"
#include "screens/main/main_screen.h"
#include "state/state.h"
#include "ui/key_reader.h"
#include "ui/screen_kit.h"

void drawQuitPanel() {
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    drawPanel(200, 160, 440, 240, RAISED_WINDOW, "LTBR");
    textCursor.x = 320;
    textCursor.y = 180;
    setcolor(COLOUR_RED);
    drawKeyTextLine(textCursor, "Press Esc to quit", KEY_ESC);
    // These blank lines only move the shared cursor down, leaving a gap between the two prompts.
    for (int i = 0; i < 3; ++i) drawTextLine(textCursor, " ");
    setcolor(COLOUR_DARK);
    // Space represents every other key here: confirmQuit ends only on Esc or Q, so a space
    // continues.
    drawKeyTextLine(textCursor, "any other key to continue", KEY_SPACE);
}

void confirmQuit() {
    drawQuitPanel();
    uint16_t key = readKey();
    if (key == KEY_ESC || key == 'Q' || key == 'q') {
        closegraph();
        endProgram(1);
    }
    // Reached only when the program goes on; the redraw paints over the panel.
    drawMainScreen();
}
