// Checks shared by the screen tests: the main screen's menu bar and field
// list, and tables of expected pixels.
#pragma once

#include <cstddef>
#include <string>

#include "e2e.h"

// The field list's labels and their centre lines (drawing area), fields 1..6
// at index 0..5.
extern const char* const MAIN_FIELD_LABELS[6];
extern const int MAIN_FIELD_LINES[6];

// The main screen's menu bar: black texts with red key letters centred at
// screen point (320, 474). Returns the pixels that differ.
int menuBarMismatches(const Image& image);

// Field n's figure (1..6) in yellow, right-justified at drawing-area x 355.
int fieldFigureMismatches(const Image& image, int field, const std::string& text);

// One expected pixel at a drawing-area point.
struct PixelSample {
    const char* what;
    int x, y;
    int colour;
};
// Samples whose pixel has another colour, each also reported as a failure
// naming the shot.
int pixelMismatches(const Image& image, const PixelSample* samples, size_t count, const char* shotName);
