// What every page of the bow card is drawn with: the window over the drawing
// area with its heading and the set-up's description, text placed by its
// justification, the menu line with its red key letters, dotted lines.
#pragma once

#include <cstdint>
#include <string>

// One raised window over the drawing area, the heading, the description
// and the menu line in it.
inline constexpr int PANEL_LEFT = 8, PANEL_TOP = 4, PANEL_RIGHT = 629, PANEL_BOTTOM = 446;
inline constexpr int CENTRE_X = 319;
inline constexpr int HEADING_Y = 16, TITLE_Y = 28;
inline constexpr int MENU_Y = 432;

// Text at (x, y) in colour, justified horizontally as justify, centred
// vertically.
void writeText(int x, int y, int colour, int justify, const std::string& text);

// A menu line in the panel: the text, its red key letters, and the keys
// its words press.
struct MenuKey {
    int from, count;
    uint16_t key;
};
void drawMenu(const char* text, const char* mask, const MenuKey* keys, int count);

// The frame of a page: the program's title bar and frame, the status bar,
// the window, its heading and the set-up's description.
void drawPageFrame(const char* status, const char* heading);

// Asks for a value over the window from areaTop down: "Enter" and the
// prompt centred from promptY, the entry box under them. True, with the
// value, when it was confirmed; the caller draws its page again.
bool enterCardValue(int areaTop, int promptY, const std::string& prompt, double& value);

// A dotted line across or down, a dot every third pixel.
void dottedLine(int x1, int y1, int x2, int y2, int colour);
