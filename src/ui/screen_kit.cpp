// The screen kit: key reader, text lines, text style, panels and bars.
#include "ui/screen_kit.h"

#include <strings.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/cp437.h"
#include "platform/base/program_end.h"
#include "platform/screen/console.h"
#include "platform/screen/graphics.h"
#include "platform/screen/shown.h"
#include "state/state.h"
#include "ui/click_map.h"
#include "ui/key_reader.h"

namespace {

// Draws the shared text lines, panels, bars, hints and frames, and records which texts press a key
// when clicked. Text goes through drawTextLine, which moves the cursor it is given, so successive
// calls stack downwards. Colour, justification, font and viewport are state of the graphics
// library: a routine here often leaves its own settings in force, and callers set theirs again.
// The bars draw in whole-screen coordinates and hand back the drawing area as the viewport. The
// set-up's description lives in the program state, and the window title is rebuilt from it.
constexpr int LINE_BUFFER_SIZE = 140;

// The height of "H" in the font in force (8 in the small font).
int letterHeight() {
    return textheight("H");
}

void wholeScreen() {
    setviewport(0, 0, screenMaxX, screenMaxY, 1);
}

}  // namespace

void drawTextLine(TextCursor& cursor, const char* format, ...) {
    char text[LINE_BUFFER_SIZE];
    const char* line = text;
    va_list args;
    va_start(args, format);
    // A string that fits is written as it is, without printf.
    const char* whole = nullptr;
    if (std::strcmp(format, "%s") == 0) {
        // Reading through a copy leaves args at its start, so vsnprintf can still use it when the
        // string is null or too long.
        va_list copy;
        va_copy(copy, args);
        whole = va_arg(copy, const char*);
        va_end(copy);
    }
    // 139 characters still fit with their terminator; from 140 on vsnprintf cuts the text to 139.
    if (whole != nullptr && strnlen(whole, sizeof text) < sizeof text)
        line = whole;
    else
        std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    outtextxy(cursor.x, cursor.y, line);
    // With a letter height of 8 the next line starts 10 pixels lower; x stays, which lets callers
    // restart a column by resetting y alone.
    cursor.y = static_cast<int16_t>(cursor.y + letterHeight() + 2);
}

int startGraphics() {
    detectedDriver = GR_DETECT;
    // initgraph writes through int pointers while the state keeps 16-bit values, hence the local
    // copies.
    int driver = detectedDriver, mode = detectedMode;
    initgraph(&driver, &mode, "");
    detectedDriver = static_cast<int16_t>(driver);
    detectedMode = static_cast<int16_t>(mode);
    // Reading graphresult also resets it, so the code is kept; on an error the stored screen size
    // stays as it was.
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
    // Clears an error left by an earlier call, which would otherwise be blamed on this style.
    graphresult();
    settextstyle(font, direction, size);
    int code = graphresult();
    if (code != GR_OK) fatalGraphicsError(code);
}

// Starts a click layer before painting; drawPanelEdges alone does not, so edges redrawn over a
// panel leave the layer as it is.
void drawPanel(int left, int top, int right, int bottom, const PanelStyle& style, const char* edgeOrder) {
    startClickLayer();
    setfillstyle(SOLID_FILL, style.face);
    bar(left, top, right, bottom);
    drawPanelEdges(left, top, right, bottom, style, edgeOrder);
}

