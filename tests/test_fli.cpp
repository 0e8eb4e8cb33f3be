// The FLI decoder and player: round trips through every chunk type, the
// malformed-input table and the kept regression inputs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "fli/fli_decode.h"
#include "fli/fli_player.h"
#include "fli_writer.h"
#include "platform/input/keyboard.h"
#include "platform/screen/mcga.h"
#include "platform/screen/video.h"

namespace {

// Both arrays start zeroed, so bytes a decode leaves alone read as 0. A test that wants other
// leftovers fills them before calling decodeInto, which draws straight into these arrays.
struct Screen {
    uint8_t pixels[FLI_SCREEN_BYTES] = {};
    uint8_t palette[FLI_PALETTE_BYTES] = {};
};

// The context that recordFrame fills: one full copy of the screen and palette for each frame
// shown, in playing order.
struct Recorded {
    std::vector<FliPicture> frames;
};

// The frame callback for fliDecodeAll. The canvas points at the same buffers for every frame, so
// the picture has to be copied out here, before the next frame draws over it. Comparing the frame
// number with the count stored so far checks that numbering starts at 0 and skips or repeats
// nothing.
void recordFrame(int frame, FliCanvas* canvas, void* context) {
    auto* recorded = static_cast<Recorded*>(context);
    EXPECT_EQ(frame, static_cast<int>(recorded->frames.size()));
    FliPicture picture;
    picture.pixels.assign(canvas->pixels, canvas->pixels + FLI_SCREEN_BYTES);
    picture.palette.assign(canvas->palette, canvas->palette + FLI_PALETTE_BYTES);
    recorded->frames.push_back(picture);
}

// The bytes in a buffer of exactly their size, so a read one past the end is
// out of bounds for the sanitizers.
struct ExactBytes {
    // Owns the copy, so the pointer handed to a decoder is good only while this object lives.
    std::unique_ptr<uint8_t[]> data;
    size_t size;
    // An empty string still gets a block of one byte while size stays 0, so a decoder has to go by
    // the size and not by the pointer.
    explicit ExactBytes(const std::string& bytes)
        : data(new uint8_t[bytes.size() ? bytes.size() : 1]), size(bytes.size()) {
        if (size) std::memcpy(data.get(), bytes.data(), size);
    }
};

// Decodes bytes over whatever the screen already holds and returns the decoder's result code. The
// canvas is local: pixels and palette outlive it in the caller's Screen, but its changed palette
// range does not, so a test of that range builds a canvas of its own.
int decodeInto(const std::string& bytes, Screen& screen, Recorded* recorded = nullptr, FliHeader* header = nullptr) {
    ExactBytes exact(bytes);
    FliCanvas canvas;
    canvas.pixels = screen.pixels;
    canvas.palette = screen.palette;
    // Without a recorder both callback and context are null, so recordFrame never meets a null
    // context.
    return fliDecodeAll(exact.data.get(), exact.size, &canvas, recorded ? recordFrame : nullptr, recorded, header);
}

// Builds a picture that depends on the seed alone, so a test can make the same one again and
// different seeds give different pixels and colours.
FliPicture gradientPicture(int seed) {
    FliPicture picture;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // Flat stretches, short runs and noise, so both packet kinds occur.
            uint8_t value;
            // The left band is constant along a row and changes every 8 rows. The middle one holds
            // each value for two pixels: with seed 1, x 150 and 151 on row 10 both give 75 + 10 +
            // 1 = 86. The right one steps by a large factor, so neighbours rarely match.
            if (x < 100)
                value = static_cast<uint8_t>(seed + y / 8);
            else if (x < 200)
                value = static_cast<uint8_t>((x / 2 + y + seed) & 0xFF);
            else
                value = static_cast<uint8_t>((x * 7919 + y * 104729 + seed * 31) >> 3);
            // The row is widened to size_t before the multiplication, so the index is unsigned
            // throughout.
            picture.pixels[static_cast<size_t>(y) * 320 + x] = value;
        }
    // Every component is masked to 0..63, because the decoder keeps six bits and a larger value
    // would not come back as it went in. The mask also folds negative values: for i = 64 the blue
    // is -1 & 63 = 63, so that ramp starts again every 64 entries.
    for (int i = 0; i < 256; ++i) {
        picture.palette[i * 3] = static_cast<uint8_t>((i + seed) & 63);
        picture.palette[i * 3 + 1] = static_cast<uint8_t>((i / 4) & 63);
        picture.palette[i * 3 + 2] = static_cast<uint8_t>((63 - i) & 63);
    }
    return picture;
}

