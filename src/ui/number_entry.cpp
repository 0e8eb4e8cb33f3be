// The numeric entry field: digits, point and minus, at most 8 of them.
#include "ui/number_entry.h"

#include <cstdlib>

#include "state/state.h"
#include "ui/entry_field.h"

namespace {

bool acceptable(int c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-';
}

}  // namespace

void enterNumber() {
    entryStatus = 0;
    if (readEntryField({entryText, ENTRY_TEXT_MAX, acceptable, 3, 2, true})) entryStatus = ENTRY_CONFIRMED;
}

float entryTextValue() {
    return static_cast<float>(std::strtod(entryText, nullptr));
}

float numberTextValue(const std::string& text) {
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}
