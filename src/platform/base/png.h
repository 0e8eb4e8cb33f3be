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
