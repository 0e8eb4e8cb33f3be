// What the host and its backends hand each other: input events and
// a host's own print dialog.
#pragma once

#include <cstddef>
#include <cstdint>

// INPUT_PASTED_KEY: a key of pasted text, typed only where the program reads
// the console (its entry fields) and dropped by every other read.
enum InputKind : uint8_t { INPUT_KEY, INPUT_CLICK, INPUT_CLOSE, INPUT_PASTED_KEY, INPUT_WHEEL };

struct InputEvent {
    InputKind kind;
    // INPUT_KEY, INPUT_PASTED_KEY: (scan << 8) | ASCII, as the BIOS gives it; INPUT_WHEEL: BIOS_UP or BIOS_DOWN
    uint16_t key;
    int x, y;  // INPUT_CLICK, INPUT_WHEEL: pixel of the 640x480 screen
};

// A key the screen shows as a place to press (a menu command, a panel's key
// letter, an answer) and the words it stands by there.
struct ShownKey {
    uint16_t key;  // as the program reads it: its ASCII code, or 0x100 + its scan code
    const char* label;
};

// pollDisplay's waitMs while the program reads a key and has none.
inline constexpr int WAIT_FOR_INPUT = -1;

// A host's own print dialog (the web page's), in place of printer ports.
struct PrintDialog {
    // A text printout: the bytes a port would get.
    void (*printText)(const char* bytes, size_t size);
    // The print screen: width x height grey levels, row after row, 0 black
    // ink to 255 white paper.
    void (*printImage)(const uint8_t* grey, int width, int height);
    // A picture at its own size, dotsPerInch dots an inch, upright and not
    // fitted to the page (the sight tape); grey levels as printImage's.
    void (*printSizedImage)(const uint8_t* grey, int width, int height, int dotsPerInch);
};
