// The stroked gothic font: a Hershey .jhf file, searched for in
// FLETCHWISE_FONTS or else the current directory and the data directories,
// read and parsed once for the places searched and kept.
#pragma once

#include <string>
#include <vector>

// Hershey units from the top of the capitals to the baseline.
inline constexpr int GOTHIC_CAP_TOP = -12;
inline constexpr int GOTHIC_BASELINE = 9;
inline constexpr int GOTHIC_FIRST_CHAR = 32;
inline constexpr int GOTHIC_GLYPHS = 96;
// Hershey units a pixel at size 1: size 4 gives capitals 24 pixels high.
inline constexpr double GOTHIC_UNITS_PER_SIZE = 3.5;

struct HersheyGlyph {
    int left = 0;
    int right = 0;
    bool present = false;
    // Vertex pairs; PEN_UP in x starts a new stroke.
    std::vector<signed char> points;
};
inline constexpr signed char PEN_UP = -128;

struct HersheyFont {
    HersheyGlyph glyphs[GOTHIC_GLYPHS];
};

enum HersheyLoad { HERSHEY_LOADED, HERSHEY_NOT_FOUND, HERSHEY_INVALID };

// Parses a .jhf text; false when it holds no glyph or a damaged one.
bool parseHershey(const std::string& text, HersheyFont& font);
// The first gothic face found in the places searched, into font when loaded.
HersheyLoad loadGothicFont(HersheyFont& font);
// The glyph of a character; null where the font has none.
const HersheyGlyph* hersheyGlyph(const HersheyFont& font, unsigned char c);
// The width of a text in Hershey units.
int hersheyUnitsWide(const HersheyFont& font, const char* text);
