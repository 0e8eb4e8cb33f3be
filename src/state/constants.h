// Program-wide constants.
#pragma once

#include <cstdint>

// Turns a percentage into a fraction.
inline const float PERCENT_SCALE = 100.0f;
// Halves a length.
inline const float HALVING_DIVISOR = 2.0f;
// entryStatus after an entry that ended with Enter.
inline constexpr int16_t ENTRY_CONFIRMED = 0x2229;

// Buffer sizes, terminator included.
inline constexpr int ENTRY_TEXT_SIZE = 9;  // 8 characters
inline constexpr int ENTRY_TEXT_MAX = 8;
inline constexpr int DESCRIPTION_SIZE = 50;   // arrowDescription, descriptionText
inline constexpr int DESCRIPTION_MAX = 48;    // what the description field accepts
inline constexpr int COMMAND_LINE_SIZE = 50;  // graphicsCommandLine
inline constexpr int PORT_NAME_SIZE = 50;     // printerPortName
