// The panels, files and words both printouts share.
#include "screens/print/print_panels.h"

#include <cstring>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "state/state.h"
#include "ui/screen_kit.h"

namespace {

// One trouble's wording, split around the printer's name so that printerTroubleText can shorten
// the name and keep the words that tell what is wrong.
struct TroubleWords {
    PrinterTrouble trouble;
    const char* before;  // the words before the printer's name
    const char* after;   // after it; null: the words do not name the printer
};

// Searched by trouble, first match wins, so row order does not matter. A trouble without a row
// yields an empty text and nothing is drawn.
const TroubleWords TROUBLE_WORDS[] = {
    {PRINT_SYSTEM_MISSING, "No print system", nullptr},
    {PRINT_SYSTEM_DOWN, "Print system not running", nullptr},
    {PRINT_SYSTEM_SILENT, "Print system not answering", nullptr},
    {PRINT_NO_DEFAULT, "No printer set up", nullptr},
    {PRINT_QUEUE_UNKNOWN, "No printer named ", ""},
    {PRINT_QUEUE_REJECTING, "Printer ", " is not accepting jobs"},
    {PRINT_QUEUE_STOPPED, "Printer ", " is stopped"},
    {PRINT_JOB_REFUSED, "Printer ", " refused the job"},
    {PRINT_COMMAND_FAILED, "Print command failed", nullptr},
    {PRINT_COMMAND_STUCK, "Print command did not finish", nullptr},
};

}  // namespace

void refillPrintPanel() {
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    // Two pixels inside the panel at 180, 150 to 460, 260, so its bevelled edges stay standing.
    bar(182, 152, 458, 258);
}

bool readSettingsLine(const char* name, char* buffer, int size) {
    DosFile* file = dosOpen(name, "r");
    if (file == nullptr) return false;
    // An empty file still counts as read: the caller gets true and a terminated empty string, so
    // size must be at least 1.
    if (dosGets(buffer, size, file) == nullptr) buffer[0] = '\0';
    dosClose(file);
    return true;
}

void writeSettingsFile(const char* name, const std::string& contents, bool textMode) {
    // A failed write is only reported on the console; the caller gets no result and carries on.
    if (!dosReplaceFile(name, contents, textMode)) {
        consoleWrite((std::string("\n*** Cannot create ") + name).c_str());
    }
}

void drawPrintTypePanel() {
    drawStatusBar("Esc to abort...");
    drawPanel(180, 150, 460, 260, RAISED_WINDOW, "LTBR");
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
    // Red digits go over the dark ones, so x 235 and y 210 and 230 must match where the lines
    // above were drawn.
    drawKeyText(235, 210, "1.               ", '1');
    drawKeyText(235, 230, "2.                  ", '2');
}

bool printerReady() {
    bool ready = false;
    // Every port is asked, as the BIOS calls were made.
    for (int port = 0; port < 4; ++port)
        if (biosPrinterStatus(port) == PRINTER_READY) ready = true;
    return ready;
}

std::string printJobTitle(const char* kind) {
    std::string title = std::string("FLETCHWISE PLUS ") + kind + " - ";
    // Without a description, kind "picture" gives "FLETCHWISE PLUS picture - Untitled".
    return title + (programFlags.hasDescription == 0 ? "Untitled" : setupTitle());
}

std::string printerTroubleText(int port, int maxChars) {
    PrinterProblem problem = printerProblem(port);
    for (const TroubleWords& words : TROUBLE_WORDS) {
        if (words.trouble != problem.trouble) continue;
        std::string text = words.before;
        // Null and "" differ here: "" still puts the name at the end, as in "No printer named ".
        if (words.after != nullptr) {
            std::string name = problem.printer;
            size_t fixed = text.size() + std::strlen(words.after);
            if (fixed + name.size() > static_cast<size_t>(maxChars)) {
                // With maxChars 54, "Printer " and " is not accepting jobs" take 30, so a name
                // over 24 characters keeps 21 plus "...", 54 in all. The test before the
                // subtraction keeps room from reaching zero or below; at least one character of
                // the name stays.
                size_t room = static_cast<size_t>(maxChars) > fixed + 4 ? maxChars - fixed - 3 : 1;
                name = name.substr(0, room) + "...";
            }
            text += name + words.after;
        }
        // Catches wordings without a name and widths too narrow even for the shortened name.
        if (text.size() > static_cast<size_t>(maxChars)) text.resize(static_cast<size_t>(maxChars));
        return text;
    }
    return "";
}

void drawPrinterTrouble(int port, int x, int y, int maxChars) {
    std::string text = printerTroubleText(port, maxChars);
    // Leaves colour and text justification as they were; past this point the justification stays
    // centred.
    if (text.empty()) return;
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(COLOUR_DARK);
    outtextxy(x, y, text.c_str());
    setcolor(COLOUR_RED);
}
