// Where a window shows the screen in its drawable area. Private to the
// backends.
#pragma once

#include "platform/base/screen_size.h"

// Where a backend shows the screen in a drawable area of that many pixels:
// scaled by the largest whole factor that fits, or, in an area smaller than
// the screen, down to the largest 4:3 rectangle that fits; centred either
// way. The 320x200 screen fills the same rectangle.
struct FitRect {
    int x, y, width, height;
};
inline FitRect screenFitRect(int areaWidth, int areaHeight) {
    constexpr int W = SCREEN_WIDTH, H = SCREEN_HEIGHT;
    if (areaWidth < 1 || areaHeight < 1) return FitRect{0, 0, 0, 0};
    int factor = areaWidth / W < areaHeight / H ? areaWidth / W : areaHeight / H;
    int width = W * factor, height = H * factor;
    if (factor == 0) {
        // Width-bound unless the 4:3 height would not fit.
        width = areaWidth;
        height = areaWidth * 3 / 4;
        if (height > areaHeight) {
            height = areaHeight;
            width = areaHeight * 4 / 3;
        }
    }
    return FitRect{(areaWidth - width) / 2, (areaHeight - height) / 2, width, height};
}
// The pixel of the 640x480 screen under point (x, y) of the area; false
// outside the picture.
inline bool screenPointIn(const FitRect& fit, int x, int y, int* screenX, int* screenY) {
    if (fit.width <= 0 || fit.height <= 0) return false;
    if (x < fit.x || y < fit.y || x >= fit.x + fit.width || y >= fit.y + fit.height) return false;
    *screenX = static_cast<int>(static_cast<long>(x - fit.x) * SCREEN_WIDTH / fit.width);
    *screenY = static_cast<int>(static_cast<long>(y - fit.y) * SCREEN_HEIGHT / fit.height);
    return true;
}
