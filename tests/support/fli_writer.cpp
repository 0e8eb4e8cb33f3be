/*
 * Builds FLI animations in memory from the inside out: fliChunk wraps a payload, fliFrameBytes
 * wraps chunks, and writeFli puts a header before the joined frames. Each size field counts its
 * own header too, so a layer's content is finished before its size is written. The delta encoders
 * compare a picture with the one before it, and writeFli supplies that by remembering what the
 * last frame left on the screen. Pixel pointers must cover 64000 bytes and palette pointers 768.
 */
#include "fli_writer.h"

#include <cstring>

void appendU16(std::string& out, unsigned value) {
    // Low byte first: 0xAF11 is written as 11 AF. Bits above the lower 16 are dropped.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void appendU32(std::string& out, uint32_t value) {
    appendU16(out, value & 0xFFFF);
    appendU16(out, value >> 16);
}

std::string fliHeaderBytes(int frames, int speed, int width, int height, unsigned magic, uint32_t fileSize) {
    std::string out;
    appendU32(out, fileSize);
    appendU16(out, magic);
    appendU16(out, static_cast<unsigned>(frames));
    appendU16(out, static_cast<unsigned>(width));
    appendU16(out, static_cast<unsigned>(height));
    appendU16(out, 8);  // depth
    appendU16(out, 0);  // flags
    appendU16(out, static_cast<unsigned>(speed));
    // The fields above take 18 bytes; zeros fill the header up to 128, where the first frame
    // starts.
    out.resize(128, '\0');
    return out;
}

std::string fliChunk(unsigned type, const std::string& payload) {
    std::string out;
    // The 6 is the chunk's own header, 4 bytes of size and 2 of type, so a chunk without payload
    // has size 6.
    appendU32(out, static_cast<uint32_t>(payload.size() + 6));
    appendU16(out, type);
    return out + payload;
}

std::string fliFrameBytes(const std::vector<std::string>& chunks, unsigned magic) {
    std::string body;
    for (const std::string& chunk : chunks) body += chunk;
    std::string out;
    // The 16 is the frame header: 4 bytes of size, 2 of magic, 2 of chunk count and 8 zeros.
    appendU32(out, static_cast<uint32_t>(body.size() + 16));
    appendU16(out, magic);
    appendU16(out, static_cast<unsigned>(chunks.size()));
    out.append(8, '\0');
    return out + body;
}

// If only entries 2 and 3 differ, the result is one packet: skip 2, count 2 and six component
// bytes. With no difference at all the payload is just a packet count of 0.
std::string fliColorChunk(const uint8_t* before, const uint8_t* palette) {
    // Runs of changed entries, each a packet of skip, count and triples.
    std::string packets;
    unsigned packetCount = 0;
    int last = 0;  // first entry not yet passed
    int index = 0;
    while (index < 256) {
        auto changed = [&](int i) { return !before || std::memcmp(before + i * 3, palette + i * 3, 3) != 0; };
        if (!changed(index)) {
            ++index;
            continue;
        }
        int end = index;
        while (end < 256 && changed(end)) ++end;
        // A skip is one byte: long gaps become packets that copy through.
        while (index - last > 255) {
            int through = index - last - 255;
            if (through > 255) through = 255;
            packets += static_cast<char>(255);
            packets += static_cast<char>(through);
            packets.append(reinterpret_cast<const char*>(palette + (last + 255) * 3), static_cast<size_t>(through) * 3);
            ++packetCount;
            last += 255 + through;
        }
        int count = end - index;
        packets += static_cast<char>(index - last);
        // 256 does not fit in a byte, so 0 stands for it. This happens when all entries are
        // written, as for a null before: skip 0, count 0, then 768 bytes.
        packets += static_cast<char>(count == 256 ? 0 : count);
        packets.append(reinterpret_cast<const char*>(palette + index * 3), static_cast<size_t>(count) * 3);
        ++packetCount;
        // The next skip is counted from the end of this run, not from entry 0.
        last = index = end;
    }
    std::string payload;
    appendU16(payload, packetCount);
    return fliChunk(11, payload + packets);
}

std::string fliBrunChunk(const uint8_t* pixels) {
    std::string payload;
    for (int y = 0; y < 200; ++y) {
        const uint8_t* row = pixels + y * 320;
        std::string line;
        unsigned packets = 0;
        int x = 0;
        // Capped at 127, the largest positive signed byte, because the sign of the count tells a
        // repeat from a literal.
        auto runAt = [&](int at) {
            int n = 1;
            while (at + n < 320 && n < 127 && row[at + n] == row[at]) ++n;
            return n;
        };
        while (x < 320) {
            int run = runAt(x);
            // A run shorter than three goes into a literal instead, unless it reaches the end of
            // the row. Pixels 1 2 7 7 7 become FE 01 02 (two literal bytes), then 03 07 (7 three
            // times).
            if (run >= 3 || x + run == 320) {
                line += static_cast<char>(run);
                line += static_cast<char>(row[x]);
                x += run;
            } else {
                // The pixel at x starts no run of three, so the literal takes at least one pixel
                // and the outer loop always advances. It stops at 128, as -128 is the lowest
                // signed byte.
                int start = x;
                while (x < 320 && x - start < 128 && runAt(x) < 3) ++x;
                int count = x - start;
                line += static_cast<char>(static_cast<int8_t>(-count));
                line.append(reinterpret_cast<const char*>(row + start), static_cast<size_t>(count));
            }
            ++packets;
        }
        // A row needs at most 160 packets, one literal pixel and a run of three in turn, so the
        // count fits in the byte.
        payload += static_cast<char>(packets & 0xFF);
        payload += line;
    }
    return fliChunk(15, payload);
}

