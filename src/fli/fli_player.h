// Player for Autodesk's FLI animations (320x200, 256 colours).
#pragma once

#include <cstddef>
#include <cstdint>

// Result codes.
inline constexpr int FLI_OK = 0;
inline constexpr int FLI_NO_MEMORY = -2;
inline constexpr int FLI_CANNOT_OPEN = -3;
inline constexpr int FLI_BAD_TYPE = -5;
inline constexpr int FLI_DAMAGED = -6;
inline constexpr int FLI_TOO_SHORT = -8;

extern const char* const FLI_ERROR_TEXTS[11];

// Plays the file once on the mode-0x13 screen at its own speed.
int playFliOnce(const char* name);
// Everything playFliOnce does once the file is in memory: frames 1..N onto
// the mode-0x13 screen, each presented and then held for the file's frame
// delay (virtual in headless runs). The keyboard is not read.
int playFliBuffer(const uint8_t* data, size_t size);
const char* fliErrorText(int code);
