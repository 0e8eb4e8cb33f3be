// The description entry field: up to 48 printable characters echoed one cell
// apart, Backspace rubbing out the last one.
#include "entry/description_entry.h"

#include "app/state.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/screen_kit.h"

void enterDescription() {
    entryStatus = 0;
    descriptionText[0] = '\0';
    int16_t count = 0;
    int cell = textwidth("H");
    int echoX = textCursor.x;
    int16_t characterLine = static_cast<int16_t>(textCursor.y + 9);
    for (;;) {
        textCursor.y = characterLine;
        int c = consoleReadChar();
        if (c >= ' ' && c <= '}') {
            if (count >= DESCRIPTION_MAX) continue;
            echoX += cell;
            descriptionText[count] = static_cast<char>(c);
            ++count;
            descriptionText[count] = '\0';
            textCursor.x = static_cast<int16_t>(echoX);
            drawTextLine(textCursor, "%c", c);
        } else if (c == KEY_ENTER) {
            if (count == 0) continue;
            entryStatus = ENTRY_CONFIRMED;
            return;
        } else if (c == KEY_ESC) {
            programFlags.descriptionAborted = 1;
            return;
        } else if (c == KEY_BACKSPACE) {
            // Nothing to rub out on an empty field; the count never goes below 0.
            if (count == 0) continue;
            setfillstyle(SOLID_FILL, COLOUR_DARK_GREY);
            bar(echoX - 3, characterLine - 4, echoX + 4, characterLine + 3);
            --count;
            descriptionText[count] = '\0';
            echoX -= cell;
        }
    }
}
