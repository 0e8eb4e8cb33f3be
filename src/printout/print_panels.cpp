// The panels and words every printout shares.
#include "printout/print_panels.h"

#include <cstring>

#include "platform/print/printer.h"
#include "platform/screen/graphics.h"
#include "state/state.h"
#include "ui/screen_kit.h"

namespace {

// One row per trouble that has words. With `after` set the text is before + name + after; `brief`
// goes with the name alone, so `before` is dropped too when the long form does not fit.
struct TroubleWords {
    PrinterTrouble trouble;
    const char* before;  // the words before the printer's name
    const char* after;   // after it; null: the words do not name the printer
    const char* brief;   // after the name when the long form does not fit
};

const TroubleWords TROUBLE_WORDS[] = {
    {PRINT_SYSTEM_MISSING, "No print system", nullptr, nullptr},
    {PRINT_SYSTEM_DOWN, "Print system not running", nullptr, nullptr},
    {PRINT_SYSTEM_SILENT, "Print system not answering", nullptr, nullptr},
    {PRINT_NO_DEFAULT, "No printer set up", nullptr, nullptr},
    {PRINT_QUEUE_UNKNOWN, "No printer named ", "", ": no such printer"},
    {PRINT_QUEUE_REJECTING, "Printer ", " is not accepting jobs", ": not accepting jobs"},
    {PRINT_QUEUE_STOPPED, "Printer ", " is stopped", ": stopped"},
    {PRINT_JOB_REFUSED, "Printer ", " refused the job", ": job refused"},
    {PRINT_COMMAND_FAILED, "Print command failed", nullptr, nullptr},
    {PRINT_COMMAND_STUCK, "Print command did not finish", nullptr, nullptr},
};

// The name and the brief words, the name cut short to fit.
std::string briefText(std::string name, const char* brief, size_t maxChars) {
    size_t fixed = std::strlen(brief);
    if (name.size() + fixed > maxChars) {
        // Three characters go to the dots: with 34 allowed and ": stopped" (9), 34 - 9 - 3 leaves
        // 22 of the name, 34 in all. With hardly any room one character is still kept, so the
        // result can exceed maxChars and printerTroubleText cuts it.
        size_t room = maxChars > fixed + 4 ? maxChars - fixed - 3 : 1;
        name = name.substr(0, room) + "...";
    }
    return name + brief;
}

}  // namespace

void refillPrintPanel() {
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    // Two pixels inside the panel of drawPrintWindow on each side, so its edge is not painted
    // over; the two sets of coordinates must change together.
    bar(182, 152, 458, 258);
}

void drawPrintWindow() {
    drawStatusBar("Esc to abort...");
    drawPanel(180, 150, 460, 260, RAISED_WINDOW, "LTBR");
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
    return title + (programFlags.hasDescription == 0 ? "Untitled" : setupTitle());
}

std::string printerTroubleText(int port, int maxChars) {
    PrinterProblem problem = printerProblem(port);
    // A negative limit would turn into a huge size_t, so it counts as zero.
    size_t limit = maxChars > 0 ? static_cast<size_t>(maxChars) : 0;
    for (const TroubleWords& words : TROUBLE_WORDS) {
        if (words.trouble != problem.trouble) continue;
        std::string text = words.before;
        if (words.after != nullptr) text += problem.printer + words.after;
        // With 34 allowed, "Printer " and " is stopped" take 19, so a name of 16 characters or
        // more switches to the brief form.
        if (text.size() > limit && words.brief != nullptr) text = briefText(problem.printer, words.brief, limit);
        // Last resort for phrases without a brief form and for limits too small even for that.
        if (text.size() > limit) text.resize(limit);
        return text;
    }
    return "";
}

void drawPrinterTrouble(int port, int x, int y, int maxChars) {
    std::string text = printerTroubleText(port, maxChars);
    // Returning here leaves the justification and colour as the caller set them.
    if (text.empty()) return;
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(COLOUR_DARK);
    outtextxy(x, y, text.c_str());
    setcolor(COLOUR_RED);
}
