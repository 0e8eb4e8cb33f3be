// The description entry field.
#pragma once

// Reads up to 48 characters into descriptionText; Esc sets descriptionAborted.
// Keys without a character code are ignored.
void enterDescription();
