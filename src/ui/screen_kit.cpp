// The screen kit: key reader, text lines, text style, panels and bars.
#include "ui/screen_kit.h"

#include <strings.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/program_end.h"
#include "platform/input/keyboard.h"
#include "platform/screen/console.h"
#include "platform/screen/graphics.h"
#include "platform/screen/shown.h"
#include "state/state.h"
#include "ui/click_map.h"

namespace {

constexpr int LINE_BUFFER_SIZE = 140;

// The height of "H" in the font in force (8 in the small font).
int letterHeight() {
    return textheight("H");
}

void wholeScreen() {
    setviewport(0, 0, screenMaxX, screenMaxY, 1);
}

}  // namespace

namespace {

// The window's title follows the set-up's description.
void showSetupTitle() {
    static std::string shown = "FLETCHWISE PLUS";
    std::string title = "FLETCHWISE PLUS";
    size_t length = strnlen(arrowDescription, DESCRIPTION_SIZE);
    if (programFlags.hasDescription != 0 && length > 0) {
        title += " - ";
        // A hand-edited library can hold any byte; a title takes plain text.
        for (size_t i = 0; i < length; ++i) {
            unsigned char c = static_cast<unsigned char>(arrowDescription[i]);
            title += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
        }
    }
    if (title == shown) return;
    shown = title;
    setScreenTitle(title.c_str());
}

// The next key typed, or pressed by a click on the click map; with list not
// 0, a click on one of its choices too.
uint16_t nextKey(int list, int* choice) {
    showSetupTitle();
    for (;;) {
        uint16_t bios = 0;
        ScreenClick click{};
        if (!readKeyOrClick(&bios, &click)) return programKey(bios);
        if (click.wheel != 0) {
            if (wheelPlaceAt(click.x, click.y)) return programKey(click.wheel);
            continue;
        }
        ClickPlace place{};
        if (!clickPlaceAt(click.x, click.y, &place)) continue;
        if (place.key != 0) return place.key;
        if (list != 0 && place.list == list) {
            *choice = place.index;
            return KEY_CHOICE;
        }
    }
}

}  // namespace

uint16_t readKey() {
    return nextKey(0, nullptr);
}

uint16_t readKeyOrChoice(int list, int* choice) {
    return nextKey(list, choice);
}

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
    // The key whole: its scan code cannot reach the next read.
    uint16_t key = nextKey(0, nullptr);
    return key < 0x100 ? key : 0;
}

uint16_t keyOfLabel(const char* label, int length) {
    if (!label || length <= 0) return 0;
    if (length == 3 && strncasecmp(label, "esc", 3) == 0) return KEY_ESC;
    if (length == 5 && strncasecmp(label, "enter", 5) == 0) return KEY_ENTER;
    unsigned char c = static_cast<unsigned char>(label[0]);
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return c;
    return 0;
}

double shownValue(double value) {
    return std::isnan(value) ? std::fabs(value) : value;
}

namespace {

// "%.*f" as printf writes it in the default rounding (to the nearest, a tie
// to even, of the value's exact binary fraction), worked out in integers:
// the screens show a figure for every field each time they are drawn. Values
// of 10^12 and more, non-finite ones and more than 6 decimals go to printf.
int writeFixed(char* out, size_t size, double value, int decimals) {
    if (decimals < 0 || decimals > 6 || !std::isfinite(value) || std::fabs(value) >= 1e12 || size < 32)
        return std::snprintf(out, size, "%.*f", decimals, value);
    int exponent;
    double fraction = std::frexp(std::fabs(value), &exponent);
    // |value| = mantissa * 2^-shift exactly, the shift at least 13 here.
    uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    int shift = 53 - exponent;
    uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    __extension__ typedef unsigned __int128 Wide;
    Wide scaled = Wide(mantissa) * scale;  // under 2^73
    uint64_t units = 0;                    // |value| * 10^decimals, rounded
    if (shift < 100) {
        Wide whole = scaled >> shift, rest = scaled - (whole << shift), half = Wide(1) << (shift - 1);
        units = static_cast<uint64_t>(whole);
        if (rest > half || (rest == half && (units & 1))) ++units;
    }  // else below half a unit of the last decimal: 0
    char digits[32];
    int count = 0;
    for (int i = 0; i <= decimals || units != 0; ++i) {
        digits[count++] = static_cast<char>('0' + units % 10);
        units /= 10;
        if (i + 1 == decimals) digits[count++] = '.';
    }
    int length = 0;
    if (std::signbit(value)) out[length++] = '-';
    while (count > 0) out[length++] = digits[--count];
    out[length] = '\0';
    return length;
}

}  // namespace