// A file with every chunk type, palette changes (whole and partial) and a
// chunk type the player skips.
std::vector<FliFixtureFrame> everyChunkFrames() {
    // One frame variable is changed step by step and copied into the list at each push, so
    // whatever a step does not touch carries over. The order matters: a line delta describes its
    // difference from the picture before it, so moving or removing a frame changes what the deltas
    // contain.
    std::vector<FliFixtureFrame> frames;
    FliFixtureFrame frame;
    frame.picture = gradientPicture(1);
    frame.encoding = FLI_ENCODE_BRUN;
    frames.push_back(frame);

    // A few lines changed, a few palette entries changed.
    for (int y = 50; y < 60; ++y)
        for (int x = 10; x < 300; x += 3) frame.picture.pixels[static_cast<size_t>(y) * 320 + x] = 200;
    // The bottom row changes too, so the delta has to run from row 50 to the last row, with
    // untouched rows between. The fill ends exactly at the end of the picture.
    std::memset(&frame.picture.pixels[199 * 320 + 0], 7, 320);
    // Both values really change: the red of entry 200 was (200 + 1) & 63 = 9 and the blue of entry
    // 255 was (63 - 255) & 63 = 0. The two entries lie far apart, and 255 is the last one, so the
    // end of the palette is covered as well.
    frame.picture.palette[200 * 3] = 63;
    frame.picture.palette[255 * 3 + 2] = 1;
    frame.encoding = FLI_ENCODE_LC;
    frame.extraChunks = {fliChunk(18, std::string(100, '\x55'))};  // a thumbnail, skipped
    frames.push_back(frame);

    frame.picture = gradientPicture(9);
    frame.encoding = FLI_ENCODE_COPY;
    // The frame variable still holds the skipped chunk from the step before; without this it would
    // go into all the later frames.
    frame.extraChunks.clear();
    frames.push_back(frame);

    // A black chunk carries no pixels and can only stand for an all-zero picture. The palette is
    // left as it was, so the expected colours are still those of seed 9.
    std::fill(frame.picture.pixels.begin(), frame.picture.pixels.end(), 0);
    frame.encoding = FLI_ENCODE_BLACK;
    frames.push_back(frame);

    // A delta from black, with one unchanged frame after it.
    for (int y = 0; y < 200; y += 20) std::memset(&frame.picture.pixels[static_cast<size_t>(y) * 320 + 40], 33, 250);
    frame.encoding = FLI_ENCODE_LC;
    frames.push_back(frame);
    frames.push_back(frame);

    frame.picture = gradientPicture(40);
    frame.encoding = FLI_ENCODE_BRUN;
    frames.push_back(frame);
    return frames;
}

