// End-to-end helpers: run the real binary headless in a scratch directory,
// read its screenshots and check pixels and texts.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "child.h"
#include "scratch.h"

struct RunResult {
    int status = -1;  // exit status, or -1 when killed or timed out
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs build/fletchwise in dir with FLETCHWISE_VIDEO=headless, the key
// script written to dir/keys.txt and shots going to dir. env adds or
// overrides variables (an empty value unsets one). Killed after timeoutMs.
// userId: see unprivilegedUser.
RunResult runFletchwise(const std::string& dir, const std::string& script, const EnvList& env = {},
                        int timeoutMs = 60000, int userId = -1);

// What runFletchwise runs, for a test that runs it its own way (in the
// background, under a tracer): the key script is written to dir/keys.txt.
ChildRun fletchwiseRun(const std::string& dir, const std::string& script, const EnvList& env = {},
                       int timeoutMs = 60000, int userId = -1);

// Several copies at once in the same dir, copy i reading dir/keys-i.txt.
std::vector<RunResult> runFletchwiseTogether(const std::string& dir, const std::vector<std::string>& scripts,
                                             const EnvList& env = {}, int timeoutMs = 60000);

// A user for whom file rights hold, to run the program as: nobody when the
// tests run as root, who may write any file; -1 (the caller) otherwise.
int unprivilegedUser();

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, row after row
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
    bool valid() const { return width > 0; }
};
Image loadPng(const std::string& path);

// The standard VGA colours.
uint32_t vga(int colour);

// Screen point of a drawing-area point.
inline int areaX(int x) {
    return x + 1;
}
inline int areaY(int y) {
    return y + 13;
}

enum HJust { H_LEFT = 0, H_CENTRE = 1, H_RIGHT = 2 };
enum VJust { V_BOTTOM = 0, V_CENTRE = 1, V_TOP = 2 };

// Checks text in the 8x8 font placed at screen point (x, y): every lit glyph
// pixel has colour rgb and no unlit pixel of its cells has. Returns the
// number of pixels that differ (0 when the text is there).
int textMismatches(const Image& image, const std::string& text, int x, int y, HJust h, VJust v, uint32_t rgb);

// Checks console text (platform/console.h) in cells from (column, row):
// glyph pixels light grey, the rest of each 8x16 cell `background` (the
// colour number 0 shows, which the main screen makes blue). Returns the
// number of pixels that differ.
int consoleTextMismatches(const Image& image, const std::string& text, int column, int row, uint32_t background);

// Pixels in the rectangle (corners included) that are not rgb.
int countNot(const Image& image, int left, int top, int right, int bottom, uint32_t rgb);
// Pixels that differ between two images of the same size.
int countDifferent(const Image& a, const Image& b);
