// The PNG writer of builds without libpng (the web page): libpng reads back
// what it wrote, pixel for pixel, in both screen sizes and in a picture
// larger than one stored block, for screenshots and grey pictures alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "e2e.h"
#include "platform/base/png.h"
#include "png_read.h"

namespace {

// Checks a PNG writer by round trip: made-up pixels are encoded, decoded again by a separate
// reader and compared with the originals. Colour pictures go straight to a file, while grey ones
// are encoded into a string, which is then saved for the file reader or handed to the in-memory
// one. The colour and grey round trips share one table of sizes, and the last test covers refused
// writes.
struct PictureCase {
    const char* name;
    int width, height;
};

// Scratch files are named by width alone, so widths must stay distinct for each picture to keep
// its own file.
const PictureCase PICTURES[] = {
    {"graphics screen", 640, 480},  // many stored blocks
    {"animation mode", 320, 200},
    {"one pixel", 1, 1},
    {"one row just over a block", 21845, 1},  // 1 + 65535 bytes: just over one block
};

TEST(StoredPng, LibpngReadsBackEveryPixel) {
    std::string dir = makeScratchDir("stored_png");
    for (const PictureCase& c : PICTURES) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> pixels(static_cast<size_t>(c.width) * c.height);
        uint32_t seed = 12345;
        for (uint32_t& p : pixels) {
            // The fixed seed repeats the same noise on every run; the top byte stays zero because
            // whole 32-bit values are compared later.
            seed = seed * 1103515245u + 12345u;
            p = (seed >> 8) & 0xFFFFFF;
        }
        std::string path = dir + "/" + std::to_string(c.width) + ".png";
        ASSERT_TRUE(writePngFile(path.c_str(), pixels.data(), c.width, c.height));
        Image image = loadPng(path);
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        EXPECT_EQ(image.rgb, pixels);
    }
}

// The print queue's picture: grey pixels in memory.
TEST(StoredPng, GreyPicturesReadBackEveryPixel) {
    std::string dir = makeScratchDir("stored_png_grey");
    for (const PictureCase& c : PICTURES) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> grey(static_cast<size_t>(c.width) * c.height);
        // At width 640, i * 37 alone would repeat every second row (1280 * 37 is a multiple of
        // 256); adding i / 640 makes pixel 1280 a 2 instead of 0, so swapped rows show.
        for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i * 37 + i / 640);
        std::string png;
        ASSERT_TRUE(encodeGreyPng(grey.data(), c.width, c.height, png));
        std::string path = dir + "/" + std::to_string(c.width) + ".png";
        writeFile(path, png);
        Image image = loadPng(path);
        // Fatal checks, since the loop below indexes the decoded pixels by the size of the source.
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        int wrong = 0;
        // Grey comes back as three equal channels: 0x25 is expected as 0x252525.
        for (size_t i = 0; i < grey.size(); ++i) wrong += image.rgb[i] != grey[i] * 0x010101u;
        EXPECT_EQ(wrong, 0);
    }
    // A refused encode must leave the caller's string as it was.
    std::string untouched = "kept";
    EXPECT_FALSE(encodeGreyPng(nullptr, 1, 1, untouched));
    EXPECT_EQ(untouched, "kept");
}

// The sight tape's picture states its resolution.
TEST(StoredPng, GreyPictureStatesItsResolution) {
    std::vector<uint8_t> grey(90 * 40);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i * 13);
    struct Case {
        int dpi;
        png_uint_32 perMetre;
    };
    // Dots per inch divided by 0.0254, rounded to nearest: 72 gives 2834.6, so 2835, and 1 gives
    // 39.37, so 39.
    for (Case k : {Case{300, 11811}, Case{72, 2835}, Case{1, 39}}) {
        std::string png;
        ASSERT_TRUE(encodeGreyPngAt(grey.data(), 90, 40, k.dpi, png));
        PngRead read = readGreyPng(png);
        ASSERT_TRUE(read.ok) << k.dpi;
        EXPECT_EQ(read.grey, grey);
        EXPECT_EQ(read.xPerMetre, k.perMetre);
        EXPECT_EQ(read.yPerMetre, k.perMetre);
        EXPECT_EQ(read.unit, PNG_RESOLUTION_METER);
    }
    // 0 states none.
    std::string png;
    ASSERT_TRUE(encodeGreyPngAt(grey.data(), 90, 40, 0, png));
    EXPECT_EQ(readGreyPng(png).xPerMetre, 0u);
    EXPECT_FALSE(encodeGreyPngAt(grey.data(), 90, 40, -1, png));
}

TEST(StoredPng, RefusesWhatItCannotWrite) {
    std::string dir = makeScratchDir("stored_png_refused");
    uint32_t pixel = 0;
    EXPECT_FALSE(writePngFile((dir + "/missing/x.png").c_str(), &pixel, 1, 1));
    // The directory exists here, so the zero width is what gets refused, and no empty file may be
    // left behind.
    EXPECT_FALSE(writePngFile((dir + "/empty.png").c_str(), &pixel, 0, 1));
    EXPECT_FALSE(fileExists(dir + "/empty.png"));
}

}  // namespace
