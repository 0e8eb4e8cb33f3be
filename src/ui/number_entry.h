// The numeric entry field.
#pragma once

#include <string>

// Reads up to 8 characters into entryText at textCursor; entryStatus is
// ENTRY_CONFIRMED after Enter, else 0.
void enterNumber();
// strtod of entryText narrowed to a 32-bit float.
float entryTextValue();
// The same of a text as typed.
float numberTextValue(const std::string& text);
