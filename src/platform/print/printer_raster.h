// Raster pages in the printers' own languages, from ink dots row after row
// (true where the printer puts ink): PCL raster graphics at a stated
// resolution, and IBM graphics-printer bit images in bands of 8 rows
// (dual density, 120 dots an inch across, 72 down). Only the print room
// uses this.
#pragma once

#include <string>
#include <vector>

// ESC E, ESC * t dpi R, ESC * r 1 A, a row ESC * b n W and its n bytes (bit 7
// of the first the leftmost dot), ESC * r B and a form feed.
std::string pclRasterPage(const std::vector<bool>& ink, int width, int height, int dpi);
// ESC 3 24, then a band ESC L and the width in two bytes, a byte a column
// (bit 7 the band's top row), CR LF; ESC 2 and a form feed. Rows past the
// height in the last band are paper.
std::string ibmBitImagePage(const std::vector<bool>& ink, int width, int height);
