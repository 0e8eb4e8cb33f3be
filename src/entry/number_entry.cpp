// The numeric entry field: digits, point and minus echoed cell by cell at
// textCursor, Backspace rubbing out the last one, Enter or Esc to end.
#include "entry/number_entry.h"

#include <cstdlib>

#include "app/state.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/screen_kit.h"

namespace {

constexpr int CHAR_LINE_OFFSET = 9;  // character line below the cursor's y at call time

bool acceptable(int c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

}  // namespace

void enterNumber() {
    entryStatus = 0;
    int16_t count = 0;
    int echoX = textCursor.x;
    const int cell = textwidth("H");
    const int16_t charLine = static_cast<int16_t>(textCursor.y + CHAR_LINE_OFFSET);

    for (;;) {
        textCursor.y = charLine;
        // Keys without a code come as 0 and then the scan code; both are
        // handled as characters, so an Alt key whose scan code is a digit
        // code types that digit.
        int c = consoleReadChar();

        if (count >= ENTRY_TEXT_MAX && c != KEY_BACKSPACE) {
            if (c == KEY_ESC) return;
            if (c == KEY_ENTER) {
                entryStatus = ENTRY_CONFIRMED;
                return;
            }
            continue;
        }
        if (acceptable(c)) {
            echoX += cell;
            entryText[count] = static_cast<char>(c);
            entryText[count + 1] = '\0';
            ++count;
            textCursor.x = static_cast<int16_t>(echoX);
            drawTextLine(textCursor, "%c", c);
        } else if (c == KEY_ENTER) {
            if (count == 0) continue;
            entryStatus = ENTRY_CONFIRMED;
            return;
        } else if (c == KEY_ESC) {
            return;
        } else if (c == KEY_BACKSPACE) {
            // Nothing to rub out on an empty field: ignore it, so the count
            // and the text always agree.
            if (count == 0) continue;
            setfillstyle(SOLID_FILL, COLOUR_DARK_GREY);
            bar(echoX - 3, charLine - 4, echoX + 3, charLine + 2);
            --count;
            entryText[count] = '\0';
            echoX -= cell;
            textCursor.x = static_cast<int16_t>(echoX);
        }
    }
}

float entryTextValue() { return static_cast<float>(std::strtod(entryText, nullptr)); }
