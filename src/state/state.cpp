// The program-wide records, each defined once with its default.
#include "state/state.h"

#include <cstdio>
#include <cstring>

#include "platform/base/cp437.h"
#include "platform/screen/shown.h"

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

namespace {

// The window's title follows the set-up's description: "FLETCHWISE PLUS",
// or "FLETCHWISE PLUS - " and the description's letters.
void showSetupTitle() {
    std::string title = "FLETCHWISE PLUS";
    size_t length = strnlen(arrowDescription, DESCRIPTION_SIZE);
    if (programFlags.hasDescription != 0 && length > 0) {
        // A hand-edited library can hold any byte; a title takes no control
        // characters.
        std::string letters(arrowDescription, length);
        for (char& c : letters)
            if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
        title += " - " + utf8FromCp437(letters);
    }
    setScreenTitle(title.c_str());
}

}  // namespace

void nameSetup(const std::string& description) {
    std::snprintf(arrowDescription, sizeof arrowDescription, "%s", description.c_str());
    programFlags.hasDescription = 1;
    showSetupTitle();
}

void untitleSetup() {
    programFlags.hasDescription = 0;
    showSetupTitle();
}

std::string setupTitle() {
    if (programFlags.hasDescription == 0) return "*** Untitled ***";
    return std::string(arrowDescription, strnlen(arrowDescription, DESCRIPTION_SIZE));
}
