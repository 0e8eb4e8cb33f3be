// The furniture of a page in one raised window.
#include "ui/window_page.h"

#include <algorithm>

#include "platform/screen/graphics.h"
#include "state/state.h"
#include "ui/click_map.h"
#include "ui/number_entry.h"
#include "ui/screen_kit.h"

// Draws pages held in one raised window and reads the numbers typed on them. drawPageFrame comes
// first, since it clears the screen and leaves the drawing area as the viewport that the other
// coordinates count from. For an entry, the prompt leaves textCursor inside its box, the entry
// field reads there, and typeNumber moves the result out of the shared entryText and entryStatus.
void writeText(int x, int y, int colour, int justify, const std::string& text) {
    setcolor(colour);
    settextjustify(justify, CENTER_TEXT);
    outtextxy(x, y, text.c_str());
}

void drawMenu(const char* text, const char* mask, const MenuKey* keys, int count, int y) {
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(COLOUR_DARK);
    outtextxy(CENTRE_X, y, text);
    setcolor(COLOUR_RED);
    outtextxy(CENTRE_X, y, mask);
    // from and count index characters of text, so they must be changed along with its wording.
    for (int i = 0; i < count; ++i) addTextKeyPlace(CENTRE_X, y, text, keys[i].from, keys[i].count, keys[i].key);
}

void drawPageFrame(const char* status, const char* heading) {
    // drawWindowFrame paints its title bar before it sets a viewport itself; a smaller one left by
    // the last page would shift and clip it.
    setviewport(0, 0, screenMaxX, screenMaxY, 1);
    drawWindowFrame("FLETCHWISE PLUS");
    setbkcolor(COLOUR_BACKGROUND_BLUE);
    setpalette(COLOUR_DARK, 0);
    setlinestyle(SOLID_LINE, 0, 1);
    drawStatusBar(status);
    drawPanel(PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM, RAISED_WINDOW, "LTBR");
    writeText(CENTRE_X, HEADING_Y, COLOUR_YELLOW, CENTER_TEXT, heading);
}

void drawSetupPageFrame(const char* status, const char* heading) {
    drawPageFrame(status, heading);
    writeText(CENTRE_X, TITLE_Y, COLOUR_DARK, CENTER_TEXT, setupTitle());
}

void drawNotes(const std::vector<std::string>& notes, int x, int top, int most) {
    int y = top, shown = 0;
    for (const std::string& note : notes) {
        // Stops after most notes; 0 draws none, and a negative limit is not reached, so all are
        // drawn.
        if (shown++ == most) break;
        writeText(x, y, COLOUR_RED, LEFT_TEXT, note);
        y += NOTES_STEP;
    }
}

void paintLabelBar(const FieldList& list, const LabelBar& shape, int field, int y, const char* label, bool marked) {
    setfillstyle(SOLID_FILL, marked ? COLOUR_RED : COLOUR_LIGHT_GREY);
    // The painted bar is ten rows high; the click place has its own reach through above and below.
    bar(shape.left, y - 5, shape.right, y + 4);
    writeText(shape.labelX, y, COLOUR_DARK, LEFT_TEXT, label);
    addFieldPlace(list, field, shape.left, y - shape.above, shape.right, y + shape.below);
}

void dottedLine(int x1, int y1, int x2, int y2, int colour) {
    if (x1 == x2) {
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); y += 3) putpixel(x1, y, colour);
    } else {
        // A line that is not vertical is drawn level at y1. From 10 to 20 the dots fall on 10, 13,
        // 16 and 19, so the end can stay empty.
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); x += 3) putpixel(x, y1, colour);
    }
}

void drawEntryPrompt(int y, const std::string& prompt, EntryBox box) {
    drawStatusBar("Esc to abort...");
    textCursor.x = CENTRE_X + 1;
    textCursor.y = static_cast<int16_t>(y);
    // Moves textCursor down two lines, and the boxes below are placed from its new y.
    drawCentredLines(COLOUR_YELLOW, {"Enter", prompt.c_str()});
    if (box == DESCRIPTION_BOX) {
        drawPanel(120, textCursor.y + 2, 520, textCursor.y + 14, ENTRY_BOX_1, "LTBR");
        textCursor.x = 131;
    } else {
        drawPanel(273, textCursor.y, 367, textCursor.y + 16, ENTRY_BOX_2, "BRLT");
        textCursor.x = 290;
    }
    setcolor(COLOUR_WHITE);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
}

bool typeNumber(std::string& typed) {
    entryText[0] = '\0';
    enterNumber();
    // Copied before the shared buffer is emptied, and also when the entry was not confirmed, so
    // callers must check the result.
    typed = entryText;
    entryText[0] = '\0';
    const bool confirmed = entryStatus == ENTRY_CONFIRMED;
    entryStatus = 0;
    return confirmed;
}

bool enterPageNumber(int areaTop, int areaBottom, int promptY, const std::string& prompt, std::string& typed) {
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    // Two pixels in from each side, which spares the panel's two-line edges.
    bar(PANEL_LEFT + 2, areaTop, PANEL_RIGHT - 2, areaBottom);
    drawEntryPrompt(promptY, prompt, NUMBER_BOX);
    return typeNumber(typed);
}
