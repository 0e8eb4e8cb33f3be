// The text printout of any command: confirmation, port choice, the ready
// test and sending the report, in the print window.
#include "printout/text_printout.h"

#include <cstdio>

#include "platform/dos/dos.h"
#include "platform/print/printer.h"
#include "platform/screen/graphics.h"
#include "printout/print_panels.h"
#include "settings/port_config.h"
#include "settings/settings_file.h"
#include "state/state.h"
#include "ui/key_reader.h"
#include "ui/screen_kit.h"

namespace {

// Characters of the 8-pixel font that fit inside the print window.
constexpr int PANEL_TEXT_CHARS = 34;

void drawConfirmationPanel() {
    refillPrintPanel();
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(COLOUR_YELLOW);
    textCursor.x = 324;
    textCursor.y = 165;
    drawTextLine(textCursor, "About to print on port %s", printerPortName);
    drawCentredLines(COLOUR_DARK, {" ", "Make sure your printer has", "paper and is ON LINE", " ", " "});
    const char* const hints[] = {"P to begin printing", "S to select another port", "ESC to abort"};
    const char* const keys[] = {"P", "S", "ESC"};
    drawKeyHints(235, 225, hints, keys, 3);
}

// The port panel; a chosen port is saved.
void runPortPanel() {
    refillPrintPanel();
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    textCursor.x = 320;
    textCursor.y = 165;
    setcolor(COLOUR_YELLOW);
    drawTextLine(textCursor, "Select a port");
    drawTextLine(textCursor, " ");
    setcolor(COLOUR_DARK);
    for (int i = 0; i < 4; ++i) drawTextLine(textCursor, "%d.  %s", i + 1, PORT_NAMES[i]);
    drawTextLine(textCursor, " ");
    drawTextLine(textCursor, " ");
    setcolor(COLOUR_YELLOW);
    drawTextLine(textCursor, "ESC to abort");
    // Labels padded to their items' length so the centred text lands on them.
    setcolor(COLOUR_RED);
    textCursor.y = 185;
    for (int i = 0; i < 4; ++i) {
        char label[16];
        std::snprintf(label, sizeof label, "%d.      ", i + 1);
        drawKeyTextLine(textCursor, label, static_cast<uint16_t>('1' + i), PORT_NAMES[i]);
    }
    textCursor.y = 245;
    drawKeyTextLine(textCursor, "ESC         ", KEY_ESC, "Abort");
    uint16_t key = readKeyAmong(
        "\x1b"
        "1234");
    if (key != KEY_ESC) savePortName(PORT_NAMES[key - '1']);
}

// The I/O error panel, with what went wrong on the named port where the
// port can tell.
void showPortError() {
    refillPrintPanel();
    textCursor.x = 320;
    textCursor.y = 194;
    drawCentredLines(COLOUR_RED, {"I/O error on your printer port", " "});
    drawKeyTextLine(textCursor, "press any key to continue", KEY_SPACE);
    drawPrinterTrouble(printerPortOfName(printerPortName), 320, 204, PANEL_TEXT_CHARS);
    readKey();
}

// Sends the report; false when the port could not be opened or written.
bool printReport(std::string (*report)(), const char* jobKind) {
    DosFile* printer = dosOpen(printerPortName, "w");
    if (printer == nullptr) return false;
    dosSetPrintTitle(printer, printJobTitle(jobKind).c_str());
    bool sent = writeReportText(printer, report());
    return dosClose(printer) && sent;
}

}  // namespace

void runTextPrintoutOf(std::string (*report)(), const char* jobKind) {
    for (;;) {
        loadPortName();
        drawConfirmationPanel();
        showSettingsMessage(portConfigMessage());
        uint16_t key = readKeyAmong("\x1bSP");
        if (key == KEY_ESC) return;
        if (key == 'S') {
            runPortPanel();
            continue;
        }
        // A port that cannot take the report is as good as one not ready:
        // tell the user rather than lose the report.
        if (!printerReady() || !printReport(report, jobKind)) {
            showPortError();
            continue;
        }
        return;
    }
}

void printTextReport(std::string (*report)(), const char* jobKind) {
    drawPrintWindow();
    runTextPrintoutOf(report, jobKind);
}

bool writeReportText(DosFile* printer, const std::string& report) {
    return dosWrite(printer, report.data(), report.size());
}
