// The description entry field: up to 48 printable characters; keys
// without a character code (arrows, function and Alt keys) type nothing.
#include "ui/description_entry.h"

#include "state/state.h"
#include "ui/entry_field.h"

namespace {

// ASCII from space to '}', and the letters of code page 437 above it but
// 255, which would end the library's listing where it is stored.
bool printable(int c) {
    return (c >= ' ' && c <= '}') || (c >= 0x80 && c < 0xFF);
}

}  // namespace

void enterDescription() {
    entryStatus = 0;
    descriptionText[0] = '\0';
    if (readEntryField({descriptionText, DESCRIPTION_MAX, printable, 4, 3, false}))
        entryStatus = ENTRY_CONFIRMED;
    else
        programFlags.descriptionAborted = 1;
}
