/*
 * Turns a captured print job back into pixels, giving up with an empty bitmap at the first
 * mismatch. Both decoders check the total length first, which keeps the later reads inside the
 * string, then the head and tail, and then step through the rows or bands with a running offset.
 */
#include "printer_decode.h"

InkBitmap decodePcl(const std::string& bytes) {
    // The literals are split because a hex escape takes in every hex digit after it, and E is one.
    const std::string head =
        "\x1b"
        "E"
        "\x1b*t100R"
        "\x1b*r1A";
    const std::string row = "\x1b*b80W";
    const std::string tail = "\x1b*rB\x0c";
    if (bytes.size() != head.size() + 480 * (row.size() + 80) + tail.size()) return {};
    if (bytes.compare(0, head.size(), head) != 0) return {};
    if (bytes.compare(bytes.size() - tail.size(), tail.size(), tail) != 0) return {};
    InkBitmap ink(640 * 480);
    size_t at = head.size();
    for (int y = 0; y < 480; ++y) {
        if (bytes.compare(at, row.size(), row) != 0) return {};
        at += row.size();
        // Eight pixels to a byte, the leftmost in the top bit: x = 10 is byte 1, mask 0x20.
        for (int x = 0; x < 640; ++x)
            ink[y * 640 + x] = (static_cast<unsigned char>(bytes[at + x / 8]) & (0x80 >> (x % 8))) != 0;
        at += 80;
    }
    return ink;
}

InkBitmap decodeIbm(const std::string& bytes) {
    const std::string head = std::string(
                                 "\x1b"
                                 "3") +
                             char(24);
    // The last two bytes are the column count, low byte first: 0x80 + 2 * 256 = 640.
    const std::string band = std::string("\x1bL") + char(0x80) + char(0x02);
    const std::string tail =
        "\x1b"
        "2"
        "\x0c";
    if (bytes.size() != head.size() + 60 * (band.size() + 640 + 2) + tail.size()) return {};
    if (bytes.compare(0, head.size(), head) != 0) return {};
    if (bytes.compare(bytes.size() - tail.size(), tail.size(), tail) != 0) return {};
    InkBitmap ink(640 * 480);
    size_t at = head.size();
    for (int b = 0; b < 60; ++b) {
        if (bytes.compare(at, band.size(), band) != 0) return {};
        at += band.size();
        // Each byte is a column of eight dots, the top one in the high bit: band 2, bit 3 lands in
        // row 19.
        for (int x = 0; x < 640; ++x)
            for (int bit = 0; bit < 8; ++bit)
                ink[(b * 8 + bit) * 640 + x] = (static_cast<unsigned char>(bytes[at + x]) & (0x80 >> bit)) != 0;
        at += 640;
        if (bytes.compare(at, 2, "\r\n") != 0) return {};
        at += 2;
    }
    return ink;
}
