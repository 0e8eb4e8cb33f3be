// The description entry field: up to 48 printable characters; keys
// without a character code (arrows, function and Alt keys) type nothing.
#include "ui/description_entry.h"

#include "state/state.h"
#include "ui/entry_field.h"

void enterDescription() {
    entryStatus = 0;
    descriptionText[0] = '\0';
    if (readEntryField({descriptionText, DESCRIPTION_MAX, descriptionCharacter, 4, 3, false}))
        entryStatus = ENTRY_CONFIRMED;
    else
        programFlags.descriptionAborted = 1;
}
