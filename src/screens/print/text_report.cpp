// The text printout: confirmation, port choice, the ready test and the report.
#include "screens/print/text_report.h"

#include <cstdio>
#include <cstring>

#include "calc/balance.h"
#include "platform/dos/dos.h"
#include "platform/print/printer.h"
#include "platform/screen/graphics.h"
#include "screens/print/print_panels.h"
#include "state/state.h"
#include "ui/figures.h"
#include "ui/key_reader.h"
#include "ui/screen_kit.h"

namespace {

const char* const PORT_NAMES[4] = {"LPT1", "LPT2", "LPT3", "LPT4"};

// Characters of the 8-pixel font that fit inside the print-type panel.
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
        drawKeyTextLine(textCursor, label, static_cast<uint16_t>('1' + i));
    }
    textCursor.y = 245;
    drawKeyTextLine(textCursor, "ESC         ", KEY_ESC);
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

// One report line: tab, figure, then `after` (suffix, tab, label, line end).
void appendValue(std::string& out, float value, int decimals, const char* after) {
    out += '\t';
    out += formatFigure(value, decimals);
    out += after;
}

// The report's lines of the main fields 1..6, in field order.
struct ReportLine {
    int decimals;
    const char* after;
};
constexpr ReportLine ARROW_REPORT[ARROW_FIELD_COUNT] = {
    {1, "%\tFront of Center percent\n"},
    {3, "\tBalance position without point\n"},
    {3, "\tLength of arrow without point\n"},
    {1, "g\tWeight of arrow without point\n"},
    {3, "\tLength of point\n"},
    {3, "\tBalance position of point\n"},
};
// The Make fields 1..15, three decimals each.
constexpr const char* MAKE_REPORT[MAKE_FIELD_COUNT] = {
    "\tWeight of shaft per inch\n",
    "\tLength of shaft\n",
    "\tWeight of insert\n",
    "\tLength of insert\n",
    "\tBalance position of insert\n",
    "\tPlacement of insert\n",
    "\tWeight of fletching\n",
    "\tLength of fletching\n",
    "\tBalance position of fletching\n",
    "\tPlacement of fletching\n",
    "\tWeight of fletching glue\n",
    "\tWeight of nock\n",
    "\tLength of nock\n",
    "\tBalance position of nock\n",
    "\tPlacement of nock\n",
};

}  // namespace

void runTextPrintout() {
    runTextPrintoutOf(textReport, "report");
}

void runTextPrintoutOf(std::string (*report)(), const char* jobKind) {
    for (;;) {
        loadPortName();
        drawConfirmationPanel();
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

void loadPortName() {
    std::snprintf(printerPortName, PORT_NAME_SIZE, "%s", "LPT1");
    char line[PORT_NAME_SIZE];
    if (!readSettingsLine("port.cfg", line, PORT_NAME_SIZE)) return;
    for (const char* name : PORT_NAMES)
        if (std::strcmp(line, name) == 0) std::snprintf(printerPortName, PORT_NAME_SIZE, "%s", name);
}

void savePortName(const char* name) {
    char stored[5] = {};
    std::snprintf(stored, sizeof stored, "%s", name);
    writeSettingsFile("port.cfg", stored, true);
}

std::string textReport() {
    // The figures of the set-up as it is now: an Edit changes the values
    // without a full draw of the main screen.
    computeBalance();
    std::string out;
    // The untitled line is indented one tab further.
    out += programFlags.hasDescription == 0 ? "\t\t" : "\t";
    out += setupTitle();
    out += '\n';
    appendValue(out, balanceResults.idealPointWeight, 1, "g\tIdeal point weight\n");
    for (int n = 1; n <= ARROW_FIELD_COUNT; ++n)
        appendValue(out, arrowField(arrowSetup, n), ARROW_REPORT[n - 1].decimals, ARROW_REPORT[n - 1].after);
    out += "\n";
    out += "\tArrow Make settings:\n";
    for (int k = 1; k <= MAKE_FIELD_COUNT; ++k) appendValue(out, makeField(makeSetup, k), 3, MAKE_REPORT[k - 1]);
    out += "\n\n\n";
    return out;
}

bool writeTextReport(DosFile* printer) {
    return writeReportText(printer, textReport());
}

bool writeReportText(DosFile* printer, const std::string& report) {
    return dosWrite(printer, report.data(), report.size());
}