// Compares each decoded frame with the picture given to the writer, not only the last, so an error
// that a later full picture would cover still shows.
TEST(FliDecode, EveryChunkTypeRoundTripsFrameByFrame) {
    std::vector<FliFixtureFrame> frames = everyChunkFrames();
    std::string file = writeFli(frames, 5);
    Screen screen;
    Recorded recorded;
    FliHeader header;
    // A failure ends the test here, since the loop below indexes the recorded frames and relies on
    // their number being right.
    ASSERT_EQ(decodeInto(file, screen, &recorded, &header), FLI_OK);
    EXPECT_EQ(header.frames, static_cast<int>(frames.size()));
    EXPECT_EQ(header.speed, 5);
    // The ring frame after them is not shown.
    ASSERT_EQ(recorded.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // The vectors are compared inside EXPECT_TRUE so that a mismatch does not make the test
        // print thousands of bytes.
        EXPECT_TRUE(recorded.frames[i].pixels == frames[i].picture.pixels);
        EXPECT_TRUE(recorded.frames[i].palette == frames[i].picture.palette);
    }
}

TEST(FliDecode, DeltaFramesChangeOnlyWhatTheyName) {
    // An LC first frame draws over whatever the screen held.
    FliFixtureFrame frame;
    // The values run 1 to 200 and begin again (x 199 gives 200, x 200 gives 1) and are never 0, so
    // every pixel of row 100 differs from black and has to be in the delta.
    for (int x = 0; x < 320; ++x) frame.picture.pixels[100 * 320 + x] = static_cast<uint8_t>(x % 200 + 1);
    frame.encoding = FLI_ENCODE_LC;
    std::string file = writeFli({frame}, 0);
    Screen screen;
    // A leftover value other than 0 tells rows the delta left alone from rows wrongly cleared: all
    // but row 100 must still read 9.
    std::memset(screen.pixels, 9, sizeof screen.pixels);
    std::memset(screen.palette, 5, sizeof screen.palette);
    ASSERT_EQ(decodeInto(file, screen), FLI_OK);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(screen.pixels[y * 320 + x], y == 100 ? x % 200 + 1 : 9) << x << "," << y;
}

// The chunk is written out byte by byte, so the result does not depend on how the fixture writer
// packs palettes.
TEST(FliDecode, PaletteComponentsKeepSixBitsAndMarkTheChangedRange) {
    std::string payload;
    appendU16(payload, 1);
    payload += '\x10';  // skip 16
    payload += '\x02';  // two colours
    payload += std::string("\xFF\x40\x3F\x01\x02\x03", 6);
    std::string file = fliHeaderBytes(1, 0) + fliFrameBytes({fliChunk(FLI_COLOR, payload)});
    ExactBytes exact(file);
    Screen screen;
    FliCanvas canvas;
    canvas.pixels = screen.pixels;
    canvas.palette = screen.palette;
    ASSERT_EQ(fliDecodeAll(exact.data.get(), exact.size, &canvas, nullptr, nullptr), FLI_OK);
    // Both ends of the range are inclusive: 16 skipped and two colours set give 16 to 17.
    EXPECT_EQ(canvas.paletteLow, 16);
    EXPECT_EQ(canvas.paletteHigh, 17);
    // Masked to six bits, 0xFF becomes 63, 0x40 becomes 0 and 0x3F stays 63. Values are cut, not
    // scaled or clamped. The entries on either side, 15 and 18, must keep the zeros of a new
    // Screen.
    const uint8_t expected[6] = {63, 0, 63, 1, 2, 3};
    EXPECT_EQ(std::memcmp(screen.palette + 16 * 3, expected, 6), 0);
    EXPECT_EQ(screen.palette[15 * 3], 0);
    EXPECT_EQ(screen.palette[18 * 3], 0);
}

