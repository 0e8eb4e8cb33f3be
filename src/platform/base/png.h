// PNG pictures: files of screens (8-bit RGB) and grey pictures in memory
// for the print queue.
#pragma once

#include <cstdint>
#include <string>

// Writes width x height pixels, 0xRRGGBB each, row after row, as a PNG file.
// False when it cannot be written; no part file is left.
bool writePngFile(const char* path, const uint32_t* pixels, int width, int height);

// The PNG bytes of width x height 8-bit grey pixels, row after row. False,
// png untouched, when it cannot be encoded.
bool encodeGreyPng(const uint8_t* grey, int width, int height, std::string& png);
// The same with the picture's resolution stated (its pHYs chunk: dots a
// metre, the whole number nearest dotsPerInch / 0.0254), for a picture
// printed at its own size.
bool encodeGreyPngAt(const uint8_t* grey, int width, int height, int dotsPerInch, std::string& png);
