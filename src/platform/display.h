// The display backend: where the screen is shown and input comes from. One
// backend is chosen at start-up by FLETCHWISE_VIDEO among those the program
// was linked with; only src/platform uses this header, and only display.cpp
// knows which backend runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graphics.h"

enum InputKind : uint8_t { INPUT_KEY, INPUT_CLICK, INPUT_CLOSE };

struct InputEvent {
    InputKind kind;
    uint16_t key;  // INPUT_KEY: (scan << 8) | ASCII, as the BIOS gives it
    int x, y;      // INPUT_CLICK: pixel of the 640x480 screen
};

// poll's waitMs while the program reads a key and has none.
inline constexpr int WAIT_FOR_INPUT = -1;

// A host's own print dialog (the web page's), in place of printer ports.
struct PrintDialog {
    // A text printout: the bytes a port would get.
    void (*printText)(const char* bytes, size_t size);
    // The print screen: width x height bytes, row after row, 1 where ink goes.
    void (*printImage)(const uint8_t* ink, int width, int height);
};

struct DisplayBackend {
    const char* name;  // as FLETCHWISE_VIDEO names it
    bool realInput;    // false: the key script is the only source (headless)
    bool realClock;    // false: the program clock is virtual
    bool (*open)();    // false when no display can be had
    void (*close)();
    // The screen of the mode in force as shown: 0xRRGGBB a pixel, 640x480 or
    // 320x200. Null where nothing shows it (headless), so it is not made.
    void (*present)(const uint32_t* pixels, int width, int height);
    // Waits up to waitMs for input (0 polls, yet still yields where the host
    // needs it); true with one event. WAIT_FOR_INPUT: a key read, which waits
    // for input (a backend may come back sooner without any).
    bool (*poll)(InputEvent* event, int waitMs);
    void (*beep)();
    void (*filesChanged)();  // a file was closed after writing, renamed or removed
    void (*setTitle)(const char* title);
    void (*shutdown)();
    const PrintDialog* printDialog;  // null: LPT1..LPT4 are the printer ports
};

extern const DisplayBackend SDL_BACKEND;
extern const DisplayBackend HEADLESS_BACKEND;
extern const DisplayBackend WEB_BACKEND;

// The backends linked in, the default first: one small list a build
// (the desktop program's, the web page's, the in-process tests').
extern const DisplayBackend* const DISPLAY_BACKENDS[];
extern const int DISPLAY_BACKEND_COUNT;

// Takes FLETCHWISE_VIDEO and chooses the backend of that name, else the
// default; opening the display does it again, so a process that changes the
// setting (a test) gets what it asked.
void chooseDisplay();
// The backend in force.
const DisplayBackend& display();

// Opens the display once; false when there is none.
bool openDisplay();
// Closes it; a later openDisplay opens it again. Mode 0x13 keeps it open.
void closeDisplay();
// Shows the screen of the mode in force.
void presentScreen();
// Ends the backend before the program ends.
void shutdownDisplay();

// The screen in force as it looks, 0xRRGGBB a pixel, row after row: the
// framebuffer in the colours its numbers show, or the 320x200 screen of mode
// 0x13. pixels must hold SCREEN_WIDTH * SCREEN_HEIGHT.
void shownScreen(uint32_t* pixels, int* width, int* height);
// The 640x480 framebuffer of colour numbers, row after row.
const uint8_t* graphicsFramebuffer();
// The same to draw into, for the console messages.
uint8_t* writableGraphicsFramebuffer();
// True while mode 0x13 is in force.
bool mcgaActive();
// ms since the real clock started.
uint32_t realMillis();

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
