/*
 * Turns a printer's byte stream back into a bitmap of ink dots. Each decoder moves an offset, at,
 * past every command and data block it accepts, and gives up at the first mismatch. decodePcl and
 * decodeIbm hold the stream to one fixed 640x480 layout, while the two Page decoders take the size
 * from the stream and set ok once the closing bytes match. PCL data comes as single rows, IBM data
 * as bands eight rows high.
 */
#include "printer_decode.h"

#include <cstdio>

InkBitmap decodePcl(const std::string& bytes) {
    const std::string head =
        "\x1b"
        "E"
        "\x1b*t100R"
        "\x1b*r1A";
    const std::string row = "\x1b*b80W";
    const std::string tail = "\x1b*rB\x0c";
    // 14 bytes of head, 480 rows of 6 + 80 bytes and 5 bytes of tail make 41299. With the length
    // settled first, the reads below stay inside the string.
    if (bytes.size() != head.size() + 480 * (row.size() + 80) + tail.size()) return {};
    if (bytes.compare(0, head.size(), head) != 0) return {};
    if (bytes.compare(bytes.size() - tail.size(), tail.size(), tail) != 0) return {};
    InkBitmap ink(640 * 480);
    size_t at = head.size();
    for (int y = 0; y < 480; ++y) {
        if (bytes.compare(at, row.size(), row) != 0) return {};
        at += row.size();
        // The high bit is the leftmost dot: x = 10 reads bit 0x20 of the row's second byte.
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
    // The column count goes low byte first: 0x80 + 0x02 * 256 = 640.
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
        // A byte holds eight dots down one column, the high bit on top: bit 3 of band 2 lands on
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

PrinterPage decodePclPage(const std::string& bytes) {
    PrinterPage d;
    int dpi = 0, used = 0;
    // sscanf leaves %n out of its result, so used staying 0 is what shows that the text after the
    // number did not match.
    if (std::sscanf(bytes.c_str(),
                    "\x1b"
                    "E\x1b*t%dR\x1b*r1A%n",
                    &dpi, &used) != 1 ||
        used == 0)
        return d;
    size_t at = static_cast<size_t>(used);
    int rowBytes = -1;
    std::vector<std::vector<bool>> rows;
    while (bytes.compare(at, 3, "\x1b*b") == 0) {
        int n = 0, length = 0;
        if (std::sscanf(bytes.c_str() + at, "\x1b*b%dW%n", &n, &length) != 1) return d;
        // The first row sets the width; a later row of another length makes the page invalid.
        if (rowBytes >= 0 && n != rowBytes) return d;
        rowBytes = n;
        at += static_cast<size_t>(length);
        if (at + n > bytes.size()) return d;
        std::vector<bool> row(static_cast<size_t>(n) * 8);
        for (int x = 0; x < n * 8; ++x)
            row[x] = (static_cast<unsigned char>(bytes[at + x / 8]) & (0x80 >> (x % 8))) != 0;
        rows.push_back(row);
        at += static_cast<size_t>(n);
    }
    if (bytes.substr(at) != "\x1b*rB\x0c" || rows.empty()) return d;
    d.ok = true;
    d.dpi = dpi;
    d.width = rowBytes * 8;
    d.height = static_cast<int>(rows.size());
    for (const auto& row : rows) d.ink.insert(d.ink.end(), row.begin(), row.end());
    return d;
}

PrinterPage decodeIbmPage(const std::string& bytes) {
    PrinterPage d;
    const std::string head = std::string(
                                 "\x1b"
                                 "3") +
                             char(24),
                      tail =
                          "\x1b"
                          "2\x0c";
    if (bytes.compare(0, head.size(), head) != 0) return d;
    size_t at = head.size();
    int width = -1, bands = 0;
    std::vector<std::vector<unsigned char>> columns;
    while (bytes.compare(at, 2, "\x1bL") == 0 && at + 4 <= bytes.size()) {
        const int n = static_cast<unsigned char>(bytes[at + 2]) | static_cast<unsigned char>(bytes[at + 3]) << 8;
        if (width >= 0 && n != width) return d;
        width = n;
        at += 4;
        // This check keeps at from passing the end of the string, where compare and substr would
        // throw.
        if (at + n + 2 > bytes.size() || bytes.compare(at + n, 2, "\r\n") != 0) return d;
        columns.emplace_back(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + n));
        at += static_cast<size_t>(n) + 2;
        ++bands;
    }
    if (bytes.substr(at) != tail || bands == 0) return d;
    d.ok = true;
    d.width = width;
    d.height = bands * 8;
    d.ink.assign(static_cast<size_t>(d.width) * d.height, false);
    for (int b = 0; b < bands; ++b)
        for (int x = 0; x < width; ++x)
            for (int bit = 0; bit < 8; ++bit)
                d.ink[static_cast<size_t>(b * 8 + bit) * width + x] = (columns[b][x] & (0x80 >> bit)) != 0;
    return d;
}

// Points off the page count as blank, as does every point of a page that failed to decode, so a
// scan may run over the edges.
bool pageInk(const PrinterPage& page, int x, int y) {
    return page.ok && x >= 0 && y >= 0 && x < page.width && y < page.height &&
           page.ink[static_cast<size_t>(y) * page.width + x];
}
