/*
 * Compares a captured main screen with what should be drawn and returns counts of differences, so
 * 0 means a match. Texts go to textMismatches with their point, alignment and colour, while single
 * pixels are compared here. The menu bar uses screen coordinates; the other checks go through
 * areaX and areaY.
 */
#include "screen_checks.h"

#include <gtest/gtest.h>

namespace {

// Both strings are 77 characters, blanks included, with each key letter in the gap before its
// word, so centring starts them alike in a fixed-width font.
const char MENU_TEXT[] = " elp     dit     alculate     eight     ake     ile     rint     bout     uit";
const char MENU_KEYS[] = "H       E       C            W         M       F       P        A        Q   ";

}  // namespace

const char* const MAIN_FIELD_LABELS[6] = {"Front of Center percent",
                                          "Balance position without point",
                                          "Length of arrow without point",
                                          "Weight of arrow without point",
                                          "Length of point",
                                          "Balance position of point"};
const int MAIN_FIELD_LINES[6] = {333, 347, 363, 378, 393, 408};

int menuBarMismatches(const Image& image) {
    return textMismatches(image, MENU_TEXT, 320, 474, H_CENTRE, V_CENTRE, vga(0)) +
           textMismatches(image, MENU_KEYS, 320, 474, H_CENTRE, V_CENTRE, vga(4));
}

int fieldFigureMismatches(const Image& image, int field, const std::string& text) {
    return textMismatches(image, text, areaX(355), areaY(MAIN_FIELD_LINES[field - 1]), H_RIGHT, V_CENTRE, vga(14));
}

int pixelMismatches(const Image& image, const PixelSample* samples, size_t count, const char* shotName) {
    int bad = 0;
    for (size_t i = 0; i < count; ++i) {
        const PixelSample& p = samples[i];
        if (image.at(areaX(p.x), areaY(p.y)) != vga(p.colour)) {
            ++bad;
            ADD_FAILURE() << shotName << ": " << p.what << " at " << p.x << "," << p.y;
        }
    }
    return bad;
}
