// PNG files of screens: 8-bit RGB.
#pragma once

#include <cstdint>

// Writes width x height pixels, 0xRRGGBB each, row after row, as a PNG file.
// False when it cannot be written; no part file is left.
bool writePngFile(const char* path, const uint32_t* pixels, int width, int height);
