// Plays FLI files on the mode-0x13 screen.
#include "fli/fli_player.h"

#include <new>
#include <string>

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

// Shows a decoded frame and holds it for the file's frame delay, so the last
// frame stays up as long as the others. The context is the file's header.
void showFrame(int, FliCanvas* canvas, void* context) {
    const FliHeader* header = static_cast<const FliHeader*>(context);
    for (int i = canvas->paletteLow; i <= canvas->paletteHigh; ++i)
        setMcgaPalette(i, canvas->palette[i * 3], canvas->palette[i * 3 + 1], canvas->palette[i * 3 + 2]);
    canvas->paletteLow = 256;
    canvas->paletteHigh = -1;
    presentMcga();
    waitMillis(static_cast<uint32_t>(header->speed) * 1000u / 70u);
}

}  // namespace

int playFliBuffer(const uint8_t* data, size_t size) {
    uint8_t palette[FLI_PALETTE_BYTES];
    for (int i = 0; i < 256; ++i) getMcgaPalette(i, &palette[i * 3], &palette[i * 3 + 1], &palette[i * 3 + 2]);
    // Frames draw straight onto the screen: a delta frame changes what is
    // there, console text included.
    FliCanvas canvas;
    canvas.pixels = mcgaPixels();
    canvas.palette = palette;
    FliHeader header;
    return fliDecodeAll(data, size, &canvas, showFrame, &header, &header);
}

int playFliOnce(const char* name) {
    if (!name) return FLI_CANNOT_OPEN;
    try {
        // A read error ends the data early; what is missing then reads as
        // a file cut short.
        std::string contents;
        if (!dosReadFile(name, false, contents) && contents.empty()) return FLI_CANNOT_OPEN;
        return playFliBuffer(reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
    } catch (const std::bad_alloc&) {
        return FLI_NO_MEMORY;
    }
}

const char* fliErrorText(int code) {
    if (code >= 0) return FLI_ERROR_TEXTS[0];
    if (code < -10) return FLI_ERROR_TEXTS[1];  // "Unknown error"
    return FLI_ERROR_TEXTS[-code];
}