TEST(FliDecode, HeadersThatPlayNothingOrAnotherResolution) {
    Screen screen;
    std::memset(screen.pixels, 4, sizeof screen.pixels);
    Recorded recorded;
    // No frames: nothing shown, the screen stays.
    EXPECT_EQ(decodeInto(fliHeaderBytes(0, 5), screen, &recorded), FLI_OK);
    EXPECT_TRUE(recorded.frames.empty());
    EXPECT_EQ(screen.pixels[12345], 4);

    // Another resolution in the header is played as 320x200.
    std::vector<FliFixtureFrame> frames = everyChunkFrames();
    std::string file = writeFli(frames, 5);
    // The sizes are stored low byte first: 0x80, 0x02 is 0x0280 = 640 and 0xE0, 0x01 is 0x01E0 =
    // 480. Only the header changes; the frames still hold 320x200 pictures, and the header handed
    // back reports the width as written.
    file[8] = static_cast<char>(0x80);  // width 640
    file[9] = 0x02;
    file[10] = static_cast<char>(0xE0);  // height 480
    file[11] = 0x01;
    Recorded played;
    FliHeader header;
    ASSERT_EQ(decodeInto(file, screen, &played, &header), FLI_OK);
    EXPECT_EQ(header.width, 640);
    ASSERT_EQ(played.frames.size(), frames.size());
    EXPECT_TRUE(played.frames.back().pixels == frames.back().picture.pixels);
}

// --- malformed inputs -------------------------------------------------------

std::string oneFrameFile(const std::vector<std::string>& chunks, int frames = 1) {
    // The header announces one frame by default, matching the one that follows, so a case built
    // this way is broken only by the chunks passed in.
    return fliHeaderBytes(frames, 1) + fliFrameBytes(chunks);
}

// A line delta starts with its first row and its number of rows, 16 bits each. Neither is checked
// here, so a case can name rows outside the picture.
std::string lcPayload(unsigned first, unsigned lines, const std::string& lineData) {
    std::string payload;
    appendU16(payload, first);
    appendU16(payload, lines);
    return payload + lineData;
}

// Writes the size as given, whatever the payload's length, so that a case can lie about it. An
// honest size counts the six header bytes too, which makes an empty chunk 6.
std::string rawChunk(uint32_t size, unsigned type, const std::string& payload) {
    std::string out;
    appendU32(out, size);
    appendU16(out, type);
    return out + payload;
}

// The frame counterpart of rawChunk: size, magic and chunk count are taken as they come. The
// header is 4 + 2 + 2 + 8 = 16 bytes, so an honest size is 16 plus the body, and anything below 16
// contradicts itself.
std::string rawFrame(uint32_t size, unsigned magic, unsigned chunks, const std::string& body) {
    std::string out;
    appendU32(out, size);
    appendU16(out, magic);
    appendU16(out, chunks);
    out.append(8, '\0');
    return out + body;
}

std::string brunLines(int lines, const std::string& line) {
    std::string out;
    for (int i = 0; i < lines; ++i) out += line;
    return out;
}

// One BRUN line: a packet count, then 320 pixels as runs of 100, 100, 120.
const std::string BRUN_LINE = std::string("\x03\x64\x01\x64\x02\x78\x03", 7);

// One input and the result code it must give; the name shows up in the failure message.
struct MalformedCase {
    const char* name;
    std::string bytes;
    int expected;
};

