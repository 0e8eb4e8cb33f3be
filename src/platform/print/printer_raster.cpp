// The printers' raster languages.
#include "platform/print/printer_raster.h"

#include <cstddef>

std::string pclRasterPage(const std::vector<bool>& ink, int width, int height, int dpi) {
    // Rounded up to whole bytes: 813 dots take 102, the last 3 bits left blank.
    const int rowBytes = (width + 7) / 8;
    std::string out =
        "\x1b"
        "E"
        "\x1b*t" +
        std::to_string(dpi) +
        "R"
        "\x1b*r1A";
    // The printer takes exactly this many bytes as data, so the count must match the loop below.
    const std::string rowStart = "\x1b*b" + std::to_string(rowBytes) + "W";
    for (int y = 0; y < height; ++y) {
        out += rowStart;
        for (int byte = 0; byte < rowBytes; ++byte) {
            unsigned char bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = byte * 8 + bit;
                // Without the width test, padding bits would read the next row's dots, or past the
                // end of ink on the last row.
                if (x < width && ink[static_cast<size_t>(y) * width + x]) bits |= 0x80 >> bit;
            }
            out += static_cast<char>(bits);
        }
    }
    out += "\x1b*rB\x0c";
    return out;
}

std::string ibmBitImagePage(const std::vector<bool>& ink, int width, int height) {
    std::string out =
        "\x1b"
        "3";
    // In 1/216 inch: 24 is 8 rows at 72 an inch, so the bands meet without a gap.
    out += static_cast<char>(24);
    for (int band = 0; band < (height + 7) / 8; ++band) {
        out += "\x1bL";
        // Low byte first: 640 goes as 128, then 2.
        out += static_cast<char>(width & 0xFF);
        out += static_cast<char>((width >> 8) & 0xFF);
        for (int x = 0; x < width; ++x) {
            unsigned char bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int y = band * 8 + bit;
                // 350 rows make 44 bands, the last holding 6; the height test keeps its other bits
                // from reading past ink.
                if (y < height && ink[static_cast<size_t>(y) * width + x]) bits |= 0x80 >> bit;
            }
            out += static_cast<char>(bits);
        }
        out += "\r\n";
    }
    out +=
        "\x1b"
        "2"
        "\x0c";
    return out;
}
