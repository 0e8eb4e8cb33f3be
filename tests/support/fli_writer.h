// A small FLI writer for test fixtures: headers, frames and each chunk type,
// made from raw 320x200 frames and 256-entry palettes (components 0..63).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int FLI_FIXTURE_PIXELS = 320 * 200;
inline constexpr int FLI_FIXTURE_PALETTE = 256 * 3;

enum FliEncoding {
    FLI_ENCODE_BRUN = 0,   // byte-run full frame
    FLI_ENCODE_LC = 1,     // line delta against the frame before
    FLI_ENCODE_COPY = 2,   // uncompressed full frame
    FLI_ENCODE_BLACK = 3,  // whole screen colour 0 (the frame must be black)
};

struct FliPicture {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(FLI_FIXTURE_PIXELS, 0);
    std::vector<uint8_t> palette = std::vector<uint8_t>(FLI_FIXTURE_PALETTE, 0);
};

struct FliFixtureFrame {
    FliPicture picture;
    FliEncoding encoding = FLI_ENCODE_BRUN;
    // Chunks written after the picture's own, e.g. of types the player skips.
    std::vector<std::string> extraChunks;
};

void appendU16(std::string& out, unsigned value);
void appendU32(std::string& out, uint32_t value);

// The 128-byte file header (its size field left 0 unless given).
std::string fliHeaderBytes(int frames, int speed, int width = 320, int height = 200, unsigned magic = 0xAF11,
                           uint32_t fileSize = 0);
// A chunk: size, type, payload.
std::string fliChunk(unsigned type, const std::string& payload);
// A frame: 16-byte header and its chunks.
std::string fliFrameBytes(const std::vector<std::string>& chunks, unsigned magic = 0xF1FA);

// Chunk payloads wrapped as chunks. The colour chunk carries the entries that
// differ from before (all of them when before is null).
std::string fliColorChunk(const uint8_t* before, const uint8_t* palette);
std::string fliBrunChunk(const uint8_t* pixels);
std::string fliLcChunk(const uint8_t* before, const uint8_t* pixels);
std::string fliCopyChunk(const uint8_t* pixels);
std::string fliBlackChunk();

// A whole file: each frame with a colour chunk when its palette changed, then
// its picture chunk; a ring frame (the delta from the last frame back to the
// first) follows when there are frames, as animation tools write it. An LC
// first frame is a delta against a black screen.
std::string writeFli(const std::vector<FliFixtureFrame>& frames, int speed);