// The expected codes follow one split: FLI_TOO_SHORT where data ends before what was announced,
// FLI_DAMAGED where a value cannot be right however much data follows, such as a chunk size below
// 6 or a run that leaves its row. New cases should break one thing only, or the code may come from
// another check.
std::vector<MalformedCase> malformedCases() {
    std::string good = writeFli(everyChunkFrames(), 1);
    // A packet count of 1. With a skip of 255 and two colours after it, the packet would end at
    // 255 + 2 = 257, past the 256 entries.
    std::string colorHeader;
    appendU16(colorHeader, 1);
    // A black frame takes 16 + 6 = 22 bytes, so the case cut at 128 + 22 + 30000 ends inside this
    // second frame, after a first one that decodes.
    std::string copyFrame = fliFrameBytes({fliChunk(FLI_COPY, std::string(FLI_SCREEN_BYTES, 'a'))});
    // Signed counts explain several cases. In a line delta, 0x64 copies 100 bytes and 0x9C, which
    // is -100, repeats one byte 100 times; after a skip of 250 either would reach 350 in a row of
    // 320. In a byte run the signs are the other way round: 0x7F repeats 127 times and 0x80 copies
    // 128 bytes, so 127 + 127 + 128 = 382 is too far. A colour count of 0 means 256, which is why
    // one more colour after it is out of range.
    std::vector<MalformedCase> cases = {
        {"empty file", "", FLI_BAD_TYPE},
        {"header of 127 bytes", good.substr(0, 127), FLI_BAD_TYPE},
        {"wrong file magic", fliHeaderBytes(1, 1, 320, 200, 0xAF12), FLI_BAD_TYPE},
        {"frame magic of another format", fliHeaderBytes(1, 1, 320, 200, 0xAF12) + fliFrameBytes({}), FLI_BAD_TYPE},
        {"no frame after the header", fliHeaderBytes(1, 1), FLI_TOO_SHORT},
        {"frame header cut short", good.substr(0, 128 + 10), FLI_TOO_SHORT},
        {"frame data cut short", good.substr(0, 128 + 500), FLI_TOO_SHORT},
        {"last frame cut short",
         (fliHeaderBytes(2, 1) + fliFrameBytes({fliBlackChunk()}) + copyFrame).substr(0, 128 + 22 + 30000),
         FLI_TOO_SHORT},
        {"more frames than the file holds", fliHeaderBytes(60000, 1) + fliFrameBytes({}), FLI_TOO_SHORT},
        {"wrong frame magic", oneFrameFile({}).replace(128 + 4, 2, "\xF1\xFA"), FLI_DAMAGED},
        {"frame size 0", fliHeaderBytes(1, 1) + rawFrame(0, 0xF1FA, 0, ""), FLI_DAMAGED},
        {"frame size 15", fliHeaderBytes(1, 1) + rawFrame(15, 0xF1FA, 0, ""), FLI_DAMAGED},
        {"frame size past the end of the file", fliHeaderBytes(1, 1) + rawFrame(0xFFFFFFFF, 0xF1FA, 0, ""),
         FLI_TOO_SHORT},
        {"chunk count past the frame", fliHeaderBytes(1, 1) + rawFrame(16 + 6, 0xF1FA, 2, fliBlackChunk()),
         FLI_TOO_SHORT},
        {"chunk header cut by the frame", fliHeaderBytes(1, 1) + rawFrame(16 + 4, 0xF1FA, 1, fliBlackChunk()),
         FLI_TOO_SHORT},
        {"chunk size 0", fliHeaderBytes(1, 1) + rawFrame(16 + 6, 0xF1FA, 1, rawChunk(0, FLI_BLACK, "")), FLI_DAMAGED},
        {"chunk size 5", fliHeaderBytes(1, 1) + rawFrame(16 + 6, 0xF1FA, 1, rawChunk(5, FLI_BLACK, "")), FLI_DAMAGED},
        {"chunk size beyond the frame",
         fliHeaderBytes(1, 1) + rawFrame(16 + 6, 0xF1FA, 1, rawChunk(7, FLI_BLACK, "")) + "xx", FLI_TOO_SHORT},
        {"chunk size of 4 GB", fliHeaderBytes(1, 1) + rawFrame(16 + 6, 0xF1FA, 1, rawChunk(0xFFFFFFFF, 99, "")),
         FLI_TOO_SHORT},
        {"colour packets past 256 entries",
         oneFrameFile({fliChunk(FLI_COLOR, colorHeader + std::string("\xFF\x02", 2) + std::string(6, '\0'))}),
         FLI_DAMAGED},
        {"colour packets adding up past 256",
         oneFrameFile(
             {fliChunk(FLI_COLOR, std::string("\x02\x00", 2) + std::string(1, '\0') + std::string(1, '\0') +
                                      std::string(768, '\0') + std::string("\x00\x01", 2) + std::string(3, '\0'))}),
         FLI_DAMAGED},
        {"colour triples cut short",
         oneFrameFile({fliChunk(FLI_COLOR, colorHeader + std::string("\x00\x10", 2) + std::string(40, '\0'))}),
         FLI_TOO_SHORT},
        {"colour chunk without its count", oneFrameFile({fliChunk(FLI_COLOR, "\x01")}), FLI_TOO_SHORT},
        {"line delta past line 200", oneFrameFile({fliChunk(FLI_LC, lcPayload(150, 60, std::string(60, '\0')))}),
         FLI_DAMAGED},
        {"line delta starting at line 65535",
         oneFrameFile({fliChunk(FLI_LC, lcPayload(65535, 1, std::string(1, '\0')))}), FLI_DAMAGED},
        {"line delta copy past the row",
         oneFrameFile({fliChunk(FLI_LC, lcPayload(0, 1, std::string("\x01\xFA\x64", 3) + std::string(100, 'a')))}),
         FLI_DAMAGED},
        {"line delta repeat past the row",
         oneFrameFile({fliChunk(FLI_LC, lcPayload(0, 1,
                                                  std::string("\x01\xFA\x9C"
                                                              "a",
                                                              4)))}),
         FLI_DAMAGED},
        {"line delta skips past the row",
         oneFrameFile({fliChunk(FLI_LC, lcPayload(0, 1, std::string("\x02\xFF\x00\xFF\x00", 5)))}), FLI_DAMAGED},
        {"line delta cut short",
         oneFrameFile({fliChunk(FLI_LC, lcPayload(0, 2, std::string("\x01\x00\x10", 3) + std::string(8, 'a')))}),
         FLI_TOO_SHORT},
        {"line delta header cut short", oneFrameFile({fliChunk(FLI_LC, "\x00\x00\x01")}), FLI_TOO_SHORT},
        {"byte run of 0", oneFrameFile({fliChunk(FLI_BRUN, std::string("\x01\x00\x05", 3))}), FLI_DAMAGED},
        {"byte run past the row", oneFrameFile({fliChunk(FLI_BRUN, std::string("\x02\x7F\x01\x7F\x01\x7F\x01", 7))}),
         FLI_DAMAGED},
        {"byte run copy past the row",
         oneFrameFile({fliChunk(FLI_BRUN, std::string("\x02\x7F\x01\x7F\x01\x80", 6) + std::string(128, 'a'))}),
         FLI_DAMAGED},
        {"byte run with 199 lines", oneFrameFile({fliChunk(FLI_BRUN, brunLines(199, BRUN_LINE))}), FLI_TOO_SHORT},
        {"byte run cut inside a copy",
         oneFrameFile({fliChunk(FLI_BRUN, std::string("\x01\x80", 2) + std::string(20, 'a'))}), FLI_TOO_SHORT},
        {"copy chunk of 63999 bytes", oneFrameFile({fliChunk(FLI_COPY, std::string(63999, 'a'))}), FLI_TOO_SHORT},
        {"bad chunk after good frames",
         writeFli(everyChunkFrames(), 1).substr(0, 128) + fliFrameBytes({fliBlackChunk()}) +
             fliFrameBytes({fliChunk(FLI_BRUN, "")}),
         FLI_TOO_SHORT},
    };
    return cases;
}

