// The intro end to end: *.FLI files in the current directory played before
// the graphics screen, stopped by a key, and the title panel left out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "e2e.h"
#include "fli_writer.h"
#include "program_run.h"

namespace {

// How a 0..63 palette component shows in a 320x200 screenshot.
uint32_t shown(int r, int g, int b) {
    auto up = [](int c) { return static_cast<uint32_t>((c << 2) | (c >> 4)); };
    return (up(r) << 16) | (up(g) << 8) | up(b);
}

// Frame k (from 1) fills the screen with colour index k, whose palette entry
// is (red, green, k) - so a screenshot tells both the file and the frame.
std::string countingFli(int frames, int speed, int red, int green) {
    std::vector<FliFixtureFrame> list;
    FliFixtureFrame frame;
    for (int k = 1; k <= frames; ++k) {
        frame.picture.palette[k * 3] = static_cast<uint8_t>(red);
        frame.picture.palette[k * 3 + 1] = static_cast<uint8_t>(green);
        frame.picture.palette[k * 3 + 2] = static_cast<uint8_t>(k);
        std::fill(frame.picture.pixels.begin(), frame.picture.pixels.end(), static_cast<uint8_t>(k));
        frame.encoding = k % 2 ? FLI_ENCODE_BRUN : FLI_ENCODE_LC;
        list.push_back(frame);
    }
    return writeFli(list, speed);
}

const std::string NOT_AN_ANIMATION = "This is a text file, not an animation.\r\n";

struct IntroRun : ProgramRun {
    // The main screen as it is after the title panel has taken its key, in a
    // directory without animations.
    Image mainScreenAfterTitle() {
        std::string plain = makeScratchDir(dir.substr(dir.rfind('/') + 1) + "_plain");
        RunResult r = runFletchwise(plain, "<shot title> x <shot main>");
        EXPECT_EQ(r.status, 2);
        Image title = loadPng(plain + "/title.png");
        // No animation: the mode never changed and the title panel is up.
        EXPECT_EQ(title.width, 640);
        if (title.valid()) {
            EXPECT_EQ(title.at(320, 250), vga(7));
        }
        return loadPng(plain + "/main.png");
    }
};

TEST_F(IntroRun, KeyWaitingAtStartStopsBeforeTheFirstFile) {
    put("A.FLI", NOT_AN_ANIMATION);  // would print its error if it were played
    put("b.fli", countingFli(3, 7, 63, 0));
    RunResult r = run("<shot start> x <shot main>");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out.find("Not correct type of file"), std::string::npos);
    EXPECT_EQ(r.out.find('\a'), std::string::npos) << "the key reached the command loop";

    // The key was looked at in mode 0x13, before anything was played.
    Image start = shot("start");
    ASSERT_TRUE(start.valid());
    EXPECT_EQ(start.width, 320);
    EXPECT_EQ(start.height, 200);
    EXPECT_EQ(countNot(start, 0, 0, 319, 199, 0x000000), 0);

    // No title panel: the main screen comes straight after the intro.
    Image main = shot("main");
    ASSERT_TRUE(main.valid());
    EXPECT_EQ(main.width, 640);
    EXPECT_EQ(countDifferent(main, mainScreenAfterTitle()), 0);
}

TEST_F(IntroRun, KeyDuringTheFirstFileLetsItFinishAndStopsBeforeTheSecond) {
    put("A.FLI", countingFli(10, 7, 40, 20));  // 100 ms a frame
    put("B.FLI", NOT_AN_ANIMATION);
    RunResult r = run("<at 500> <shot after> x <shot main>");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out.find("Not correct type of file"), std::string::npos) << "the second file was played";
    EXPECT_EQ(r.out.find('\a'), std::string::npos) << "the key reached the command loop";

    // The first file's last frame, not its ring frame.
    Image after = shot("after");
    ASSERT_TRUE(after.valid());
    EXPECT_EQ(after.width, 320);
    EXPECT_EQ(countNot(after, 0, 0, 319, 199, shown(40, 20, 10)), 0);

    Image main = shot("main");
    ASSERT_TRUE(main.valid());
    EXPECT_EQ(main.width, 640);
    EXPECT_EQ(countDifferent(main, mainScreenAfterTitle()), 0);
}

TEST_F(IntroRun, FilesPlayInNameOrderEachAtItsOwnSpeed) {
    // Ascending names whatever their case: a.fli, B.FLI, c.fli.
    put("c.fli", countingFli(0, 7, 0, 0));
    put("B.FLI", countingFli(4, 14, 0, 50));  // 200 ms a frame
    put("a.fli", countingFli(5, 7, 50, 0));   // 100 ms a frame
    RunResult r = run("<at 1> <shot one> <at 501> <shot two> <at 1301> <shot three>");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out.find("Not correct"), std::string::npos);
    EXPECT_EQ(r.out.find("File too short"), std::string::npos);

    Image one = shot("one"), two = shot("two"), three = shot("three");
    ASSERT_TRUE(one.valid() && two.valid() && three.valid());
    // After a.fli (500 ms), a.fli's frame 5.
    EXPECT_EQ(one.width, 320);
    EXPECT_EQ(countNot(one, 0, 0, 319, 199, shown(50, 0, 5)), 0);
    // After B.FLI (another 800 ms), its frame 4; c.fli shows nothing.
    EXPECT_EQ(two.width, 320);
    EXPECT_EQ(countNot(two, 0, 0, 319, 199, shown(0, 50, 4)), 0);
    // Then the main screen.
    EXPECT_EQ(three.width, 640);
}

