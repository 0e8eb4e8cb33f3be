// Player for Autodesk's FLI animations (320x200, 256 colours).
#pragma once

#include <cstddef>
#include <cstdint>

#include "fli/fli_decode.h"  // the result codes

extern const char* const FLI_ERROR_TEXTS[11];

// Plays the file once on the mode-0x13 screen at its own speed: the header
// is looked at first, then the frames are read as they play, so memory stays
// bounded by the largest frame whatever the file's size.
int playFliOnce(const char* name);
// What playFliOnce does, over a file's bytes in memory: frames 1..N onto the
// mode-0x13 screen, each presented and then held for the file's frame delay
// (at most 5 seconds; virtual in headless runs). The keyboard is not read.
int playFliBuffer(const uint8_t* data, size_t size);
const char* fliErrorText(int code);
