// Text buffers and the text cursor.
#pragma once

#include <cstdint>

#include "state/constants.h"

// Where drawTextLine writes next, relative to the viewport in force.
struct TextCursor {
    int16_t x = 0;  // horizontal position
    int16_t y = 0;  // vertical position; drawTextLine moves it down a line
};

// A character the description field takes: ASCII from space to '}', and the
// letters of code page 437 above it but 255, which would end the library's
// listing where it is stored.
inline bool descriptionCharacter(int c) {
    return (c >= ' ' && c <= '}') || (c >= 0x80 && c < 0xFF);
}

extern TextCursor textCursor;  // the panels' shared cursor (set by each panel, moved by drawTextLine)
extern char
    entryText[ENTRY_TEXT_SIZE];  // numeric entry text, at most 8 characters (enterNumber; emptied by its callers)
extern int16_t entryStatus;      // ENTRY_CONFIRMED after Enter, else 0 (enterNumber, enterDescription)
extern char descriptionText[DESCRIPTION_SIZE];       // description entry text, at most 48 characters (enterDescription)
extern char arrowDescription[DESCRIPTION_SIZE];      // library description of the set-up (nameSetup)
extern char graphicsCommandLine[COMMAND_LINE_SIZE];  // screen-printing configuration line (the driver panel, fws.cfg)
extern char printerPortName[PORT_NAME_SIZE];         // "LPT1".."LPT4" (the text printout, port.cfg)
