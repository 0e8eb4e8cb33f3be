// The program-wide records, each defined once with its default.
#include "state/state.h"

#include <cstdio>
#include <cstring>

// Gives the program-wide records and buffers their storage; what has no member default starts as
// zero. The functions below pair arrowDescription with hasDescription, and the flag alone decides
// whether that text counts: clearing leaves the old text in place.
ArrowSetup arrowSetup;
MakeSetup makeSetup;
BalanceResults balanceResults;
MakeResults makeResults;
ProgramFlags programFlags;
TextCursor textCursor;
char entryText[ENTRY_TEXT_SIZE];
int16_t entryStatus;
char descriptionText[DESCRIPTION_SIZE];
char arrowDescription[DESCRIPTION_SIZE];
char graphicsCommandLine[COMMAND_LINE_SIZE];
char printerPortName[PORT_NAME_SIZE];
int16_t detectedDriver;
int16_t detectedMode;
int16_t screenMaxX;
int16_t screenMaxY;

void setSetupDescription(const std::string& description) {
    std::snprintf(arrowDescription, sizeof arrowDescription, "%s", description.c_str());
    programFlags.hasDescription = 1;
}

void clearSetupDescription() {
    programFlags.hasDescription = 0;
}

std::string setupTitle() {
    if (programFlags.hasDescription == 0) return "*** Untitled ***";
    // strnlen stops at the buffer's size, so the read stays inside it even without a terminator.
    return std::string(arrowDescription, strnlen(arrowDescription, DESCRIPTION_SIZE));
}
