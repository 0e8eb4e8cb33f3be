#include "platform/screen/hershey.h"

#include <cstdlib>

#include "platform/base/files.h"

namespace {

// The gothic faces of the Hershey set, the English one first.
const char* const GOTHIC_FILES[] = {"gothiceng.jhf", "gothicger.jhf", "gothgbt.jhf", "gothgrt.jhf"};

// No real font is that big.
constexpr size_t FONT_FILE_LIMIT = 1u << 22;

// Reads the digits of a fixed-width field (blanks allowed in front).
bool fixedNumber(const std::string& field, int& value) {
    value = 0;
    bool digits = false;
    for (char c : field) {
        if (c == ' ' && !digits) continue;
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        digits = true;
    }
    return digits;
}

}  // namespace

// Hershey .jhf: per glyph a 5-character number, a 3-character vertex count
// (the bounds pair included), then that many pairs of letters offset from
// 'R'; " R" lifts the pen. Long records may continue on following lines.
// Glyphs are taken in file order from the space character on.
bool parseHershey(const std::string& text, HersheyFont& font) {
    font = HersheyFont{};
    size_t at = 0, end = text.size();
    int loaded = 0;
    for (int index = 0; index < GOTHIC_GLYPHS && at < end; ++index) {
        while (at < end && (text[at] == '\n' || text[at] == '\r')) ++at;
        if (at >= end) break;
        if (end - at < 8) return loaded > 0;
        int number, count;
        if (!fixedNumber(text.substr(at, 5), number) || !fixedNumber(text.substr(at + 5, 3), count)) return false;
        at += 8;
        std::string record;
        size_t need = 2 * static_cast<size_t>(count);
        while (record.size() < need && at < end) {
            char c = text[at++];
            if (c == '\n' || c == '\r') continue;
            record.push_back(c);
        }
        if (record.size() < need || count < 1) return loaded > 0;
        HersheyGlyph& glyph = font.glyphs[index];
        glyph.left = record[0] - 'R';
        glyph.right = record[1] - 'R';
        if (glyph.right < glyph.left) return false;
        for (size_t i = 2; i + 1 < record.size(); i += 2) {
            if (record[i] == ' ' && record[i + 1] == 'R') {
                glyph.points.push_back(PEN_UP);
                glyph.points.push_back(0);
                continue;
            }
            int x = record[i] - 'R', y = record[i + 1] - 'R';
            if (x < -50 || x > 50 || y < -50 || y > 50) return false;
            glyph.points.push_back(static_cast<signed char>(x));
            glyph.points.push_back(static_cast<signed char>(y));
        }
        glyph.present = true;
        ++loaded;
        // Anything after the record on its line is not part of it.
        while (at < end && text[at] != '\n') ++at;
    }
    return loaded > 0;
}

HersheyLoad loadGothicFont(HersheyFont& font) {
    struct Loaded {
        bool done = false;
        std::string places;  // the search the result is for
        HersheyLoad result = HERSHEY_NOT_FOUND;
        HersheyFont font;
    };
    static Loaded loaded;
    std::vector<std::string> places;
    const char* fonts = std::getenv("FLETCHWISE_FONTS");
    if (fonts && *fonts) {
        places.push_back(fonts);
    } else {
        places.push_back(".");
#ifdef FLETCHWISE_DATADIR
        places.push_back(FLETCHWISE_DATADIR);
#endif
        places.push_back("/usr/share/hershey-fonts");
    }
    std::string key;
    for (const std::string& place : places) key += place + '\n';
    if (!loaded.done || loaded.places != key) {
        loaded = Loaded{};
        loaded.done = true;
        loaded.places = key;
        for (const std::string& place : places) {
            bool found = false;
            for (const char* file : GOTHIC_FILES) {
                std::string text;
                if (!readWholeFile(place + "/" + file, text, FONT_FILE_LIMIT)) continue;
                loaded.result = parseHershey(text, loaded.font) ? HERSHEY_LOADED : HERSHEY_INVALID;
                found = true;
                break;
            }
            if (found) break;
        }
    }
    if (loaded.result == HERSHEY_LOADED) font = loaded.font;
    return loaded.result;
}

const HersheyGlyph* hersheyGlyph(const HersheyFont& font, unsigned char c) {
    int index = c - GOTHIC_FIRST_CHAR;
    if (index < 0 || index >= GOTHIC_GLYPHS || !font.glyphs[index].present) return nullptr;
    return &font.glyphs[index];
}

int hersheyUnitsWide(const HersheyFont& font, const char* text) {
    int units = 0;
    for (const char* p = text; *p; ++p)
        if (const HersheyGlyph* g = hersheyGlyph(font, static_cast<unsigned char>(*p))) units += g->right - g->left;
    return units;
}
