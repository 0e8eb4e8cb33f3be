// The furniture every page of the bow card is drawn with.
#include "screens/bow/card_page.h"

#include <algorithm>

#include "platform/screen/graphics.h"
#include "state/state.h"
#include "ui/click_map.h"
#include "ui/number_entry.h"
#include "ui/screen_kit.h"

// Draws the shared parts of a card page and reads a typed value over one. drawPageFrame comes
// first because it repaints the window; writeText, dottedLine and drawMenu then draw on top of it.
// Colour and justification set here stay set afterwards, so code that draws directly must choose
// its own.
void writeText(int x, int y, int colour, int justify, const std::string& text) {
    setcolor(colour);
    settextjustify(justify, CENTER_TEXT);
    outtextxy(x, y, text.c_str());
}

// The mask is drawn over the text at the same centre, so both need the same length, with blanks
// wherever the mask has no key letter. A key's from and count are character positions in text: {9,
// 5, 'P'} covers characters 9 to 13.
void drawMenu(const char* text, const char* mask, const MenuKey* keys, int count) {
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(COLOUR_DARK);
    outtextxy(CENTRE_X, MENU_Y, text);
    setcolor(COLOUR_RED);
    outtextxy(CENTRE_X, MENU_Y, mask);
    for (int i = 0; i < count; ++i) addTextKeyPlace(CENTRE_X, MENU_Y, text, keys[i].from, keys[i].count, keys[i].key);
}

// The frame of a page: the program's title bar and frame, the status bar,
// the window, its heading and the set-up's description.
void drawPageFrame(const char* status, const char* heading) {
    setviewport(0, 0, screenMaxX, screenMaxY, 1);
    drawWindowFrame("FLETCHWISE PLUS");
    setbkcolor(COLOUR_BACKGROUND_BLUE);
    setpalette(COLOUR_DARK, 0);
    setlinestyle(SOLID_LINE, 0, 1);
    drawStatusBar(status);
    drawPanel(PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM, RAISED_WINDOW, "LTBR");
    writeText(CENTRE_X, HEADING_Y, COLOUR_YELLOW, CENTER_TEXT, heading);
    writeText(CENTRE_X, TITLE_Y, COLOUR_DARK, CENTER_TEXT, setupTitle());
}

bool enterCardValue(int areaTop, int promptY, const std::string& prompt, double& value) {
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    bar(PANEL_LEFT + 2, areaTop, PANEL_RIGHT - 2, PANEL_BOTTOM - 2);
    drawStatusBar("Esc to abort...");
    textCursor.x = CENTRE_X + 1;
    textCursor.y = promptY;
    drawCentredLines(COLOUR_YELLOW, {"Enter", prompt.c_str()});
    drawPanel(273, textCursor.y, 367, textCursor.y + 16, ENTRY_BOX_2, "BRLT");
    setcolor(COLOUR_WHITE);
    textCursor.x = 290;
    entryText[0] = '\0';
    enterNumber();
    // Read before the buffer is cleared, and stored even when the entry was not confirmed, so
    // callers may use value only on true.
    value = entryTextValue();
    entryText[0] = '\0';
    if (entryStatus != ENTRY_CONFIRMED) return false;
    entryStatus = 0;
    return true;
}

// Unequal x values give a line across at y1, and y2 is then ignored. From 10 to 20 the dots fall
// on 10, 13, 16 and 19, so the far end may have none.
void dottedLine(int x1, int y1, int x2, int y2, int colour) {
    if (x1 == x2) {
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); y += 3) putpixel(x1, y, colour);
    } else {
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); x += 3) putpixel(x, y1, colour);
    }
}
