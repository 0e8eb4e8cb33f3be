// Build-time generator of the bitmap fonts: reads a Linux console font
// (PSF1 or PSF2 with a unicode table; gzipped or plain) and writes a C++
// source with the 256 glyphs of code page 437, bit 7 the leftmost pixel.
// Characters the console font lacks stay blank.
//
// Usage: fletchwise_fontgen FONT.psf[.gz] OUTPUT.cpp [HEIGHT]
// HEIGHT 8 (the default) writes FONT_8X8, 16 FONT_8X16 (the console's).
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Unicode code point of each code page 437 character. 0 stays blank.
const uint16_t CP437_UNICODE[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
    0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190,
    0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029,
    0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045,
    0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061,
    0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D,
    0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
    0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564,
    0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

bool readAll(const char* path, std::vector<uint8_t>& data) {
    gzFile file = gzopen(path, "rb");  // reads plain files as they are
    if (!file) return false;
    uint8_t buffer[8192];
    int got;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + got);
    bool ok = got == 0;
    gzclose(file);
    return ok;
}

uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

struct Font {
    size_t glyphOffset = 0;
    uint32_t glyphCount = 0;
    uint32_t bytesPerGlyph = 0;
    std::map<uint32_t, uint32_t> glyphOfCodePoint;
};

// Decodes one UTF-8 sequence of the PSF2 table; false at a malformed one.
bool nextUtf8(const std::vector<uint8_t>& d, size_t& at, uint32_t& cp) {
    uint8_t b = d[at];
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || at + extra >= d.size()) return false;
    cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((d[at + i] & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (d[at + i] & 0x3F);
    }
    at += 1 + extra;
    return true;
}

uint32_t glyphHeight = 8;

bool parsePsf1(const std::vector<uint8_t>& d, Font& font) {
    if (d.size() < 4) return false;
    uint8_t mode = d[2];
    font.bytesPerGlyph = d[3];
    font.glyphCount = (mode & 0x01) ? 512 : 256;
    font.glyphOffset = 4;
    size_t at = 4 + static_cast<size_t>(font.glyphCount) * font.bytesPerGlyph;
    if (at > d.size()) return false;
    if (!(mode & 0x06)) {
        for (uint32_t g = 0; g < 256; ++g) font.glyphOfCodePoint.emplace(g, g);
        return true;
    }
    for (uint32_t g = 0; g < font.glyphCount && at + 1 < d.size(); ++g) {
        bool inSequence = false;
        while (at + 1 < d.size()) {
            uint16_t v = d[at] | (d[at + 1] << 8);
            at += 2;
            if (v == 0xFFFF) break;
            if (v == 0xFFFE)
                inSequence = true;
            else if (!inSequence)
                font.glyphOfCodePoint.emplace(v, g);
        }
    }
    return true;
}

bool parsePsf2(const std::vector<uint8_t>& d, Font& font) {
    if (d.size() < 32) return false;
    uint32_t headerSize = le32(d, 8), flags = le32(d, 12);
    font.glyphCount = le32(d, 16);
    font.bytesPerGlyph = le32(d, 20);
    uint32_t height = le32(d, 24), width = le32(d, 28);
    if (width != 8 || height != glyphHeight || font.bytesPerGlyph != glyphHeight) return false;
    font.glyphOffset = headerSize;
    size_t at = headerSize + static_cast<size_t>(font.glyphCount) * font.bytesPerGlyph;
    if (headerSize < 32 || font.glyphCount > 65536 || at > d.size()) return false;
    if (!(flags & 1)) {
        for (uint32_t g = 0; g < 256 && g < font.glyphCount; ++g) font.glyphOfCodePoint.emplace(g, g);
        return true;
    }
    for (uint32_t g = 0; g < font.glyphCount && at < d.size(); ++g) {
        bool inSequence = false;
        while (at < d.size()) {
            uint8_t b = d[at];
            if (b == 0xFF) {
                ++at;
                break;
            }
            if (b == 0xFE) {
                inSequence = true;
                ++at;
                continue;
            }
            uint32_t cp = 0;
            if (!nextUtf8(d, at, cp)) {
                ++at;
                continue;
            }
            if (!inSequence) font.glyphOfCodePoint.emplace(cp, g);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s FONT.psf[.gz] OUTPUT.cpp [8|16]\n", argv[0]);
        return 2;
    }
    if (argc == 4) {
        if (std::strcmp(argv[3], "16") == 0) {
            glyphHeight = 16;
        } else if (std::strcmp(argv[3], "8") != 0) {
            std::fprintf(stderr, "fontgen: the height is 8 or 16, not %s\n", argv[3]);
            return 2;
        }
    }
    const char* table = glyphHeight == 16 ? "FONT_8X16" : "FONT_8X8";
    std::vector<uint8_t> data;
    if (!readAll(argv[1], data)) {
        std::fprintf(stderr, "fontgen: cannot read %s\n", argv[1]);
        return 1;
    }
    Font font;
    bool ok = false;
    if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04)
        ok = parsePsf1(data, font) && font.bytesPerGlyph == glyphHeight;
    else if (data.size() >= 4 && le32(data, 0) == 0x864AB572u)
        ok = parsePsf2(data, font);
    if (!ok) {
        std::fprintf(stderr, "fontgen: %s is not an 8x%u PSF console font\n", argv[1], glyphHeight);
        return 1;
    }
    FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(out, "// Generated by fletchwise_fontgen from %s. Do not edit.\n", argv[1]);
    std::fprintf(out, "#include <cstdint>\n\nextern const uint8_t %s[256][%u];\n", table, glyphHeight);
    std::fprintf(out, "const uint8_t %s[256][%u] = {\n", table, glyphHeight);
    int missing = 0;
    for (int c = 0; c < 256; ++c) {
        uint8_t rows[16] = {};
        auto found = font.glyphOfCodePoint.find(CP437_UNICODE[c]);
        if (CP437_UNICODE[c] != 0 && found != font.glyphOfCodePoint.end() && found->second < font.glyphCount) {
            std::memcpy(rows, &data[font.glyphOffset + static_cast<size_t>(found->second) * glyphHeight], glyphHeight);
        } else if (CP437_UNICODE[c] != 0) {
            ++missing;
        }
        std::fprintf(out, "    {");
        for (uint32_t row = 0; row < glyphHeight; ++row) std::fprintf(out, row == 0 ? "0x%02X" : ", 0x%02X", rows[row]);
        std::fprintf(out, "},  // 0x%02X\n", c);
    }
    std::fprintf(out, "};\n");
    bool written = std::fclose(out) == 0;
    if (missing) std::printf("fontgen: %d code page 437 characters not in the font, left blank\n", missing);
    return written ? 0 : 1;
}
