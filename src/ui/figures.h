// Figures as the screens show them: printf's "%.*f", made without printf.
#pragma once

#include <string>

// A figure as printf should see it: a NaN loses its sign, so every
// not-a-number shows as "nan" (never "-nan"); infinities keep theirs.
double shownValue(double value);
// A figure with `decimals` decimals as the screens show it (shownValue),
// then suffix: formatFigure(8, 1, "%") is "8.0%".
std::string formatFigure(double value, int decimals, const char* suffix = "");
// A figure with its decimals as a table shows it: "-" when it cannot be
// formed or would take more than width characters, and a zero never
// carries a minus sign.
std::string figureOrDash(double value, int decimals, int width);

// The longest figure a screen shows in a figure's place: what sums of the
// longest values an entry field takes come to with their decimals.
inline constexpr int FIGURE_PLACE_CHARS = 14;
// A figure as a screen shows it in its place: formatFigure's text, or "-"
// (without the suffix) for a value that is not a number or a figure longer
// than maxChars, suffix not counted. Infinities keep their words.
std::string placedFigure(double value, int decimals, const char* suffix = "", int maxChars = FIGURE_PLACE_CHARS);
