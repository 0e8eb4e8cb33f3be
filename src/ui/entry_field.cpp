// The key loop the numeric and the description entry fields share.
#include "ui/entry_field.h"

#include "platform/input/keyboard.h"
#include "platform/screen/graphics.h"
#include "state/state.h"
#include "ui/key_reader.h"
#include "ui/screen_kit.h"

namespace {

constexpr int CHAR_LINE_OFFSET = 9;  // character line below the cursor's y at call time

}  // namespace

bool readEntryField(const EntryField& field) {
    int count = 0;
    int echoX = textCursor.x;
    const int cell = textwidth("H");
    const int16_t charLine = static_cast<int16_t>(textCursor.y + CHAR_LINE_OFFSET);

    for (;;) {
        textCursor.y = charLine;
        // Keys without a code come as 0 and then the scan code.
        const int c = consoleReadChar();
        if (c == 0 && !field.scanCodesAsCharacters) {
            consoleReadChar();  // the scan code: an arrow is no letter
            continue;
        }

        if (c == KEY_ENTER) {
            if (count > 0) return true;
        } else if (c == KEY_ESC) {
            return false;
        } else if (c == KEY_BACKSPACE) {
            // Nothing to rub out on an empty field: ignore it, so the count
            // and the text always agree.
            if (count == 0) continue;
            setfillstyle(SOLID_FILL, COLOUR_DARK_GREY);
            bar(echoX - 3, charLine - 4, echoX + field.rubOutRight, charLine + field.rubOutBottom);
            --count;
            field.text[count] = '\0';
            echoX -= cell;
            textCursor.x = static_cast<int16_t>(echoX);
        } else if (count < field.maxLength && field.accepts(c)) {
            echoX += cell;
            field.text[count] = static_cast<char>(c);
            ++count;
            field.text[count] = '\0';
            textCursor.x = static_cast<int16_t>(echoX);
            drawTextLine(textCursor, "%c", c);
        }
    }
}
