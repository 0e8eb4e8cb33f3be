// The bitmap fonts generated at build time (code page 437, bit 7 leftmost):
// the 8x8 font of the graphics and the 8x16 font of the console messages.
#pragma once

#include <cstdint>

extern const uint8_t FONT_8X8[256][8];
extern const uint8_t FONT_8X16[256][16];
