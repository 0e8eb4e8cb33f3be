// FLI decoding speed: a 64-frame 320x200 file of byte-run and line-delta
// frames, against copying 64,000 bytes a frame (the floor any player pays).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "fli/fli_decode.h"
#include "fli/fli_player.h"
#include "fli_writer.h"
#include "floor.h"

namespace {

// Builds an FLI file in memory and times its decoding against plain copies of as many frames.
// benchFile makes the chunks frame by frame and puts the header on last. BM_DecodeFli hands those
// bytes to fliDecodeAll with a canvas over its own buffers, while CopyFloor supplies the
// comparison, which BM_CopyFloor also times alone. Building and allocation come before the timed
// loops. FRAMES sizes both sides, so a change to it keeps the ratio fair.
inline constexpr int FRAMES = 64;

// Every 8th frame a byte-run key frame of mixed runs and literals, between
// them line deltas over a moving band of 40 lines with copies and repeats.
std::string benchFile() {
    std::string body;
    for (int f = 0; f < FRAMES; ++f) {
        std::vector<std::string> chunks;
        // Frames 0, 8, 16 and so on carry a palette and a full picture, 8 of the 64; the other 56
        // are deltas.
        if (f % 8 == 0) {
            std::string palette;
            appendU16(palette, 1);
            palette += '\0';
            palette += '\0';  // all 256 entries
            // The mask keeps each colour component within 0 to 63, the six-bit range of VGA
            // palettes, and adding f makes each key frame's palette differ.
            for (int i = 0; i < 768; ++i) palette += static_cast<char>((i + f) & 63);
            chunks.push_back(fliChunk(FLI_COLOR, palette));
            std::string brun;
            for (int y = 0; y < MCGA_HEIGHT; ++y) {
                // The line's packet count byte stays 0 although ten packets follow, so the line's
                // end has to be found from its width.
                brun += '\0';
                // Five rounds of 64 pixels fill the 320 exactly. In byte-run chunks a positive
                // count repeats one byte and a negative one announces literals, the reverse of the
                // line deltas below.
                for (int x = 0; x < MCGA_WIDTH;) {
                    // 32 repeated, then 32 literal bytes
                    brun += static_cast<char>(32);
                    brun += static_cast<char>(y + f);
                    brun += static_cast<char>(-32);
                    for (int i = 0; i < 32; ++i) brun += static_cast<char>(x + i + y);
                    x += 64;
                }
            }
            chunks.push_back(fliChunk(FLI_BRUN, brun));
        } else {
            std::string lc;
            int first = (f * 13) % 160;
            appendU16(lc, static_cast<unsigned>(first));
            appendU16(lc, 40);
            for (int y = 0; y < 40; ++y) {
                lc += static_cast<char>(10);  // packets
                // Each packet skips 8 pixels and sets 16, so ten reach pixel 240 of 320 and change
                // 160 of them. Odd packets repeat one byte, even ones copy 16.
                for (int p = 0; p < 10; ++p) {
                    lc += static_cast<char>(8);  // skip
                    if (p % 2) {
                        lc += static_cast<char>(-16);
                        lc += static_cast<char>(f + p);
                    } else {
                        lc += static_cast<char>(16);
                        for (int i = 0; i < 16; ++i) lc += static_cast<char>(i * p + y);
                    }
                }
            }
            chunks.push_back(fliChunk(FLI_LC, lc));
        }
        body += fliFrameBytes(chunks);
    }
    // The header holds the size of the whole file, so it can be made only once the body is
    // complete.
    std::string header = fliHeaderBytes(FRAMES, 5, MCGA_WIDTH, MCGA_HEIGHT, FLI_FILE_MAGIC,
                                        static_cast<uint32_t>(FLI_HEADER_BYTES + body.size()));
    return header + body;
}

// The floor's 64 frames of 64,000 bytes, each copied onto the screen.
struct CopyFloor {
    // Each frame has its own 64,000 bytes, about 4 MB in all, so the copies read through memory as
    // a player would instead of rereading one small block.
    std::vector<uint8_t> source = std::vector<uint8_t>(static_cast<size_t>(FLI_SCREEN_BYTES) * FRAMES);
    std::vector<uint8_t> pixels = std::vector<uint8_t>(FLI_SCREEN_BYTES);
    CopyFloor() {
        for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 31);
    }
    void run() {
        for (int f = 0; f < FRAMES; ++f) {
            std::memcpy(pixels.data(), source.data() + static_cast<size_t>(f) * FLI_SCREEN_BYTES, FLI_SCREEN_BYTES);
            benchmark::DoNotOptimize(pixels.data());
            // Makes the compiler treat the copied bytes as read; otherwise it could drop copies
            // that the next one overwrites.
            benchmark::ClobberMemory();
        }
    }
};

// x_floor: the decoding's time in copies of the same number of frames.
void BM_DecodeFli(benchmark::State& state) {
    std::string file = benchFile();
    std::vector<uint8_t> pixels(FLI_SCREEN_BYTES), palette(FLI_PALETTE_BYTES);
    FliCanvas canvas;
    canvas.pixels = pixels.data();
    canvas.palette = palette.data();
    CopyFloor floor;
    floorbench::runAgainstFloor(
        state,
        [&] {
            // Each pass can reuse the canvas, because frame 0 sets the whole palette and picture
            // and nothing of the previous pass remains.
            int result =
                fliDecodeAll(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &canvas, nullptr, nullptr);
            if (result != FLI_OK) state.SkipWithError("decode failed");
            benchmark::DoNotOptimize(pixels.data());
            benchmark::ClobberMemory();
        },
        [&] { floor.run(); });
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * FRAMES, benchmark::Counter::kIsRate);
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_DecodeFli);

void BM_CopyFloor(benchmark::State& state) {
    CopyFloor floor;
    for (auto _ : state) floor.run();
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * FRAMES, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CopyFloor);

}  // namespace
