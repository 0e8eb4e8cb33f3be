// The Print command: chooses between the two printouts.
#include "screens/print/print_command.h"

#include "screens/main/main_screen.h"
#include "screens/print/graphic_report.h"
#include "screens/print/print_panels.h"
#include "screens/print/text_report.h"
#include "state/state.h"
#include "ui/key_reader.h"

namespace {

int16_t printTypeKey = 0;  // key chosen in Print's first menu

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
