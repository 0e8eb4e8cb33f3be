// The screen kit: key reader, text lines, text style, panels and bars.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/base/keys.h"
#include "state/text_state.h"

// The key code readKey gives for a BIOS key: its ASCII code, or 0x100 + its
// scan code for a key without one.
inline constexpr uint16_t programKey(uint16_t bios) {
    return (bios & 0xFF) != 0 ? static_cast<uint16_t>(bios & 0xFF) : static_cast<uint16_t>(0x100 + (bios >> 8));
}

// Key codes the program tests, from the one key table.
inline constexpr uint16_t KEY_BACKSPACE = programKey(BIOS_BACKSPACE);
inline constexpr uint16_t KEY_TAB = programKey(BIOS_TAB);
inline constexpr uint16_t KEY_ENTER = programKey(BIOS_ENTER);
inline constexpr uint16_t KEY_ESC = programKey(BIOS_ESC);
inline constexpr uint16_t KEY_SPACE = programKey(BIOS_SPACE);
inline constexpr uint16_t KEY_F1 = programKey(biosFunctionKey(1));
inline constexpr uint16_t KEY_UP = programKey(BIOS_UP);
inline constexpr uint16_t KEY_PGUP = programKey(BIOS_PGUP);
inline constexpr uint16_t KEY_DOWN = programKey(BIOS_DOWN);
inline constexpr uint16_t KEY_PGDN = programKey(BIOS_PGDN);
static_assert(KEY_ENTER == 13 && KEY_F1 == 0x13B && KEY_DOWN == 0x150, "key codes as readKey gives them");

// Palette colours.
inline constexpr int COLOUR_BACKGROUND_BLUE = 1;
inline constexpr int COLOUR_CYAN = 3;
inline constexpr int COLOUR_RED = 4;
inline constexpr int COLOUR_DARK = 5;  // shows black once the main screen is drawn
inline constexpr int COLOUR_BROWN = 6;
inline constexpr int COLOUR_LIGHT_GREY = 7;
inline constexpr int COLOUR_DARK_GREY = 8;
inline constexpr int COLOUR_LIGHT_BLUE = 9;
inline constexpr int COLOUR_LIGHT_GREEN = 10;
inline constexpr int COLOUR_LIGHT_CYAN = 11;
inline constexpr int COLOUR_LIGHT_MAGENTA = 13;
inline constexpr int COLOUR_YELLOW = 14;
inline constexpr int COLOUR_WHITE = 15;

// readKeyOrChoice: a click on a choice of the list asked for.
inline constexpr uint16_t KEY_CHOICE = 0x300;

// One key: its ASCII code, or 0x100 + scan code for a key without one. A
// click on a place of the click map (click_map.h) that presses a key gives
// that key; other clicks do nothing. Each read first names the window after
// the set-up: "FLETCHWISE PLUS", or "FLETCHWISE PLUS - " and its description.
uint16_t readKey();
// readKey, and a click on a choice of list gives KEY_CHOICE with the choice
// in *choice.
uint16_t readKeyOrChoice(int list, int* choice);
// One console keystroke: its character, or 0 for a key without one, whose
// scan code is taken too so it cannot reach the next read. Clicks as readKey.
int readConsoleKeystroke();
// Reads keys until one of `keys` (ASCII characters; a letter stands for
// either case, "\x1b" for Esc) and gives it, a letter in upper case. Every
// key read is stored in *lastKey when it is given, as typed.
uint16_t readKeyAmong(const char* keys, int16_t* lastKey = nullptr);
// The key a label names: "ESC" (any case) Esc, "Enter" Enter, else its
// first character when that is a letter or digit; 0 for any other.
uint16_t keyOfLabel(const char* label, int length);