TEST(FliDecode, MalformedInputsGiveTheirResultCodes) {
    for (const MalformedCase& test : malformedCases()) {
        SCOPED_TRACE(test.name);
        // A new screen for each case, so nothing drawn by one input reaches the next. Bad input
        // may stop halfway and leave part of a picture; only the code is checked.
        Screen screen;
        EXPECT_EQ(decodeInto(test.bytes, screen), test.expected);
    }
}

TEST(FliDecode, SoundByteRunFrameDecodes) {
    // The table's byte-run cases differ from this one only in what they break.
    Screen screen;
    Recorded recorded;
    ASSERT_EQ(decodeInto(oneFrameFile({fliChunk(FLI_BRUN, brunLines(200, BRUN_LINE))}), screen, &recorded), FLI_OK);
    // The three probes fall in the three runs: columns 0 to 99 hold 1, 100 to 199 hold 2 and 200
    // to 319 hold 3. Two are on the last row, which is right only if all 200 lines were read in
    // step.
    EXPECT_EQ(screen.pixels[0], 1);
    EXPECT_EQ(screen.pixels[199 * 320 + 150], 2);
    EXPECT_EQ(screen.pixels[199 * 320 + 319], 3);
}

TEST(FliDecode, ErrorTexts) {
    // Zero and positive codes count as success. Codes below -10 fall back to the unknown text,
    // down to the lowest 16-bit value.
    struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "Everything seems ok"},
        {5, "Everything seems ok"},
        {-1, "Unknown error"},
        {-2, "Out of memory"},
        {-3, "Can't find file"},
        {-4, "Can't make file (disk write-protected?)"},
        {-5, "Not correct type of file"},
        {-6, "File internally damaged"},
        {-7, "Wrong resolution, not 320x200"},
        {-8, "File too short"},
        {-9, "Unable to write all of file"},
        {-10, "Error during seek"},
        {-11, "Unknown error"},
        {-32768, "Unknown error"},
    };
    for (const auto& test : cases) EXPECT_STREQ(fliErrorText(test.code), test.text) << test.code;
}

