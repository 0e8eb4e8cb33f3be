// PNG files of 0xRRGGBB pixels, and grey PNG pictures, without libpng (the
// web page): the picture data goes in stored, uncompressed deflate blocks,
// which every PNG reader takes. Larger files, same pixels.
#include <cstdio>
#include <string>

#include "platform/base/png.h"

namespace {

uint32_t crcTable[256];

void makeCrcTable() {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
}

uint32_t crc32Of(const std::string& bytes, size_t from) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i)
        c = crcTable[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBig32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void putChunk(std::string& out, const char* type, const std::string& data) {
    putBig32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out += type;
    out += data;
    putBig32(out, crc32Of(out, start));
}

// The zlib stream of raw: a header, stored blocks of at most 65535 bytes,
// and the Adler-32 of raw.
std::string storedZlib(const std::string& raw) {
    std::string out = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    size_t at = 0;
    do {
        size_t length = raw.size() - at < 65535 ? raw.size() - at : 65535;
        bool last = at + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    putBig32(out, (b << 16) | a);
    return out;
}

// The PNG of rows already filtered (raw): colourType 2 is RGB, 0 grey; a
// resolution in dots a metre when it is above 0.
std::string pngOf(const std::string& raw, int width, int height, char colourType, uint32_t dotsPerMetre = 0) {
    if (crcTable[1] == 0) makeCrcTable();
    std::string header;
    putBig32(header, static_cast<uint32_t>(width));
    putBig32(header, static_cast<uint32_t>(height));
    header += '\x08';  // 8 bits
    header += colourType;
    header += std::string(3, '\0');  // deflate, adaptive filters, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    putChunk(png, "IHDR", header);
    if (dotsPerMetre > 0) {
        std::string resolution;
        putBig32(resolution, dotsPerMetre);
        putBig32(resolution, dotsPerMetre);
        resolution += '\x01';  // the unit is the metre
        putChunk(png, "pHYs", resolution);
    }
    putChunk(png, "IDAT", storedZlib(raw));
    putChunk(png, "IEND", std::string());
    return png;
}

}  // namespace

bool writePngFile(const char* path, const uint32_t* pixels, int width, int height) {
    if (!path || !pixels || width <= 0 || height <= 0) return false;
    // Each row: filter type 0 (none), then R G B a pixel.
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * 3));
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            raw += static_cast<char>((p >> 16) & 0xFF);
            raw += static_cast<char>((p >> 8) & 0xFF);
            raw += static_cast<char>(p & 0xFF);
        }
    }
    std::string png = pngOf(raw, width, height, '\x02');

    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (std::fclose(file) != 0) ok = false;
    if (!ok) std::remove(path);
    return ok;
}

bool encodeGreyPng(const uint8_t* grey, int width, int height, std::string& png) {
    return encodeGreyPngAt(grey, width, height, 0, png);
}

bool encodeGreyPngAt(const uint8_t* grey, int width, int height, int dotsPerInch, std::string& png) {
    if (!grey || width <= 0 || height <= 0 || dotsPerInch < 0) return false;
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (1 + static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(grey) + static_cast<size_t>(y) * width, static_cast<size_t>(width));
    }
    png = pngOf(raw, width, height, '\x00', static_cast<uint32_t>(dotsPerInch / 0.0254 + 0.5));
    return true;
}
