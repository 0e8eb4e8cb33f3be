// Decoder for Autodesk's FLI animations over a memory buffer the caller owns.
//
// Every read is bounded by the buffer, every write by the 320x200 screen and
// the 256-entry palette, every loop by its input. Results are the codes
// below; file data never stops the program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/screen/mcga.h"

// Result codes (the player's too).
inline constexpr int FLI_OK = 0;
inline constexpr int FLI_NO_MEMORY = -2;
inline constexpr int FLI_CANNOT_OPEN = -3;
inline constexpr int FLI_BAD_TYPE = -5;
inline constexpr int FLI_DAMAGED = -6;
inline constexpr int FLI_TOO_SHORT = -8;

// The picture is the mode-0x13 screen.
inline constexpr int FLI_SCREEN_BYTES = MCGA_WIDTH * MCGA_HEIGHT;
inline constexpr int FLI_PALETTE_BYTES = 256 * 3;

inline constexpr size_t FLI_HEADER_BYTES = 128;
inline constexpr size_t FLI_FRAME_HEADER_BYTES = 16;
inline constexpr size_t FLI_CHUNK_HEADER_BYTES = 6;
inline constexpr uint16_t FLI_FILE_MAGIC = 0xAF11;
inline constexpr uint16_t FLI_FRAME_MAGIC = 0xF1FA;

// Chunk types.
inline constexpr uint16_t FLI_COLOR = 11;
inline constexpr uint16_t FLI_LC = 12;
inline constexpr uint16_t FLI_BLACK = 13;
inline constexpr uint16_t FLI_BRUN = 15;
inline constexpr uint16_t FLI_COPY = 16;

struct FliHeader {
    int frames = 0;  // frames 1..N; the ring frame after them is not counted
    int width = 0;   // as stored; the picture is always decoded as 320x200
    int height = 0;
    int speed = 0;  // frame delay in 1/70 s
};

// Where frames are decoded to: a 320x200 screen, one byte a pixel, and 256
// palette entries of three components 0..63. A frame widens the changed
// palette range [paletteLow, paletteHigh] (empty while low > high).
struct FliCanvas {
    uint8_t* pixels = nullptr;
    uint8_t* palette = nullptr;
    int paletteLow = 256;
    int paletteHigh = -1;
};

// Reads the 128-byte file header; FLI_BAD_TYPE when it is short or its magic
// is wrong.
int fliReadHeader(const uint8_t* data, size_t size, FliHeader* header);

// The size of the frame whose 16-byte header is at frameHeader, its header
// included: FLI_DAMAGED when the header's magic is wrong or the size is
// smaller than the header.
int fliFrameSize(const uint8_t* frameHeader, uint32_t* size);

// Decodes the frame that starts at *offset onto the canvas and moves *offset
// past it.
int fliDecodeFrame(const uint8_t* data, size_t size, size_t* offset, FliCanvas* canvas);

// Called after each decoded frame, frame counting from 0.
using FliFrameHook = void (*)(int frame, FliCanvas* canvas, void* context);

// Decodes frames 1..N of a whole file onto the canvas, calling the hook (when
// not null) after each one. The header is returned through header when not
// null, also on failure once it has been read.
int fliDecodeAll(const uint8_t* data, size_t size, FliCanvas* canvas, FliFrameHook hook, void* context,
                 FliHeader* header = nullptr);
