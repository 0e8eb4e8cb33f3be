// The help viewer: fws.hlp in a scrolling text window over the main screen.
#include "screens/help/help.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/platform.h"
#include "platform/screen/console.h"
#include "platform/screen/graphics.h"
#include "screens/main/main_screen.h"
#include "state/state.h"
#include "ui/click_map.h"
#include "ui/key_reader.h"
#include "ui/screen_kit.h"

namespace {

const char* const HELP_FILE = "fws.hlp";
const char* const HELP_MESSAGE = "Up & Down arrow keys     PgUp     PgDn     Esc to abort...";

constexpr int LINE_BUFFER_SIZE = 100;  // one read takes at most 99 characters
constexpr int MAX_LINES = 1000;
constexpr int LINE_STEP = 10;
constexpr int PAGE_STEP = 290;  // 29 lines: the old page's last line tops the new one
constexpr int16_t TOP_LIMIT = 7;
// A page and a line past the 1000th line the window is long empty, so
// scrolling further only risks wrapping the 16-bit position round to the top.
constexpr int16_t BOTTOM_LIMIT = TOP_LIMIT - LINE_STEP * (MAX_LINES + 1) - PAGE_STEP;
constexpr int TEXT_X = 15;

// The text window in screen coordinates: the cyan well inside its dark edges.
constexpr int WINDOW_LEFT = 103, WINDOW_TOP = 83, WINDOW_RIGHT = 538, WINDOW_BOTTOM = 384;

int16_t helpTop = TOP_LIMIT;

void drawLine(int x1, int y1, int x2, int y2, int colour) {
    setcolor(colour);
    line(x1, y1, x2, y2);
}

void drawHelpPanel() {
    drawPanel(90, 60, 550, 385, RAISED_WINDOW, "BRLT");
    drawLine(102, 372, 538, 372, COLOUR_WHITE);
    setfillstyle(SOLID_FILL, COLOUR_CYAN);
    bar(102, 70, 538, 371);
    drawLine(538, 371, 538, 70, COLOUR_WHITE);
    drawLine(102, 371, 102, 70, COLOUR_DARK);
    drawLine(102, 70, 538, 70, COLOUR_DARK);
}

// The fill is still solid cyan; the viewport keeps the dark edges.
void clearTextWindow() {
    bar(1, 1, 457, 322);
}

int16_t clampTop(int top) {
    if (top > TOP_LIMIT) return TOP_LIMIT;
    if (top < BOTTOM_LIMIT) return BOTTOM_LIMIT;
    return static_cast<int16_t>(top);
}

// Draws from the file's start; the viewport clips what lies outside.
void drawHelpText(DosFile* file) {
    dosRewind(file);
    helpTop = clampTop(helpTop);
    textCursor.x = TEXT_X;
    textCursor.y = helpTop;
    char buffer[LINE_BUFFER_SIZE];
    for (int count = 0; count < MAX_LINES; ++count) {
        if (dosGets(buffer, LINE_BUFFER_SIZE, file) == nullptr) break;
        size_t length = std::strlen(buffer);
        if (length > 0) buffer[length - 1] = '\0';
        drawTextLine(textCursor, "%s", buffer);
    }
    // The wheel scrolls the text as Up and Down do.
    addWheelPlace(0, 0, WINDOW_RIGHT - WINDOW_LEFT, WINDOW_BOTTOM - WINDOW_TOP);
}

void scrollBy(DosFile* file, int step) {
    clearTextWindow();
    helpTop = clampTop(helpTop + step);
    drawHelpText(file);
}

}  // namespace

void showHelp() {
    drawStatusBar(HELP_MESSAGE);
    drawHelpPanel();
    setcolor(COLOUR_DARK);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    setviewport(WINDOW_LEFT, WINDOW_TOP, WINDOW_RIGHT, WINDOW_BOTTOM, 1);

    DosFileHandle help(dosOpen(HELP_FILE, "r"));
    DosFile* file = help.get();
    helpTop = TOP_LIMIT;
    if (file == nullptr) {
        consoleWrite("Cannot open Help");
    } else {
        drawHelpText(file);
    }

    for (;;) {
        uint16_t key = readKey();
        if (key == KEY_ESC) break;
        if (file == nullptr) {
            ringBell();
            continue;
        }
        switch (key) {
            case KEY_DOWN:
                scrollBy(file, -LINE_STEP);
                break;
            case KEY_UP:
                scrollBy(file, LINE_STEP);
                break;
            case KEY_PGDN:
                scrollBy(file, -PAGE_STEP);
                break;
            case KEY_PGUP:
                scrollBy(file, PAGE_STEP);
                break;
            default:
                ringBell();
                break;
        }
    }

    help.reset();
    drawMainScreen();
}