TEST_F(IntroRun, NamesLongerThanEightDotThreePlayInNameOrderToo) {
    put("intro-animation.fli", countingFli(8, 7, 0, 30));    // third: 800 ms
    put("b.fli", countingFli(5, 7, 50, 0));                  // second: 500 ms
    put("Aardvark-opening.FLI", countingFli(4, 14, 0, 50));  // first: 800 ms
    put("zz-the-last-one.fli", countingFli(0, 7, 0, 0));     // so the intro looks for a key after the third
    RunResult r = run("<at 1> <shot one> <at 801> <shot two> <at 1301> <shot three> <at 2101> <shot four>");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
    Image one = shot("one"), two = shot("two"), three = shot("three"), four = shot("four");
    ASSERT_TRUE(one.valid() && two.valid() && three.valid() && four.valid());
    EXPECT_EQ(countNot(one, 0, 0, 319, 199, shown(0, 50, 4)), 0);
    EXPECT_EQ(countNot(two, 0, 0, 319, 199, shown(50, 0, 5)), 0);
    EXPECT_EQ(countNot(three, 0, 0, 319, 199, shown(0, 30, 8)), 0);
    EXPECT_EQ(four.width, 640);
}

TEST_F(IntroRun, AnyFliFileLeavesOutTheTitlePanelEvenWhenItCannotBePlayed) {
    put("X.FLI", NOT_AN_ANIMATION);
    RunResult r = run("<at 1> <shot main>");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.out.find("Not correct type of file\n"), std::string::npos) << r.out;
    Image main = shot("main");
    ASSERT_TRUE(main.valid());
    EXPECT_EQ(main.width, 640);
    EXPECT_EQ(countDifferent(main, mainScreenAfterTitle()), 0);
}

TEST_F(IntroRun, DamagedFileWritesItsErrorAndTheNextFilePlaysOverIt) {
    put("X.FLI", NOT_AN_ANIMATION);
    // Line deltas below the console's first text row, in palette entry 1.
    std::vector<FliFixtureFrame> frames;
    FliFixtureFrame frame;
    frame.picture.palette[3] = 10;
    frame.picture.palette[4] = 40;
    frame.picture.palette[5] = 60;
    std::fill_n(&frame.picture.palette[15 * 3], 3, 63);  // the console's white stays white
    frame.encoding = FLI_ENCODE_LC;
    for (int y = 20; y < 200; ++y) std::memset(&frame.picture.pixels[static_cast<size_t>(y) * 320], 1, 320);
    frames.push_back(frame);
    frames.push_back(frame);
    put("Y.FLI", writeFli(frames, 7));
    put("Z.FLI", fliHeaderBytes(0, 7));  // only so the intro looks for a key after Y.FLI
    RunResult r = run("<at 50> <shot after>");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "Not correct type of file\n");

    Image after = shot("after");
    ASSERT_TRUE(after.valid());
    EXPECT_EQ(after.width, 320);
    EXPECT_EQ(textMismatches(after, "Not correct type of file", 0, 0, H_LEFT, V_TOP, 0xFFFFFF), 0);
    EXPECT_EQ(countNot(after, 0, 20, 319, 199, shown(10, 40, 60)), 0);
}

TEST_F(IntroRun, BrokenAndTruncatedFilesReportTheirTexts) {
    std::string good = countingFli(3, 7, 30, 30);
    put("a.fli", good.substr(0, good.size() / 2));  // cut short
    std::string damaged = good;
    damaged[128 + 4] = 0;  // first frame's magic
    put("b.fli", damaged);
    put("c.fli", good);
    RunResult r = run("<at 1> <shot end>");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "File too short\nFile internally damaged\n");
}

// The sanitizers map far more address space than the program itself.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

// A file named *.FLI of 3 GB that is no animation (a hole in the file
// system, no disk taken): its header is looked at before anything else is
// read, so the program says what it is within a small address space and
// plays the next file.
TEST_F(IntroRun, AHugeFileIsJudgedByItsHeader) {
    put("A.FLI", NOT_AN_ANIMATION);
    ASSERT_EQ(::truncate((dir + "/A.FLI").c_str(), 3LL << 30), 0);
    put("B.FLI", countingFli(2, 7, 0, 40));  // 200 ms
    put("C.FLI", fliHeaderBytes(0, 7));      // only so the intro looks for a key after B.FLI
    ChildRun program = fletchwiseRun(dir, "<at 150> <shot after> x <shot main>");
    if (!SANITIZED) program.addressSpaceLimit = 1LL << 30;
    ChildResult r = runChild(program);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "Not correct type of file\n");
    Image after = shot("after");
    ASSERT_TRUE(after.valid());
    EXPECT_EQ(countNot(after, 0, 20, 319, 199, shown(0, 40, 2)), 0);
}

// A frame delay of 65535 (15 minutes) from the header holds each frame a
// few seconds at most: two such frames have gone by long before a key due
// at 20 s, which then stops nothing, and the next file plays.
TEST_F(IntroRun, AFrameDelayFromTheHeaderIsCut) {
    put("A.FLI", countingFli(2, 65535, 40, 20));
    put("B.FLI", NOT_AN_ANIMATION);
    RunResult r = run("<at 20000> x <shot main>");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "Not correct type of file\n\a") << "the second file was not played";
    EXPECT_EQ(shot("main").width, 640);
}

}  // namespace