std::string fliLcChunk(const uint8_t* before, const uint8_t* pixels) {
    int first = 0, last = 199;
    auto same = [&](int y) { return std::memcmp(before + y * 320, pixels + y * 320, 320) == 0; };
    while (first < 200 && same(first)) ++first;
    while (last >= first && same(last)) --last;
    std::string payload;
    if (first > last) {
        appendU16(payload, 0);
        appendU16(payload, 0);
        return fliChunk(12, payload);
    }
    appendU16(payload, static_cast<unsigned>(first));
    appendU16(payload, static_cast<unsigned>(last - first + 1));
    for (int y = first; y <= last; ++y) {
        const uint8_t* was = before + y * 320;
        const uint8_t* row = pixels + y * 320;
        std::string line;
        unsigned packets = 0;
        int x = 0;
        for (;;) {
            int skipped = 0;
            while (x < 320 && row[x] == was[x]) {
                ++x;
                ++skipped;
            }
            // Unchanged pixels at the end of a line need no packet.
            if (x == 320) break;
            // The skip is one byte, so a longer one is split by packets that carry no pixels: 300
            // becomes skip 255 with count 0, then skip 45 with the data.
            while (skipped > 255) {
                line += static_cast<char>(255);
                line += static_cast<char>(0);
                ++packets;
                skipped -= 255;
            }
            line += static_cast<char>(skipped);
            // A run may pass over pixels that did not change, since it writes them the value they
            // already have.
            int run = 1;
            while (x + run < 320 && run < 128 && row[x + run] == row[x]) ++run;
            if (run >= 3) {
                // The signs are the reverse of those in fliBrunChunk: negative is a repeat here
                // and positive a literal.
                line += static_cast<char>(static_cast<int8_t>(-run));
                line += static_cast<char>(row[x]);
                x += run;
            } else {
                // The pixel at x is known to differ, so at least one is taken. The literal ends at
                // the first unchanged pixel, where the next skip begins.
                int start = x;
                while (x < 320 && x - start < 127 && row[x] != was[x]) ++x;
                line += static_cast<char>(x - start);
                line.append(reinterpret_cast<const char*>(row + start), static_cast<size_t>(x - start));
            }
            ++packets;
        }
        payload += static_cast<char>(packets);
        payload += line;
    }
    return fliChunk(12, payload);
}

std::string fliCopyChunk(const uint8_t* pixels) {
    return fliChunk(16, std::string(reinterpret_cast<const char*>(pixels), FLI_FIXTURE_PIXELS));
}

std::string fliBlackChunk() {
    return fliChunk(13, std::string());
}

namespace {

std::string pictureChunk(FliEncoding encoding, const uint8_t* before, const uint8_t* pixels) {
    switch (encoding) {
        case FLI_ENCODE_LC:
            return fliLcChunk(before, pixels);
        case FLI_ENCODE_COPY:
            return fliCopyChunk(pixels);
        case FLI_ENCODE_BLACK:
            return fliBlackChunk();
        case FLI_ENCODE_BRUN:
            break;
    }
    // Serves FLI_ENCODE_BRUN, and any value that is not in the enum.
    return fliBrunChunk(pixels);
}

}  // namespace

std::string writeFli(const std::vector<FliFixtureFrame>& frames, int speed) {
    std::string body;
    FliPicture shown;  // black screen, black palette until the first colours
    bool havePalette = false;
    for (const FliFixtureFrame& frame : frames) {
        std::vector<std::string> chunks;
        // The first frame carries the whole palette even when it is black, because the null
        // pointer makes every entry count as changed.
        if (!havePalette || frame.picture.palette != shown.palette)
            chunks.push_back(fliColorChunk(havePalette ? shown.palette.data() : nullptr, frame.picture.palette.data()));
        chunks.push_back(pictureChunk(frame.encoding, shown.pixels.data(), frame.picture.pixels.data()));
        for (const std::string& extra : frame.extraChunks) chunks.push_back(extra);
        body += fliFrameBytes(chunks);
        // Taken from the frame's picture, whatever its encoding drew. A FLI_ENCODE_BLACK frame
        // with other pixels would make the next delta start from a picture the file never shows.
        shown = frame.picture;
        havePalette = true;
    }
    if (!frames.empty()) {
        const FliPicture& first = frames.front().picture;
        std::vector<std::string> ring;
        if (first.palette != shown.palette) ring.push_back(fliColorChunk(shown.palette.data(), first.palette.data()));
        // A single frame gets a ring too, as a delta with no lines.
        ring.push_back(fliLcChunk(shown.pixels.data(), first.pixels.data()));
        body += fliFrameBytes(ring);
    }
    // The frame count leaves out the ring: three frames are stored as four frame blocks with a
    // count of 3. The file size does include it, along with the 128 header bytes.
    std::string header = fliHeaderBytes(static_cast<int>(frames.size()), speed, 320, 200, 0xAF11,
                                        static_cast<uint32_t>(128 + body.size()));
    return header + body;
}
