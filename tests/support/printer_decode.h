// Strict decoders of the screen print's two printer languages.
#pragma once

#include <string>
#include <vector>

using InkBitmap = std::vector<bool>;  // 640x480, true where there is ink

// Empty when the bytes are not exactly one 640x480 page.
InkBitmap decodePcl(const std::string& bytes);
InkBitmap decodeIbm(const std::string& bytes);

// A page of either language of any size (the sight tape's): its ink dots
// row after row and, for PCL, the resolution it states. ok is false when
// the bytes are not exactly one page.
struct PrinterPage {
    bool ok = false;
    int width = 0, height = 0, dpi = 0;
    std::vector<bool> ink;
};
PrinterPage decodePclPage(const std::string& bytes);
PrinterPage decodeIbmPage(const std::string& bytes);
// True where the page has ink at (x, y).
bool pageInk(const PrinterPage& page, int x, int y);
