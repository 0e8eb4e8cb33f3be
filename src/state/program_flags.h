// The program's 16-bit state words.
#pragma once

#include <cstdint>

struct ProgramFlags {
    int16_t hasDescription = 0;       // 1 while the set-up carries a library description
    int16_t hideMenuBar = 0;          // 1 makes the main-screen draw leave out the menu bar
    int16_t descriptionAborted = 0;   // 1 when the description entry ended with Esc
    int16_t graphicsLoaded = 0;       // 1 once start-up has run "graphics"
    int16_t currentField = 1;         // main-screen field under the cursor, 1..6
    int16_t currentMakeField = 1;     // Make-screen field under the cursor, 1..15
    int16_t graphicPrintPending = 0;  // 1 while a graphic printout waits for start-up
    int16_t printTypeKey = 0;         // key chosen in Print's first menu
    int16_t printerTypeKey = 0;       // key chosen in the printer-driver menu
    int16_t printConfirmKey = 0;      // key chosen on the graphic printout's confirmation
    int16_t introPlayed = 0;          // 1 when start-up found an FLI file
};

extern ProgramFlags programFlags;