// --- the player on the mode-0x13 screen --------------------------------------

class FliPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the mode change and, through the last argument, over any value already there.
        // It stays set for the rest of the process.
        setenv("FLETCHWISE_VIDEO", "headless", 1);
        setVideoMode(VIDEO_MODE_MCGA);
    }
    // Runs after a failed assertion too, so the next test does not inherit the graphics mode.
    void TearDown() override { setVideoMode(VIDEO_MODE_TEXT); }
};

TEST_F(FliPlayer, ShowsTheLastFrameAndWaitsItsDelayPerFrame) {
    std::vector<FliFixtureFrame> frames = everyChunkFrames();
    std::string file = writeFli(frames, 7);  // 100 ms a frame
    ExactBytes exact(file);
    uint32_t start = clockMillis();
    ASSERT_EQ(playFliBuffer(exact.data.get(), exact.size), FLI_OK);
    // Speed counts seventieths of a second, so 7 is 100 ms and the seven frames take 700 ms; the
    // ring frame adds no wait. An exact match needs a clock that moves only by the waits
    // themselves.
    EXPECT_EQ(clockMillis() - start, 100u * frames.size());
    const FliPicture& last = frames.back().picture;
    EXPECT_EQ(std::memcmp(mcgaPixels(), last.pixels.data(), FLI_SCREEN_BYTES), 0);
    for (int i = 0; i < 256; ++i) {
        uint8_t rgb[3];
        // The palette is read back in the same six-bit range the file uses, so the bytes compare
        // without scaling.
        getMcgaPalette(i, &rgb[0], &rgb[1], &rgb[2]);
        ASSERT_EQ(std::memcmp(rgb, &last.palette[i * 3], 3), 0) << "entry " << i;
    }
}

TEST_F(FliPlayer, FilesThatCannotBeOpenedOrReadInFull) {
    EXPECT_EQ(playFliOnce("no such file.fli"), FLI_CANNOT_OPEN);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "fletchwise_test_fli";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "short.fli").string();
    std::string file = writeFli(everyChunkFrames(), 1);
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the player opens the file.
    std::ofstream(path, std::ios::binary) << file.substr(0, file.size() / 2);
    EXPECT_EQ(playFliOnce(path.c_str()), FLI_TOO_SHORT);
    std::filesystem::remove_all(dir);
}

