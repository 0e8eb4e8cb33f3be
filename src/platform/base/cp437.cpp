/*
 * Converts between code page 437 and Unicode through one table, HIGH, whose index is the byte less
 * 0x80; ASCII passes unchanged both ways. Outgoing text is looked up byte by byte and encoded as
 * UTF-8. Incoming UTF-8 is decoded one character per call, and the code point can then be searched
 * for in the table. Malformed input decodes to U+FFFD, which the table lacks, so that search gives
 * -1.
 */
#include "platform/base/cp437.h"

namespace {

// 0x80..0xFF.
const uint16_t HIGH[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Three bytes are the longest form written, which suffices because no entry of HIGH exceeds
// 0xFFFF.
void putUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

int cp437FromUnicode(uint32_t codePoint) {
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    for (int i = 0; i < 128; ++i)
        if (HIGH[i] == codePoint) return 0x80 + i;
    return -1;
}

uint32_t unicodeOfCp437(unsigned char byte) {
    return byte < 0x80 ? byte : HIGH[byte - 0x80];
}

std::string utf8FromCp437(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) putUtf8(out, unicodeOfCp437(c));
    return out;
}

bool nextUtf8(const std::string& text, size_t& at, uint32_t& codePoint) {
    if (at >= text.size()) return false;
    const uint32_t REPLACEMENT = 0xFFFD;
    unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        codePoint = lead;
        return true;
    }
    size_t more = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards would pass 0x10FFFF, so they
    // keep more at 0, as stray continuation bytes do.
    if (lead >= 0xC2 && lead < 0xE0)
        more = 1;
    else if (lead >= 0xE0 && lead < 0xF0)
        more = 2;
    else if (lead >= 0xF0 && lead < 0xF5)
        more = 3;
    codePoint = REPLACEMENT;
    if (more == 0 || text.size() - at <= more) {
        ++at;
        return true;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following bytes. E2
    // 89 A4 gives 0x2, 0x89, then 0x2264, which HIGH holds for byte 0xF3.
    uint32_t c = lead & (0x3Fu >> more);
    for (size_t i = 1; i <= more; ++i) {
        unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead is skipped, so the byte that broke the sequence is examined afresh by
            // the next call and an ASCII letter there is not lost.
            ++at;
            return true;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are no characters.
    bool overlong = (more == 2 && c < 0x800) || (more == 3 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++at;
        return true;
    }
    at += more + 1;
    codePoint = c;
    return true;
}
