// The 8x8 bitmap font generated at build time (code page 437, bit 7 leftmost).
#pragma once

#include <cstdint>

extern const uint8_t FONT_8X8[256][8];
