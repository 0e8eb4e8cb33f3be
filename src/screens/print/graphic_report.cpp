// The graphic printout: printer driver choice, hand-over to start-up, and the
// continuation that prints the black-and-white screen.
#include "screens/print/graphic_report.h"

#include <cstdio>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/print/screen_print.h"
#include "platform/screen/graphics.h"
#include "printout/print_panels.h"
#include "screens/main/main_screen.h"
#include "screens/print/print_copy.h"
#include "settings/graphics_config.h"
#include "settings/settings_file.h"
#include "state/state.h"
#include "ui/key_reader.h"
#include "ui/screen_kit.h"

namespace {

int16_t printerTypeKey = 0;   // key chosen in the printer-driver menu
int16_t printConfirmKey = 0;  // key chosen on the graphic printout's confirmation

// Characters of the 8-pixel font that fit inside the continuation panel.
constexpr int PANEL_TEXT_CHARS = 54;

// Clears and writes inside the print-type panel, which must already be on the screen.
void showVersionRefusal() {
    refillPrintPanel();
    textCursor.x = 320;
    textCursor.y = 175;
    drawCentredLines(COLOUR_YELLOW, {"Only DOS version 5 is supported", "for Graphics printout", " ", " ", " ", " "});
    setcolor(COLOUR_RED);
    drawKeyTextLine(textCursor, "Press any key to continue", KEY_SPACE);
    readKey();
}

void drawDriverPanel() {
    drawPanel(20, 75, 620, 310, RAISED_WINDOW, "BRLT");
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    textCursor.x = 320;
    textCursor.y = 90;
    setcolor(COLOUR_YELLOW);
    drawTextLine(textCursor, "Configure Printer Graphics Driver");
    setcolor(COLOUR_RED);
    drawTextLine(textCursor, " ");
    drawTextLine(textCursor, "Enter the letter that best fits your printers description");
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    setcolor(COLOUR_DARK);
    textCursor.x = 65;
    drawTextLine(textCursor, " ");
    drawTextLine(textCursor, " ");
    for (const PrinterDriver& driver : PRINTER_DRIVERS)
        drawKeyTextLine(textCursor, driver.description, static_cast<uint16_t>(driver.key));
    setcolor(COLOUR_RED);
    textCursor.x = 35;
    textCursor.y = 140;
    for (const PrinterDriver& driver : PRINTER_DRIVERS) {
        const char label[] = {driver.key, '.', '\0'};
        drawKeyTextLine(textCursor, label, static_cast<uint16_t>(driver.key), driver.description);
    }
}

// The driver panel; the chosen row, or -1 for Esc.
int chooseDriver() {
    printerTypeKey = 0;
    drawDriverPanel();
    showSettingsMessage(graphicsConfigMessage());
    uint16_t key = readKeyAmong(
        "\x1b"
        "ABCDEFGHIJKLMNOP",
        &printerTypeKey);
    return key == KEY_ESC ? -1 : key - 'A';
}

// From the driver panel on: a choice is stored and handed over, Esc ends.
GraphicStart driverPanelThenStart() {
    int row = chooseDriver();
    if (row < 0) {
        drawMainScreen();
        return GRAPHIC_ABORTED;
    }
    std::snprintf(graphicsCommandLine, COMMAND_LINE_SIZE, "%s", PRINTER_DRIVERS[row].commandLine);
    saveGraphicsConfig();
    drawMainScreen();
    return startGraphicPrint();
}

void drawContinuationPanel() {
    drawPanel(100, 120, 540, 310, RAISED_WINDOW, "RBTL");
    textCursor.x = 320;
    textCursor.y = 150;
    drawCentredLines(COLOUR_YELLOW, {"Make sure your printer has", "paper and is ON LINE", " ", " "});
    drawCentredLines(COLOUR_DARK,
                     {"Your screen will temporarily turn to black &", "white while it is being sent to the printer.",
                      "Depending on the speed of your computer it", "could take a while.  The screen will",
                      "be restored when it is finished", " ", " "});
    const char* const hints[] = {"P to begin printing", "S to select a new printer driver", "ESC to abort"};
    const char* const keys[] = {"P", "S", "ESC"};
    drawKeyHints(200, 260, hints, keys, 3);
}

// The I/O error panel inside the continuation panel, with what went wrong
// on LPT1 where the port can tell.
void showContinuationError() {
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    // Two pixels inside the panel's edges on every side, so only the contents are wiped; the
    // continuation panel has to be drawn beforehand.
    bar(102, 122, 538, 308);
    textCursor.x = 320;
    textCursor.y = 194;
    drawCentredLines(COLOUR_RED, {"I/O error on your printer port", " ", " "});
    drawKeyTextLine(textCursor, "press any key to continue", KEY_SPACE);
    // Port 0 is LPT1. The text goes to y 204, the first of the blank lines left under the message
    // at 194.
    drawPrinterTrouble(0, 320, 204, PANEL_TEXT_CHARS);
    readKey();
}

}  // namespace

GraphicStart startGraphicPrint() {
    // Tested before anything is loaded or stored, so a refusal leaves the settings and
    // graphicPrintPending alone.
    if (dosMajorVersion() < 5) {
        showVersionRefusal();
        return GRAPHIC_BACK_TO_MENU;
    }
    // A usable stored driver skips the panel; the user can still change it with S in the
    // continuation.
    if (loadGraphicsConfig()) {
        programFlags.graphicPrintPending = 1;
        return GRAPHIC_HANDED_OVER;
    }
    return driverPanelThenStart();
}

void continueGraphicPrint() {
    for (;;) {
        drawContinuationPanel();
        uint16_t key = readKeyAmong("\x1bPS", &printConfirmKey);
        if (key == KEY_ESC) {
            drawMainScreen();
            return;
        }
        if (key == 'S') {
            driverPanelThenStart();
            return;
        }
        // Checked while the panel is still up, so a printer that is not ready costs no redraw of
        // the screen, and the flag stays set for another try.
        if (!printerReady()) {
            showContinuationError();
            continue;
        }
        programFlags.graphicPrintPending = 0;
        // The screen print sends what is displayed, so the copy must be complete, and the job
        // title set, before biosPrintScreen is called.
        drawPrintCopy();
        setScreenPrintTitle(printJobTitle("picture"));
        bool sent = biosPrintScreen();
        // Comes before the result is looked at, so the black-and-white copy disappears whether or
        // not the job went through.
        drawMainScreen();
        if (sent) return;
        // The picture did not get through: say so over the main screen,
        // then offer the printout again.
        drawContinuationPanel();
        // Clears only the inside of a panel, hence the panel drawn just before it on the restored
        // main screen.
        showContinuationError();
    }
}
