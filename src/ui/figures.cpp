#include "ui/figures.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Room for any figure with up to 6 decimals; printf writes longer ones.
constexpr int FIGURE_BUFFER_SIZE = 140;

}  // namespace

double shownValue(double value) {
    return std::isnan(value) ? std::fabs(value) : value;
}

namespace {

// "%.*f" as printf writes it in the default rounding (to the nearest, a tie
// to even, of the value's exact binary fraction), worked out in integers:
// the screens show a figure for every field each time they are drawn. Values
// of 10^12 and more, non-finite ones and more than 6 decimals go to printf.
int writeFixed(char* out, size_t size, double value, int decimals) {
    if (decimals < 0 || decimals > 6 || !std::isfinite(value) || std::fabs(value) >= 1e12 || size < 32)
        return std::snprintf(out, size, "%.*f", decimals, value);
    int exponent;
    double fraction = std::frexp(std::fabs(value), &exponent);
    // |value| = mantissa * 2^-shift exactly, the shift at least 13 here.
    uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    int shift = 53 - exponent;
    uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    __extension__ typedef unsigned __int128 Wide;
    Wide scaled = Wide(mantissa) * scale;  // under 2^73
    uint64_t units = 0;                    // |value| * 10^decimals, rounded
    if (shift < 100) {
        Wide whole = scaled >> shift, rest = scaled - (whole << shift), half = Wide(1) << (shift - 1);
        units = static_cast<uint64_t>(whole);
        if (rest > half || (rest == half && (units & 1))) ++units;
    }  // else below half a unit of the last decimal: 0
    char digits[32];
    int count = 0;
    for (int i = 0; i <= decimals || units != 0; ++i) {
        digits[count++] = static_cast<char>('0' + units % 10);
        units /= 10;
        if (i + 1 == decimals) digits[count++] = '.';
    }
    int length = 0;
    if (std::signbit(value)) out[length++] = '-';
    while (count > 0) out[length++] = digits[--count];
    out[length] = '\0';
    return length;
}

}  // namespace

std::string formatFigure(double value, int decimals, const char* suffix) {
    char text[FIGURE_BUFFER_SIZE];
    writeFixed(text, sizeof text, shownValue(value), decimals);
    return std::string(text) + suffix;
}

std::string figureOrDash(double value, int decimals, int width) {
    if (!std::isfinite(value)) return "-";
    std::string text = formatFigure(value, decimals);
    if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    if (static_cast<int>(text.size()) > width) return "-";
    return text;
}

std::string placedFigure(double value, int decimals, const char* suffix, int maxChars) {
    if (std::isnan(value)) return "-";
    std::string figure = formatFigure(value, decimals);
    if (static_cast<int>(figure.size()) > maxChars) return "-";
    return figure + suffix;
}
