// The screen kit: text lines, text style, panels and bars. Keys are read
// through key_reader.h, figures made by figures.h.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "state/text_state.h"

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

// Formats printf-style (140-byte buffer), writes it at the cursor in the
// current colour, font and justification, then moves the cursor down by
// textheight("H") + 2. The format is a literal; user text and figures made
// elsewhere go through "%s".
void drawTextLine(TextCursor& cursor, const char* format, ...) __attribute__((format(printf, 2, 3)));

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
// of its label, named for a host that shows the keys by hintWords.
void drawKeyHints(int x, int y, const char* const lines[], const char* const labels[], int count);
// What a key hint's line says its key does: the words after the key's label
// (and a "to"), blanks single, the first letter a capital ("N  number" ->
// "Number", "ESC to abort" -> "Abort"); the line whole if it does not start
// with the label.
std::string hintWords(const char* line, const char* label);
// outtextxy in the colour in force, the whole text (blanks too) a place
// that presses key: a red key label padded to the length of its choice,
// whose words label gives.
void drawKeyText(int x, int y, const char* text, uint16_t key, const char* label = nullptr);
// drawTextLine(cursor, "%s", text), the line a place that presses key;
// label: its words where the text is a key label over them.
void drawKeyTextLine(TextCursor& cursor, const char* text, uint16_t key, const char* label = nullptr);

// The marker: a small upward-pointing solid triangle with its apex at (x, y),
// drawn in colour (setcolor) as one polyline. The main screen's balance
// markers and their legend, the bow card's chosen point.
void drawMarkerGlyph(int x, int y, int colour);

// The result box at (25, 325)-(270, 410) of Edit, Calculate and File's Open:
// outline in colour 5 with inner bottom and right lines, white top and left.
void drawResultBox();

// The hot-letter overlay: text in bodyColour, then at the same point the
// mask (blanks except the key letters) in red. Each key letter with the word
// it starts is a place that presses that letter's key.
void drawHotText(int x, int y, const char* text, const char* mask, int bodyColour);
// Those places alone, for hot text the screen shows already.
void addHotTextPlaces(int x, int y, const char* text, const char* mask);

// Clears the screen and draws the title bar and frame; the drawing area is
// the viewport afterwards.
void drawWindowFrame(const char* title);
// Rectangle round the current viewport in white, its top line in colour 5.
void drawFrameBorder();
// The message bar at the bottom of the screen; the drawing area afterwards.
void drawStatusBar(const char* message);
// The same, its message a place that presses key ("Press any key").
void drawStatusBarKey(const char* message, uint16_t key);
// Names the set-up in the bottom bar and waits for one console keystroke.
void showDescriptionAndWait();
// The set-up named by a library description (cut to DESCRIPTION_SIZE - 1
// bytes), or left without one, with the window's title following either way:
// "FLETCHWISE PLUS - " and the description, or "FLETCHWISE PLUS".
void nameSetup(const std::string& description);
void untitleSetup();
// Sets the drawing area (1, 13)-(638, 466) as the viewport, clipping on.
void setDrawingArea();