std::string formatFigure(double value, int decimals, const char* suffix) {
    char text[LINE_BUFFER_SIZE];
    writeFixed(text, sizeof text, shownValue(value), decimals);
    return std::string(text) + suffix;
}

void drawTextLine(TextCursor& cursor, const char* format, ...) {
    char text[LINE_BUFFER_SIZE];
    const char* line = text;
    va_list args;
    va_start(args, format);
    // A string that fits is written as it is, without printf.
    const char* whole = nullptr;
    if (std::strcmp(format, "%s") == 0) {
        va_list copy;
        va_copy(copy, args);
        whole = va_arg(copy, const char*);
        va_end(copy);
    }
    if (whole != nullptr && strnlen(whole, sizeof text) < sizeof text)
        line = whole;
    else
        std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    outtextxy(cursor.x, cursor.y, line);
    cursor.y = static_cast<int16_t>(cursor.y + letterHeight() + 2);
}

int startGraphics() {
    detectedDriver = GR_DETECT;
    int driver = detectedDriver, mode = detectedMode;
    initgraph(&driver, &mode, "");
    detectedDriver = static_cast<int16_t>(driver);
    detectedMode = static_cast<int16_t>(mode);
    int code = graphresult();
    if (code != GR_OK) return code;
    screenMaxX = static_cast<int16_t>(getmaxx());
    screenMaxY = static_cast<int16_t>(getmaxy());
    return GR_OK;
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

void drawPanel(int left, int top, int right, int bottom, const PanelStyle& style, const char* edgeOrder) {
    setfillstyle(SOLID_FILL, style.face);
    bar(left, top, right, bottom);
    drawPanelEdges(left, top, right, bottom, style, edgeOrder);
}

void drawPanelEdges(int left, int top, int right, int bottom, const PanelStyle& style, const char* edgeOrder) {
    for (const char* edge = edgeOrder; *edge; ++edge) {
        bool topOrLeft = *edge == 'T' || *edge == 'L';
        bool lit = style.sunken ? !topOrLeft : topOrLeft;
        setcolor(lit ? style.lit : style.shadow);
        for (int inset = 0; inset < style.width; ++inset) {
            int l = left + inset, t = top + inset, r = right - inset, b = bottom - inset;
            switch (*edge) {
                case 'L':
                    line(l, t, l, b);
                    break;
                case 'T':
                    line(l, t, r, t);
                    break;
                case 'B':
                    line(l, b, r, b);
                    break;
                case 'R':
                    line(r, t, r, b);
                    break;
                default:
                    break;
            }
        }
    }
}

void drawResultBox() {
    drawPanel(25, 325, 270, 410, RAISED_WINDOW, "LBRT");
}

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
    for (int i = 0; i < count; ++i) {
        int lineY = textCursor.y;
        drawTextLine(textCursor, "%s", labels[i]);
        addTextKeyPlace(textCursor.x, lineY, lines[i], 0, static_cast<int>(std::strlen(lines[i])),
                        keyOfLabel(labels[i], static_cast<int>(std::strlen(labels[i]))));
    }
}

void drawKeyText(int x, int y, const char* text, uint16_t key) {
    outtextxy(x, y, text);
    addTextKeyPlace(x, y, text, 0, static_cast<int>(std::strlen(text)), key);
}

void drawKeyTextLine(TextCursor& cursor, const char* text, uint16_t key) {
    int x = cursor.x, y = cursor.y;
    drawTextLine(cursor, "%s", text);
    addTextKeyPlace(x, y, text, 0, static_cast<int>(std::strlen(text)), key);
}

void drawHotText(int x, int y, const char* text, const char* mask, int bodyColour) {
    setcolor(bodyColour);
    outtextxy(x, y, text);
    setcolor(COLOUR_RED);
    outtextxy(x, y, mask);
    // Each run of key letters names a key; its place runs on over the word
    // that the letters start.
    int length = static_cast<int>(std::strlen(mask)), textLength = static_cast<int>(std::strlen(text));
    for (int i = 0; i < length;) {
        if (mask[i] == ' ') {
            ++i;
            continue;
        }
        int end = i;
        while (end < length && mask[end] != ' ') ++end;
        uint16_t key = keyOfLabel(mask + i, end - i);
        int wordEnd = end;
        while (wordEnd < textLength && text[wordEnd] != ' ') ++wordEnd;
        addTextKeyPlace(x, y, mask, i, wordEnd - i, key);
        i = end;
    }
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
