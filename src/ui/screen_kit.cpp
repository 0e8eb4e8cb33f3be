// The screen kit: key reader, text lines, text style, panels and bars.
#include "ui/screen_kit.h"

#include <cstring>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "state/state.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/platform.h"

namespace {

constexpr int LINE_BUFFER_SIZE = 140;

// The height of "H" in the font in force (8 in the small font).
int letterHeight() { return textheight("H"); }

void wholeScreen() { setviewport(0, 0, screenMaxX, screenMaxY, 1); }

}  // namespace

uint16_t readKey() { return programKey(biosReadKey()); }

uint16_t readKeyAmong(const char* keys, int16_t* lastKey) {
    for (;;) {
        uint16_t key = readKey();
        if (lastKey) *lastKey = static_cast<int16_t>(key);
        if (key == 0 || key > 0x7F) continue;
        uint16_t folded = (key >= 'a' && key <= 'z') ? static_cast<uint16_t>(key - 'a' + 'A') : key;
        if (std::strchr(keys, folded) != nullptr) return folded;
    }
}

int readConsoleKeystroke() {
    const int c = consoleReadChar();
    if (c == 0) consoleReadChar();
    return c;
}

double shownValue(double value) { return std::isnan(value) ? std::fabs(value) : value; }

std::string formatFigure(double value, int decimals, const char* suffix) {
    char text[LINE_BUFFER_SIZE];
    std::snprintf(text, sizeof text, "%.*f", decimals, shownValue(value));
    return std::string(text) + suffix;
}

void drawTextLine(TextCursor& cursor, const char* format, ...) {
    char text[LINE_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    outtextxy(cursor.x, cursor.y, text);
    cursor.y = static_cast<int16_t>(cursor.y + letterHeight() + 2);
}

void fatalGraphicsError(int code) {
    // Take the message before closing, then leave text mode if graphics are up.
    std::string message = grapherrormsg(code);
    if (graphicsOpen()) closegraph();
    consoleWrite((" Graphics System Error: " + message + "\n").c_str());
    endProgram(1);
}

void setTextStyleChecked(int font, int direction, int size) {
    graphresult();
    settextstyle(font, direction, size);
    int code = graphresult();
    if (code != GR_OK) fatalGraphicsError(code);
}

void drawPanel(int left, int top, int right, int bottom, const PanelStyle& style,
               const char* edgeOrder) {
    setfillstyle(SOLID_FILL, style.face);
    bar(left, top, right, bottom);
    drawPanelEdges(left, top, right, bottom, style, edgeOrder);
}

void drawPanelEdges(int left, int top, int right, int bottom, const PanelStyle& style,
                    const char* edgeOrder) {
    for (const char* edge = edgeOrder; *edge; ++edge) {
        bool topOrLeft = *edge == 'T' || *edge == 'L';
        bool lit = style.sunken ? !topOrLeft : topOrLeft;
        setcolor(lit ? style.lit : style.shadow);
        for (int inset = 0; inset < style.width; ++inset) {
            int l = left + inset, t = top + inset, r = right - inset, b = bottom - inset;
            switch (*edge) {
                case 'L': line(l, t, l, b); break;
                case 'T': line(l, t, r, t); break;
                case 'B': line(l, b, r, b); break;
                case 'R': line(r, t, r, b); break;
                default: break;
            }
        }
    }
}

void drawResultBox() { drawPanel(25, 325, 270, 410, RAISED_WINDOW, "LBRT"); }

void drawCentredLines(int colour, std::initializer_list<const char*> lines) {
    setcolor(colour);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    for (const char* text : lines) drawTextLine(textCursor, "%s", text);
}

void drawKeyHints(int x, int y, const char* const lines[], const char* const labels[], int count) {
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    setcolor(COLOUR_YELLOW);
    textCursor.x = static_cast<int16_t>(x);
    textCursor.y = static_cast<int16_t>(y);
    for (int i = 0; i < count; ++i) drawTextLine(textCursor, "%s", lines[i]);
    setcolor(COLOUR_RED);
    textCursor.y = static_cast<int16_t>(y);
    for (int i = 0; i < count; ++i) drawTextLine(textCursor, "%s", labels[i]);
}

void drawHotText(int x, int y, const char* text, const char* mask, int bodyColour) {
    setcolor(bodyColour);
    outtextxy(x, y, text);
    setcolor(COLOUR_RED);
    outtextxy(x, y, mask);
}

void setDrawingArea() {
    int h = letterHeight();
    setviewport(1, h + 5, screenMaxX - 1, screenMaxY - (h + 5), 1);
}

void drawFrameBorder() {
    ViewPort view;
    getviewsettings(&view);
    int width = view.right - view.left, height = view.bottom - view.top;
    setlinestyle(SOLID_LINE, 0, 1);
    setcolor(COLOUR_WHITE);
    rectangle(0, 0, width, height);
    setcolor(COLOUR_DARK);
    line(0, 0, width, 0);
}

void drawWindowFrame(const char* title) {
    cleardevice();
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    bar(0, 0, 639, 12);
    setcolor(COLOUR_WHITE);
    line(0, 0, 639, 0);
    setcolor(COLOUR_DARK);
    wholeScreen();
    int h = letterHeight();
    setTextStyleChecked(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    outtextxy(screenMaxX / 2, 3, title);
    setviewport(0, h + 4, screenMaxX, screenMaxY - h - 4, 1);
    drawFrameBorder();
    setDrawingArea();
}

void drawStatusBar(const char* message) {
    wholeScreen();
    setTextStyleChecked(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    setlinestyle(SOLID_LINE, 0, 1);
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    int h = letterHeight();
    bar(0, screenMaxY - (h + 4), screenMaxX, screenMaxY);
    setcolor(COLOUR_WHITE);
    line(0, screenMaxY - (h + 4), screenMaxX, screenMaxY - (h + 4));
    setcolor(COLOUR_RED);
    outtextxy(screenMaxX / 2, screenMaxY - h - 1, message);
    setDrawingArea();
}

void showDescriptionAndWait() {
    drawStatusBar(" ");
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    wholeScreen();
    textCursor.x = 320;
    textCursor.y = 474;
    setcolor(COLOUR_DARK);
    drawTextLine(textCursor, "%s", setupTitle().c_str());
    setDrawingArea();
    readConsoleKeystroke();
}