// Played from the file, frames read as they play, every file ends as it
// does from memory: the same result, the same last picture and palette.
TEST_F(FliPlayer, AFileReadAsItPlaysEndsAsItsBytesInMemoryDo) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "fletchwise_test_fli_stream";
    std::filesystem::create_directories(dir);
    std::string whole = writeFli(everyChunkFrames(), 1);
    std::string damaged = whole;
    damaged[128 + 4] = 0;  // the first frame's magic
    // The 128 bytes of file header and 16 of frame header remain, so the file ends where the
    // frame's data would begin.
    std::string huge = whole.substr(0, 128 + 16);
    huge[128] = huge[129] = huge[130] = '\xFF';  // a first frame of 4 GB in a file of 144 bytes
    const std::pair<const char*, std::string> cases[] = {
        {"whole", whole},
        {"cut in a frame", whole.substr(0, whole.size() / 2)},
        {"header only", whole.substr(0, 128)},
        {"shorter than a header", whole.substr(0, 100)},
        {"damaged frame", damaged},
        {"frame larger than the file", huge},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        ExactBytes exact(bytes);
        // Cleared before each of the two runs; otherwise a picture left by the run before could
        // make the comparison pass when the second run drew nothing.
        std::memset(mcgaPixels(), 0, FLI_SCREEN_BYTES);
        int fromMemory = playFliBuffer(exact.data.get(), exact.size);
        // Copied because the second run draws into the same screen memory.
        std::vector<uint8_t> memoryPixels(mcgaPixels(), mcgaPixels() + FLI_SCREEN_BYTES);
        std::memset(mcgaPixels(), 0, FLI_SCREEN_BYTES);
        std::string path = (dir / "x.fli").string();
        std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_EQ(playFliOnce(path.c_str()), fromMemory);
        EXPECT_EQ(std::memcmp(mcgaPixels(), memoryPixels.data(), FLI_SCREEN_BYTES), 0);
    }
    std::filesystem::remove_all(dir);
}

// A frame delay from the header holds a frame a few seconds at most.
TEST_F(FliPlayer, ALongFrameDelayIsCut) {
    std::vector<FliFixtureFrame> frames = everyChunkFrames();
    // The string from writeFli is gone after this line; ExactBytes has its own copy.
    ExactBytes exact(writeFli(frames, 65535));
    uint32_t start = clockMillis();
    ASSERT_EQ(playFliBuffer(exact.data.get(), exact.size), FLI_OK);
    // Uncut, 65535 seventieths would be about 936 seconds a frame. The bounds below leave the
    // exact limit open, so it may change between one and five seconds without touching this test.
    uint32_t perFrame = (clockMillis() - start) / static_cast<uint32_t>(frames.size());
    EXPECT_GE(perFrame, 1000u);
    EXPECT_LE(perFrame, 5000u);
}

// --- kept inputs ------------------------------------------------------------

// fuzz/corpus/fli/EXPECTED lists each kept input with its result code.
TEST_F(FliPlayer, RegressionInputs) {
    std::filesystem::path dir = std::filesystem::path(FLETCHWISE_SOURCE_DIR) / "fuzz/corpus/fli";
    std::ifstream list(dir / "EXPECTED");
    ASSERT_TRUE(list) << "no list of kept inputs";
    std::string name;
    int expected;
    int count = 0;
    // Each entry is a name without spaces and a number. Reading stops at the first entry that does
    // not fit this form, as well as at the end of the list.
    while (list >> name >> expected) {
        SCOPED_TRACE(name);
        std::ifstream in(dir / name, std::ios::binary);
        ASSERT_TRUE(in);
        std::stringstream bytes;
        bytes << in.rdbuf();
        ExactBytes exact(bytes.str());
        EXPECT_EQ(playFliBuffer(exact.data.get(), exact.size), expected);
        // The same code is expected both ways, so a kept input guards the buffer player and the
        // one that reads from the file.
        EXPECT_EQ(playFliOnce((dir / name).c_str()), expected) << "read from the file as it plays";
        ++count;
    }
    // Without this, an empty list would pass having played nothing.
    EXPECT_GT(count, 0);
}

}  // namespace
