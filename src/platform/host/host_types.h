// What the display host and its backends hand each other: input events and
// a host's own print dialog.
#pragma once

#include <cstddef>
#include <cstdint>

enum InputKind : uint8_t { INPUT_KEY, INPUT_CLICK, INPUT_WHEEL, INPUT_CLOSE };

struct InputEvent {
    InputKind kind;
    uint16_t key;  // INPUT_KEY: (scan << 8) | ASCII, as the BIOS gives it; INPUT_WHEEL: BIOS_UP or BIOS_DOWN
    int x, y;      // INPUT_CLICK, INPUT_WHEEL: pixel of the 640x480 screen
};

// pollDisplay's waitMs while the program reads a key and has none.
inline constexpr int WAIT_FOR_INPUT = -1;

// A host's own print dialog (the web page's), in place of printer ports.
struct PrintDialog {
    // A text printout: the bytes a port would get.
    void (*printText)(const char* bytes, size_t size);
    // The print screen: width x height bytes, row after row, 1 where ink goes.
    void (*printImage)(const uint8_t* ink, int width, int height);
};
