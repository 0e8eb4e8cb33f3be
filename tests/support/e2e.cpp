/*
 * Drives the real binary with scripted keys and checks the screens it leaves behind. A run writes
 * its key script to a file, points the program at it through environment variables and collects
 * status and output through the child helpers. Screenshots are decoded into packed RGB images,
 * which the remaining functions compare pixel by pixel with glyphs, plain colours or another
 * image. The checks count mismatches, so 0 means a match.
 */
#include "e2e.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/screen/console.h"
#include "platform/screen/graphics.h"

namespace fs = std::filesystem;

namespace {

ChildRun runOfKeys(const std::string& dir, const std::string& keys, const std::string& script, const EnvList& env,
                   int timeoutMs, int userId) {
    writeFile(keys, script);
    ChildRun run;
    run.program = FLETCHWISE_BINARY;
    run.dir = dir;
    run.captureOut = run.captureErr = true;
    run.timeoutMs = timeoutMs;
    run.userId = userId;
    // An empty value unsets the variable, so settings in the caller's own environment do not leak
    // into the run.
    run.env = {{"FLETCHWISE_VIDEO", "headless"}, {"FLETCHWISE_KEYS", keys}, {"FLETCHWISE_SHOTS", dir},
               {"FLETCHWISE_ADAPTER", ""},       {"FLETCHWISE_FONTS", ""},  {"FLETCHWISE_DOS_VERSION", ""},
               {"FLETCHWISE_TEST_FAULT", ""}};
    for (int port = 1; port <= 4; ++port) {
        std::string lpt = "FLETCHWISE_LPT" + std::to_string(port);
        // Tests never print to a real device unless they ask for it.
        run.env.push_back({lpt, dir + "/lpt" + std::to_string(port) + ".out"});
        run.env.push_back({lpt + "_STATUS", ""});
    }
    // The caller's entries come last because the last change for a name wins; they can replace any
    // default above, printer ports included.
    run.env.insert(run.env.end(), env.begin(), env.end());
    return run;
}

RunResult runWithKeys(const std::string& dir, const std::string& keys, const std::string& script, const EnvList& env,
                      int timeoutMs, int userId) {
    // Only the status and the two streams are passed on, so a time-out and a death by signal both
    // show as -1.
    ChildResult child = runChild(runOfKeys(dir, keys, script, env, timeoutMs, userId));
    RunResult result;
    result.status = child.status;
    result.out = std::move(child.out);
    result.err = std::move(child.err);
    return result;
}

}  // namespace

ChildRun fletchwiseRun(const std::string& dir, const std::string& script, const EnvList& env, int timeoutMs,
                       int userId) {
    return runOfKeys(dir, dir + "/keys.txt", script, env, timeoutMs, userId);
}

RunResult runFletchwise(const std::string& dir, const std::string& script, const EnvList& env, int timeoutMs,
                        int userId) {
    return runWithKeys(dir, dir + "/keys.txt", script, env, timeoutMs, userId);
}

std::vector<RunResult> runFletchwiseTogether(const std::string& dir, const std::vector<std::string>& scripts,
                                             const EnvList& env, int timeoutMs) {
    // Sized before the threads start, so each writes its own element and the vector never moves.
    std::vector<RunResult> results(scripts.size());
    std::vector<std::thread> copies;
    for (size_t i = 0; i < scripts.size(); ++i) {
        // The index is captured by value, since the loop goes on changing i while the threads run.
        copies.emplace_back([&, i] {
            std::string keys = dir + "/keys-" + std::to_string(i) + ".txt";
            // With -1 no thread switches user, so none touches the map of program copies in
            // child.cpp, which has no lock.
            results[i] = runWithKeys(dir, keys, scripts[i], env, timeoutMs, -1);
        });
    }
    for (std::thread& copy : copies) copy.join();
    return results;
}

int unprivilegedUser() {
    return geteuid() == 0 ? 65534 : -1;
}

// Every failure, from an unreadable file to a broken PNG, gives an image of width 0, which valid()
// reports as false.
Image loadPng(const std::string& path) {
    Image image;
    std::string bytes = readFile(path);
    if (bytes.empty()) return image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return image;
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. Whatever the file holds, libpng then delivers three
    // bytes a pixel.
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return image;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < image.rgb.size(); ++i) {
        // Bytes AA, 55, 00 become 0xAA5500.
        image.rgb[i] = (uint32_t(pixels[i * 3]) << 16) | (uint32_t(pixels[i * 3 + 1]) << 8) | pixels[i * 3 + 2];
    }
    return image;
}

uint32_t vga(int colour) {
    static const uint32_t table[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                       0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    // The mask keeps the index inside the table: 16 gives colour 0 and -1 gives colour 15.
    return table[colour & 15];
}

int textMismatches(const Image& image, const std::string& text, int x, int y, HJust h, VJust v, uint32_t rgb) {
    int width = 8 * static_cast<int>(text.size());
    // For "ABC", 24 pixels wide, at x = 100: left starts at 100, centred at 88, right at 76. Right
    // and bottom alignment end just before the point, so y = 50 at the bottom covers rows 42 to
    // 49.
    int left = h == H_LEFT ? x : h == H_CENTRE ? x - width / 2 : x - width;
    int top = v == V_TOP ? y : v == V_CENTRE ? y - 4 : y - 8;
    int bad = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = bitmapGlyph(static_cast<unsigned char>(text[i]));
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                int px = left + 8 * static_cast<int>(i) + col, py = top + row;
                // Pixels beyond the image count neither way, so text clipped at an edge can still
                // match.
                if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
                bool lit = glyph[row] & (0x80 >> col);
                bool is = image.at(px, py) == rgb;
                // Wrong both ways: a lit pixel without the colour, or an unlit one that has it.
                // Any other background colour is accepted.
                if (lit != is) ++bad;
            }
        }
    }
    return bad;
}

int consoleTextMismatches(const Image& image, const std::string& text, int column, int row, uint32_t background) {
    int bad = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = consoleGlyph(static_cast<unsigned char>(text[i]));
        for (int y = 0; y < CONSOLE_CELL_HEIGHT; ++y) {
            for (int x = 0; x < CONSOLE_CELL_WIDTH; ++x) {
                // In 8x16 cells, column 2 and row 3 start at pixel (16, 48).
                int px = (column + static_cast<int>(i)) * CONSOLE_CELL_WIDTH + x, py = row * CONSOLE_CELL_HEIGHT + y;
                // Unlike textMismatches, text that runs off the right or bottom edge is a
                // mismatch, and so is an image that failed to load: the result is at least 1.
                if (px >= image.width || py >= image.height) return bad + 1;
                uint32_t want = (glyph[y] & (0x80 >> x)) ? vga(CONSOLE_FOREGROUND) : background;
                if (image.at(px, py) != want) ++bad;
            }
        }
    }
    return bad;
}

// The rectangle must lie within the image, as at() does no range check. An inverted one counts
// nothing and gives 0.
int countNot(const Image& image, int left, int top, int right, int bottom, uint32_t rgb) {
    int bad = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (image.at(x, y) != rgb) ++bad;
    return bad;
}

int countDifferent(const Image& a, const Image& b) {
    // -1 is not a count: callers must compare with 0 exactly. Two images that both failed to load
    // have equal sizes and give 0.
    if (a.width != b.width || a.height != b.height) return -1;
    int diff = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        if (a.rgb[i] != b.rgb[i]) ++diff;
    return diff;
}
