// Plays FLI files on the mode-0x13 screen.
#include "fli/fli_player.h"

#include <cstring>
#include <new>
#include <vector>

#include "fli/fli_decode.h"
#include "platform/dos/dos.h"
#include "platform/input/keyboard.h"
#include "platform/screen/mcga.h"
#include "platform/screen/video.h"

const char* const FLI_ERROR_TEXTS[11] = {
    "Everything seems ok",
    "Unknown error",
    "Out of memory",
    "Can't find file",
    "Can't make file (disk write-protected?)",
    "Not correct type of file",
    "File internally damaged",
    "Wrong resolution, not 320x200",
    "File too short",
    "Unable to write all of file",
    "Error during seek",
};

namespace {

// The longest a frame is held, whatever the file's header asks: a speed of
// 65535 would hold each frame for a quarter of an hour.
constexpr uint32_t LONGEST_FRAME_MS = 5000;

// A frame's data is read in pieces of this many bytes, so a frame header
// that claims more than the file holds costs no more memory than the file.
constexpr size_t READ_PIECE = 1 << 20;

// Where the player takes a file's bytes from, in order: a buffer the caller
// owns, or the file itself, read as it plays.
struct FliSource {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    DosFile* file = nullptr;
};

// Up to size more bytes; fewer only at the end of the file (or a read error,
// which then reads as a file cut short).
size_t takeBytes(FliSource& source, uint8_t* into, size_t size) {
    if (source.file != nullptr) return dosRead(source.file, reinterpret_cast<char*>(into), size);
    size_t got = source.size - source.at < size ? source.size - source.at : size;
    if (got > 0) std::memcpy(into, source.data + source.at, got);
    source.at += got;
    return got;
}

// The next frame, its header first, whole in frame (which keeps its memory
// for the next one).
int takeFrame(FliSource& source, std::vector<uint8_t>& frame) {
    frame.resize(FLI_FRAME_HEADER_BYTES);
    if (takeBytes(source, frame.data(), FLI_FRAME_HEADER_BYTES) < FLI_FRAME_HEADER_BYTES) return FLI_TOO_SHORT;
    uint32_t size;
    int checked = fliFrameSize(frame.data(), &size);
    if (checked != FLI_OK) return checked;
    while (frame.size() < size) {
        size_t have = frame.size();
        size_t piece = size - have < READ_PIECE ? size - have : READ_PIECE;
        frame.resize(have + piece);
        if (takeBytes(source, frame.data() + have, piece) < piece) return FLI_TOO_SHORT;
    }
    return FLI_OK;
}

// Shows a decoded frame and holds it for the frame delay, so the last frame
// stays up as long as the others.
void showFrame(FliCanvas& canvas, uint32_t delayMs) {
    for (int i = canvas.paletteLow; i <= canvas.paletteHigh; ++i)
        setMcgaPalette(i, canvas.palette[i * 3], canvas.palette[i * 3 + 1], canvas.palette[i * 3 + 2]);
    canvas.paletteLow = 256;
    canvas.paletteHigh = -1;
    presentMcga();
    waitMillis(delayMs);
}

// The header first, then frames 1..N one at a time as they play: memory is
// bounded by the largest frame, not by the file.
int playFrames(FliSource& source) {
    uint8_t headerBytes[FLI_HEADER_BYTES];
    size_t got = takeBytes(source, headerBytes, FLI_HEADER_BYTES);
    FliHeader header;
    int result = fliReadHeader(headerBytes, got, &header);
    if (result != FLI_OK) return result;
    uint32_t delayMs = static_cast<uint32_t>(header.speed) * 1000u / 70u;
    if (delayMs > LONGEST_FRAME_MS) delayMs = LONGEST_FRAME_MS;

    uint8_t palette[FLI_PALETTE_BYTES];
    for (int i = 0; i < 256; ++i) getMcgaPalette(i, &palette[i * 3], &palette[i * 3 + 1], &palette[i * 3 + 2]);
    // Frames draw straight onto the screen: a delta frame changes what is
    // there, console text included.
    FliCanvas canvas;
    canvas.pixels = mcgaPixels();
    canvas.palette = palette;
    std::vector<uint8_t> frame;
    for (int k = 0; k < header.frames; ++k) {
        result = takeFrame(source, frame);
        if (result != FLI_OK) return result;
        size_t offset = 0;
        result = fliDecodeFrame(frame.data(), frame.size(), &offset, &canvas);
        if (result != FLI_OK) return result;
        showFrame(canvas, delayMs);
    }
    return FLI_OK;
}

}  // namespace

int playFliBuffer(const uint8_t* data, size_t size) {
    FliSource source;
    source.data = data;
    source.size = data != nullptr ? size : 0;
    try {
        return playFrames(source);
    } catch (const std::bad_alloc&) {
        return FLI_NO_MEMORY;
    }
}

int playFliOnce(const char* name) {
    if (!name) return FLI_CANNOT_OPEN;
    DosFileHandle file(dosOpen(name, "rb"));
    if (!file) return FLI_CANNOT_OPEN;
    FliSource source;
    source.file = file.get();
    try {
        return playFrames(source);
    } catch (const std::bad_alloc&) {
        return FLI_NO_MEMORY;
    }
}

const char* fliErrorText(int code) {
    if (code >= 0) return FLI_ERROR_TEXTS[0];
    if (code < -10) return FLI_ERROR_TEXTS[1];  // "Unknown error"
    return FLI_ERROR_TEXTS[-code];
}
