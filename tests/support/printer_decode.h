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

// The middle rows of the runs of ink down one column from row `from` to
// before row `to`, ink(x, y) telling a dot of ink: where a printout's lines
// across lie.
template <typename Ink>
std::vector<double> inkRunsDown(int from, int to, int column, Ink ink) {
    std::vector<double> middles;
    int start = -1;
    for (int y = from; y <= to; ++y) {
        const bool inked = y < to && ink(column, y);
        if (inked && start < 0) start = y;
        if (!inked && start >= 0) {
            middles.push_back((start + y - 1) / 2.0);
            start = -1;
        }
    }
    return middles;
}
