// A grey PNG read back through libpng's full reader: its pixels and the
// resolution it states.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

struct PngRead {
    bool ok = false;
    int width = 0, height = 0;
    png_uint_32 xPerMetre = 0, yPerMetre = 0;  // pHYs; 0 without one
    int unit = -1;
    std::vector<uint8_t> grey;
};
PngRead readGreyPng(const std::string& bytes);
