// The Print command: chooses between the two printouts.
#include "screens/print/print_command.h"

#include "platform/screen/graphics.h"
#include "printout/print_panels.h"
#include "screens/main/main_screen.h"
#include "screens/print/graphic_report.h"
#include "screens/print/text_report.h"
#include "state/state.h"
#include "ui/key_reader.h"
#include "ui/screen_kit.h"

namespace {

int16_t printTypeKey = 0;  // key chosen in Print's first menu

// The print-type panel with its status bar.
void drawPrintTypePanel() {
    drawPrintWindow();
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(COLOUR_YELLOW);
    textCursor.x = 320;
    textCursor.y = 175;
    drawTextLine(textCursor, "Select the type of print");
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    setcolor(COLOUR_DARK);
    textCursor.x = 235;
    textCursor.y = 210;
    drawTextLine(textCursor, "1.  Text printout");
    drawTextLine(textCursor, " ");
    drawTextLine(textCursor, "2.  Graphic printout");
    setcolor(COLOUR_RED);
    drawKeyText(235, 210, "1.               ", '1', "Text printout");
    drawKeyText(235, 230, "2.                  ", '2', "Graphic printout");
}

}  // namespace

void runPrintCommand() {
    programFlags.graphicPrintPending = 0;
    for (;;) {
        drawPrintTypePanel();
        uint16_t key = readKeyAmong(
            "\x1b"
            "12",
            &printTypeKey);
        if (key == KEY_ESC) break;
        if (key == '1') {
            runTextPrintout();
            break;
        }
        GraphicStart start = startGraphicPrint();
        if (start == GRAPHIC_BACK_TO_MENU) continue;
        // The hand-over leaves the screen as it is; Esc in the driver panel
        // has drawn the main screen already.
        return;
    }
    drawMainScreen();
}
