// A page drawn in one raised window over the drawing area: the frame with
// its heading (and the set-up's description), text placed by its
// justification, the menu line with its red key letters, the notes in red,
// dotted lines, and a number typed over the lower part of the page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/field_list.h"

// The window, its heading, the set-up's description and the menu line.
inline constexpr int PANEL_LEFT = 8, PANEL_TOP = 4, PANEL_RIGHT = 629, PANEL_BOTTOM = 446;
inline constexpr int CENTRE_X = 319;
inline constexpr int HEADING_Y = 16, TITLE_Y = 28;
inline constexpr int MENU_Y = 432;

// Text at (x, y) in colour, justified horizontally as justify, centred
// vertically.
void writeText(int x, int y, int colour, int justify, const std::string& text);

// A menu line centred at y: the text, its red key letters, and the keys
// its words press (count characters from from press key).
struct MenuKey {
    int from, count;
    uint16_t key;
};
void drawMenu(const char* text, const char* mask, const MenuKey* keys, int count, int y = MENU_Y);

// The frame of a page: the program's title bar and frame, the status bar,
// the window and its heading.
void drawPageFrame(const char* status, const char* heading);
// The same with the set-up's description under the heading.
void drawSetupPageFrame(const char* status, const char* heading);

// Notes in red, a line each NOTES_STEP apart from (x, top) down, most of
// them at the most.
inline constexpr int NOTES_STEP = 10;
void drawNotes(const std::vector<std::string>& notes, int x, int top, int most);

// A field's label on its bar, the bar red for the marked field, and the
// field's place on the click map over the bar.
struct LabelBar {
    int left, labelX, right;  // the bar, and where its label starts
    int above, below;         // how far the place reaches above and below the label's line
};
void paintLabelBar(const FieldList& list, const LabelBar& shape, int field, int y, const char* label, bool marked);

// A dotted line across or down, a dot every third pixel.
void dottedLine(int x1, int y1, int x2, int y2, int colour);

// What an entry's prompt shows the typing in.
enum EntryBox {
    NUMBER_BOX,       // a number's short box under the prompt
    DESCRIPTION_BOX,  // a description's long one
};
// "Esc to abort..." in the status bar, "Enter" and the prompt centred in
// yellow from y, the box under them; the text cursor is left in the box,
// the colour white.
void drawEntryPrompt(int y, const std::string& prompt, EntryBox box);
// A number typed into the box drawn: true, with the text as typed, after
// Enter; false after Esc.
bool typeNumber(std::string& typed);
// Asks for a number over the window from areaTop down to areaBottom: the
// area cleared, the prompt at promptY, the number typed as typeNumber
// takes it. The caller draws its page again.
bool enterPageNumber(int areaTop, int areaBottom, int promptY, const std::string& prompt, std::string& typed);