// Formats printf-style (140-byte buffer), writes it at the cursor in the
// current colour, font and justification, then moves the cursor down by
// textheight("H") + 2. The format is a literal; user text and figures made
// elsewhere go through "%s".
void drawTextLine(TextCursor& cursor, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A figure as printf should see it: a NaN loses its sign, so every
// not-a-number shows as "nan" (never "-nan"); infinities keep theirs.
double shownValue(double value);
// A figure with `decimals` decimals as the screens show it (shownValue),
// then suffix: formatFigure(8, 1, "%") is "8.0%".
std::string formatFigure(double value, int decimals, const char* suffix = "");

// settextstyle with its error check: a rejected style closes graphics,
// writes " Graphics System Error: ..." and ends with status 1.
void setTextStyleChecked(int font, int direction, int size);

// Opens graphics as start-up does: initgraph detects the adapter, and the
// driver, mode and screen size are kept in the program state. The
// graphresult code.
int startGraphics();

// The one fatal-error funnel for graphics errors.
[[noreturn]] void fatalGraphicsError(int code);

// A bevelled panel: face bar, then each edge as one or two lines (the second
// a pixel inside). Raised panels light top and left; sunken ones bottom and
// right. edgeOrder lists the edges in drawing order, e.g. "LTBR" (the last
// drawn edge owns the corner pixels).
struct PanelStyle {
    int face;     // fill colour
    int lit;      // colour of the lit edges
    int shadow;   // colour of the shadowed edges
    int width;    // 1 or 2 lines an edge
    bool sunken;  // lit edges bottom and right
};
inline constexpr PanelStyle RAISED_WINDOW{COLOUR_LIGHT_GREY, COLOUR_WHITE, COLOUR_DARK, 2, false};
inline constexpr PanelStyle TITLE_PANEL{COLOUR_LIGHT_GREY, COLOUR_WHITE, COLOUR_DARK_GREY, 2, false};
inline constexpr PanelStyle ENTRY_BOX_1{COLOUR_DARK_GREY, COLOUR_WHITE, COLOUR_DARK, 1, true};
inline constexpr PanelStyle ENTRY_BOX_2{COLOUR_DARK_GREY, COLOUR_WHITE, COLOUR_DARK, 2, true};
inline constexpr PanelStyle TEXT_WELL{COLOUR_CYAN, COLOUR_WHITE, COLOUR_DARK, 1, true};
void drawPanel(int left, int top, int right, int bottom, const PanelStyle& style, const char* edgeOrder);
// The edges alone, over whatever is already there (the face is not used).
void drawPanelEdges(int left, int top, int right, int bottom, const PanelStyle& style, const char* edgeOrder);

// Lines centred both ways at the shared text cursor, in one colour.
void drawCentredLines(int colour, std::initializer_list<const char*> lines);

// Key hints left-aligned from (x, y), one a line in yellow, then each line's
// key label over its start in red. Each line is a place that presses the key
// of its label.
void drawKeyHints(int x, int y, const char* const lines[], const char* const labels[], int count);
// outtextxy in the colour in force, the whole text (blanks too) a place
// that presses key: a red key label padded to the length of its choice.
void drawKeyText(int x, int y, const char* text, uint16_t key);
// drawTextLine(cursor, "%s", text), the line a place that presses key.
void drawKeyTextLine(TextCursor& cursor, const char* text, uint16_t key);

// The result box at (25, 325)-(270, 410) of Edit, Calculate and File's Open:
// outline in colour 5 with inner bottom and right lines, white top and left.
void drawResultBox();

// The hot-letter overlay: text in bodyColour, then at the same point the
// mask (blanks except the key letters) in red. Each key letter with the word
// it starts is a place that presses that letter's key.
void drawHotText(int x, int y, const char* text, const char* mask, int bodyColour);

// Clears the screen and draws the title bar and frame; the drawing area is
// the viewport afterwards.
void drawWindowFrame(const char* title);
// Rectangle round the current viewport in white, its top line in colour 5.
void drawFrameBorder();
// The message bar at the bottom of the screen; the drawing area afterwards.
void drawStatusBar(const char* message);
// Names the set-up in the bottom bar and waits for one console keystroke.
void showDescriptionAndWait();
// Sets the drawing area (1, 13)-(638, 466) as the viewport, clipping on.
void setDrawingArea();