void drawPanelEdges(int left, int top, int right, int bottom, const PanelStyle& style, const char* edgeOrder) {
    for (const char* edge = edgeOrder; *edge; ++edge) {
        bool topOrLeft = *edge == 'T' || *edge == 'L';
        // Sunken swaps the two colours: 'T' is lit on a raised panel and in shadow on a sunken
        // one.
        bool lit = style.sunken ? !topOrLeft : topOrLeft;
        setcolor(lit ? style.lit : style.shadow);
        for (int inset = 0; inset < style.width; ++inset) {
            // Each further line shrinks the rectangle by a pixel on every side: (25, 325)-(270,
            // 410) becomes (26, 326)-(269, 409).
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
    // The top edge comes last, so the corner pixel (270, 325) is white, while the bottom edge,
    // drawn after the left one, keeps (25, 410) dark.
    drawPanel(25, 325, 270, 410, RAISED_WINDOW, "LBRT");
}

void drawCentredLines(int colour, std::initializer_list<const char*> lines) {
    setcolor(colour);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    // The cursor ends below the last line, and drawEntryPrompt places its box from there.
    for (const char* text : lines) drawTextLine(textCursor, "%s", text);
}

std::string hintWords(const char* line, const char* label) {
    // "N  number", "ESC to abort": what the key does, after its name.
    size_t labelLength = std::strlen(label);
    // The label must end at a blank or the line's end: "N" does not match "Next". An equal prefix
    // means the line has at least labelLength characters, so the one after it can be read.
    if (strncasecmp(line, label, labelLength) != 0 || (line[labelLength] != ' ' && line[labelLength] != '\0'))
        return line;
    const char* words = line + labelLength;
    while (*words == ' ') ++words;
    // The blank is part of the match, so a word such as "total" keeps its first letters.
    if (std::strncmp(words, "to ", 3) == 0) words += 3;
    while (*words == ' ') ++words;
    std::string tidy;
    // A blank is copied only when another character than a blank follows, which joins runs and
    // drops trailing ones: "a  b " gives "a b".
    for (const char* c = words; *c != '\0'; ++c)
        if (*c != ' ' || (c[1] != ' ' && c[1] != '\0')) tidy.push_back(*c);
    // A line holding nothing but its label, such as "ESC", comes back whole.
    if (tidy.empty()) return line;
    if (tidy[0] >= 'a' && tidy[0] <= 'z') tidy[0] = static_cast<char>(tidy[0] - 'a' + 'A');
    return tidy;
}

void drawKeyHints(int x, int y, const char* const lines[], const char* const labels[], int count) {
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    setcolor(COLOUR_YELLOW);
    textCursor.x = static_cast<int16_t>(x);
    textCursor.y = static_cast<int16_t>(y);
    for (int i = 0; i < count; ++i) drawTextLine(textCursor, "%s", lines[i]);
    setcolor(COLOUR_RED);
    // Back to the first line: the labels must step down exactly as the lines did to cover their
    // starts.
    textCursor.y = static_cast<int16_t>(y);
    for (int i = 0; i < count; ++i) {
        // Taken before drawTextLine moves the cursor, so the click place lies on this line and not
        // the next.
        int lineY = textCursor.y;
        drawTextLine(textCursor, "%s", labels[i]);
        addTextKeyPlace(textCursor.x, lineY, lines[i], 0, static_cast<int>(std::strlen(lines[i])),
                        keyOfLabel(labels[i], static_cast<int>(std::strlen(labels[i]))),
                        hintWords(lines[i], labels[i]).c_str());
    }
}

void drawKeyText(int x, int y, const char* text, uint16_t key, const char* label) {
    outtextxy(x, y, text);
    addTextKeyPlace(x, y, text, 0, static_cast<int>(std::strlen(text)), key, label);
}

void drawKeyTextLine(TextCursor& cursor, const char* text, uint16_t key, const char* label) {
    // The place needs the position the text is drawn at, which the cursor has left by then.
    int x = cursor.x, y = cursor.y;
    drawTextLine(cursor, "%s", text);
    addTextKeyPlace(x, y, text, 0, static_cast<int>(std::strlen(text)), key, label);
}

void drawHotText(int x, int y, const char* text, const char* mask, int bodyColour) {
    setcolor(bodyColour);
    outtextxy(x, y, text);
    setcolor(COLOUR_RED);
    // Text and mask must match column for column; with centred text they also need the same
    // length, or the red letters shift.
    outtextxy(x, y, mask);
    addHotTextPlaces(x, y, text, mask);
}

void addHotTextPlaces(int x, int y, const char* text, const char* mask) {
    // Each run of key letters names a key; its place runs on over the word
    // that the letters start.
    int length = static_cast<int>(std::strlen(mask)), textLength = static_cast<int>(std::strlen(text));
    // No step in the loop head: a blank advances i by one, a run of key letters moves it to the
    // run's end.
    for (int i = 0; i < length;) {
        if (mask[i] == ' ') {
            ++i;
            continue;
        }
        int end = i;
        while (end < length && mask[end] != ' ') ++end;
        // A run such as "F1" gives that named key; one that is no key name gives its first letter
        // or digit.
        uint16_t key = keyOfLabel(mask + i, end - i);
        // The scan starts after the key letters, so text may be blank beneath them: " dit" with
        // mask "E   " still gives the word "Edit".
        int wordEnd = end;
        while (wordEnd < textLength && text[wordEnd] != ' ') ++wordEnd;
        // The word as it reads: its key letters, then the rest.
        std::string word(mask + i, static_cast<size_t>(end - i));
        if (wordEnd > end) word.append(text + end, static_cast<size_t>(wordEnd - end));
        addTextKeyPlace(x, y, mask, i, wordEnd - i, key, word.c_str());
        i = end;
    }
}

void setDrawingArea() {
    int h = letterHeight();
    // Later coordinates count from this corner. The height is that of the font in force, so the
    // text style has to be set first.
    setviewport(1, h + 5, screenMaxX - 1, screenMaxY - (h + 5), 1);
}

void drawFrameBorder() {
    ViewPort view;
    getviewsettings(&view);
    // The viewport's corners are screen coordinates but drawing is relative to it, so only the
    // differences are used.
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
    // One pixel larger on each side than the drawing area, so the border lies just outside what
    // pages draw on.
    setviewport(0, h + 4, screenMaxX, screenMaxY - h - 4, 1);
    drawFrameBorder();
    setDrawingArea();
}

void drawStatusBar(const char* message) {
    drawStatusBarKey(message, 0);
}

void drawStatusBarKey(const char* message, uint16_t key) {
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
    // Key 0 means a plain message without a click place.
    if (key != 0)
        addTextKeyPlace(screenMaxX / 2, screenMaxY - h - 1, message, 0, static_cast<int>(std::strlen(message)), key);
    setDrawingArea();
}

void drawMarkerGlyph(int x, int y, int colour) {
    setcolor(colour);
    moveto(x, y);
    // The first three strokes outline the triangle; the rest fill its inside.
    lineto(x + 4, y + 4);
    lineto(x - 4, y + 4);
    lineto(x, y);
    lineto(x, y + 3);
    lineto(x + 2, y + 3);
    lineto(x, y + 1);
    lineto(x - 2, y + 3);
    lineto(x, y + 3);
}

void showDescriptionAndWait() {
    drawStatusBar(" ");
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    // The status bar left the drawing area in force, where y = 474 would fall below the clipped
    // viewport.
    wholeScreen();
    textCursor.x = 320;
    textCursor.y = 474;
    setcolor(COLOUR_DARK);
    drawTextLine(textCursor, "%s", setupTitle().c_str());
    setDrawingArea();
    readConsoleKeystroke();
}

namespace {

void showSetupTitle() {
    std::string title = "FLETCHWISE PLUS";
    // The length is bounded by the array, so a description filling it without a terminator is not
    // read past its end.
    size_t length = strnlen(arrowDescription, DESCRIPTION_SIZE);
    if (programFlags.hasDescription != 0 && length > 0) {
        // A hand-edited library can hold any byte; a title takes no control
        // characters.
        std::string letters(arrowDescription, length);
        // The unsigned cast keeps bytes from 128 up, which a signed char would make negative and
        // turn into '?'; they are converted afterwards.
        for (char& c : letters)
            if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
        title += " - " + utf8FromCp437(letters);
    }
    setScreenTitle(title.c_str());
}

}  // namespace

void nameSetup(const std::string& description) {
    // The state changes first because showSetupTitle reads the description back from it.
    setSetupDescription(description);
    showSetupTitle();
}

void untitleSetup() {
    clearSetupDescription();
    showSetupTitle();
}
