// The program's 16-bit state words.
#pragma once

#include <cstdint>

struct ProgramFlags {
    int16_t hasDescription = 0;      // 1 while the set-up carries a library description (nameSetup, untitleSetup)
    int16_t hideMenuBar = 0;         // 1 makes the main-screen draw leave out the menu bar (Calculate, the print copy)
    int16_t descriptionAborted = 0;  // 1 when the description entry ended with Esc (enterDescription; File clears it)
    int16_t currentField = 1;        // main-screen field under the cursor, 1..6 (Edit's field keys, Calculate, a click)
    int16_t graphicPrintPending = 0;  // 1 while a graphic printout waits for start-up (Print sets, start-up clears)
    int16_t introPlayed = 0;          // 1 when start-up found an FLI file (playIntro)
};

extern ProgramFlags programFlags;
