// Key scripts: the BIOS codes of each key, console reads, directives and the
// virtual clock of headless runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e.h"
#include "headless_screen.h"
#include "platform/base/program_end.h"
#include "platform/input/keyboard.h"
#include "platform/screen/graphics.h"

namespace {

// Drives key scripts through the keyboard layer inside the test process, then starts the real
// program to check its exit status and error text. The fixture opens a headless screen for each
// test, and script() loads the tokens that biosReadKey, consoleReadChar, biosKeyWaiting and
// readKeyOrClick then work through. Those calls share one script position and one virtual clock,
// so the order of calls in a test is part of what it checks. Asking for a key also runs the
// directives in front of it. A blocking read may move the clock forward, while a key test leaves
// it alone.
class Keys : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(openHeadlessScreen()); }
    void TearDown() override { closegraph(); }

    // Replaces the current script, so a test may call it repeatedly. ASSERT_TRUE returns from this
    // helper only; the calling test carries on after a rejected script.
    void script(const char* text) {
        char error[200];
        ASSERT_TRUE(useKeyScript(text, error, sizeof error)) << error;
    }
};

struct KeyCase {
    const char* token;
    uint16_t bios;  // (scan << 8) | ASCII
};
// GoogleTest finds this by argument-dependent lookup and prints the token in failure messages
// instead of the struct's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.token;
}

class KeyCodes : public Keys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyCodes, TokenGivesTheBiosKey) {
    script(GetParam().token);
    EXPECT_EQ(biosReadKey(), GetParam().bios) << GetParam().token;
    EXPECT_EQ(keyScriptTokensLeft(), 0);
}

// Keys without a character have a zero low byte: <F1> is scan 0x3B, so 0x3B00. Case changes only
// the low byte, as 'a' 0x1E61 and 'A' 0x1E41 show. <lt> stands for '<', which would otherwise open
// a token, while '>' can be written plainly. Tests are named by index because GoogleTest names
// allow only letters, digits and underscores, which the tokens break.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyCodes,
    ::testing::Values(KeyCase{"<F1>", 0x3B00}, KeyCase{"<F10>", 0x4400}, KeyCase{"<F11>", 0x8500},
                      KeyCase{"<F12>", 0x8600}, KeyCase{"<Up>", 0x4800}, KeyCase{"<Down>", 0x5000},
                      KeyCase{"<Left>", 0x4B00}, KeyCase{"<Right>", 0x4D00}, KeyCase{"<PgUp>", 0x4900},
                      KeyCase{"<PgDn>", 0x5100}, KeyCase{"<Home>", 0x4700}, KeyCase{"<End>", 0x4F00},
                      KeyCase{"<Ins>", 0x5200}, KeyCase{"<Del>", 0x5300}, KeyCase{"<Esc>", 0x011B},
                      KeyCase{"<Enter>", 0x1C0D}, KeyCase{"<Tab>", 0x0F09}, KeyCase{"<Shift-Tab>", 0x0F00},
                      KeyCase{"<Space>", 0x3920}, KeyCase{"<Bksp>", 0x0E08}, KeyCase{"<Alt-B>", 0x3000},
                      KeyCase{"<alt-z>", 0x2C00}, KeyCase{"<Alt-1>", 0x7800}, KeyCase{"<Alt-0>", 0x8100},
                      KeyCase{"<lt>", 0x333C}, KeyCase{"a", 0x1E61}, KeyCase{"A", 0x1E41}, KeyCase{"q", 0x1071},
                      KeyCase{"1", 0x0231}, KeyCase{"0", 0x0B30}, KeyCase{".", 0x342E}, KeyCase{"-", 0x0C2D},
                      KeyCase{">", 0x343E}, KeyCase{"/", 0x352F}, KeyCase{"\\", 0x2B5C}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The mask keeps the ASCII byte and drops the scan code, so the two keys are compared only by the
// 13 that both must give.
TEST_F(Keys, EnterAndKeypadEnterBothReadAs13) {
    script("<Enter><KpEnter>");
    EXPECT_EQ(biosReadKey() & 0xFF, 13);
    EXPECT_EQ(biosReadKey() & 0xFF, 13);
}

TEST_F(Keys, NamesAreCaseInsensitiveAndWhitespaceIsIgnored) {
    script(" <ESC>\t<esc>\n<eSc>  a b\r\nc ");
    // Three Esc tokens plus a, b and c; the blanks, tab, CR and LF between them count for nothing.
    EXPECT_EQ(keyScriptTokensLeft(), 6);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(biosReadKey(), 0x011B);
    EXPECT_EQ(consoleReadChar(), 'a');
    EXPECT_EQ(consoleReadChar(), 'b');
    EXPECT_EQ(consoleReadChar(), 'c');
}

// A key whose ASCII byte is 0 takes two console reads: <Alt-B> is 0x3000, so 0 comes first and
// 0x30 next. 'x' has an ASCII code and takes one.
TEST_F(Keys, ConsoleReadGivesZeroThenTheScanCode) {
    script("<Alt-B><F1>x");
    EXPECT_EQ(consoleReadChar(), 0);
    EXPECT_EQ(consoleReadChar(), 0x30);
    EXPECT_EQ(consoleReadChar(), 0);
    EXPECT_EQ(consoleReadChar(), 0x3B);
    EXPECT_EQ(consoleReadChar(), 'x');
}

TEST_F(Keys, WaitingDoesNotTakeTheKey) {
    script("z");
    EXPECT_TRUE(biosKeyWaiting());
    EXPECT_TRUE(biosKeyWaiting());
    EXPECT_EQ(keyScriptTokensLeft(), 1);
    EXPECT_EQ(biosReadKey(), 0x2C7A);
    EXPECT_FALSE(biosKeyWaiting()) << "a used-up script has no key waiting";
}

TEST_F(Keys, AtHoldsKeysUntilTheClockReachesIt) {
    script("a<at 100>b<at 50>c");
    EXPECT_EQ(clockMillis(), 0u);
    EXPECT_TRUE(biosKeyWaiting());
    EXPECT_EQ(biosReadKey() & 0xFF, 'a');
    EXPECT_FALSE(biosKeyWaiting());
    // At 60 the clock is past c's time of 50, yet b, which stands first, still waits for 100.
    // Tokens are never taken out of order.
    waitMillis(60);
    EXPECT_FALSE(biosKeyWaiting()) << "a test never moves the clock";
    EXPECT_EQ(clockMillis(), 60u);
    waitMillis(40);
    EXPECT_TRUE(biosKeyWaiting());
    EXPECT_EQ(biosReadKey() & 0xFF, 'b');
    EXPECT_TRUE(biosKeyWaiting()) << "a time already passed holds nothing back";
    EXPECT_EQ(biosReadKey() & 0xFF, 'c');
    EXPECT_EQ(clockMillis(), 100u);
}

// Times in <at> are absolute, not added up: the second read leaves the clock at 2500, not 3000.
TEST_F(Keys, ReadJumpsTheVirtualClockToTheNextKey) {
    script("<at 500>y<at 2500>z");
    EXPECT_EQ(biosReadKey() & 0xFF, 'y');
    EXPECT_EQ(clockMillis(), 500u);
    EXPECT_EQ(consoleReadChar(), 'z');
    EXPECT_EQ(clockMillis(), 2500u);
}

TEST_F(Keys, ShotIsTakenWhenTheProgramNextAsksForKeys) {
    std::string dir = makeScratchDir("keyboard_shots");
    setenv("FLETCHWISE_SHOTS", dir.c_str(), 1);
    script("a<shot first><at 100><shot later>b");
    // Reading 'a' stops right behind it, so the <shot> that follows has not run yet and the pixel
    // drawn below can still get into the picture.
    EXPECT_EQ(biosReadKey() & 0xFF, 'a');
    EXPECT_FALSE(fileExists(dir + "/first.png"));
    setcolor(14);
    putpixel(3, 4, 14);
    // This one call takes the first shot, then meets <at 100> with the clock still short of it,
    // and so reports no key.
    EXPECT_FALSE(biosKeyWaiting());
    EXPECT_TRUE(fileExists(dir + "/first.png"));
    EXPECT_FALSE(fileExists(dir + "/later.png")) << "held back by <at>";
    // The blocking read jumps to 100, takes the second shot on the way and only then returns b.
    EXPECT_EQ(biosReadKey() & 0xFF, 'b');
    Image later = loadPng(dir + "/later.png");
    ASSERT_TRUE(later.valid());
    // Colour 14 is yellow in the default palette, 0xFFFF55 as red, green, blue.
    EXPECT_EQ(later.at(3, 4), 0xFFFF55u);
    unsetenv("FLETCHWISE_SHOTS");
}

// <click X Y> is a left click at a screen pixel, read in its place among
// the keys; where only keys are read (the BIOS read, the console read, the
// key test) it does nothing.
TEST_F(Keys, ClicksComeInOrderAndOnlyReadersOfClicksSeeThem) {
    script("<click 0 0>a<CLICK  639\t479 ><click 12 34>b<click 5 6><click 7 8>c");
    uint16_t key = 0;
    ScreenClick click{-1, -1};
    // True means a click was read and its position filled in; false means a key was read into key
    // instead.
    ASSERT_TRUE(readKeyOrClick(&key, &click));
    EXPECT_EQ(click.x, 0);
    EXPECT_EQ(click.y, 0);
    EXPECT_FALSE(readKeyOrClick(&key, &click));
    EXPECT_EQ(key, 0x1E61);
    ASSERT_TRUE(readKeyOrClick(&key, &click));
    EXPECT_EQ(click.x, 639);
    EXPECT_EQ(click.y, 479);
    EXPECT_EQ(biosReadKey() & 0xFF, 'b') << "the BIOS read passes over the click";
    EXPECT_TRUE(biosKeyWaiting()) << "the key test passes over the clicks in front";
    // The key test has dropped both clicks in front of c for good, so c is the only token left.
    EXPECT_EQ(keyScriptTokensLeft(), 1);
    EXPECT_EQ(consoleReadChar(), 'c');
}

// Valid pixels run from 0 0 to 639 479, so 640 and 480 are each one too far. The coordinates must
// be exactly two whole numbers parted by blanks, and the error has to name the script line.
TEST_F(Keys, ClickNeedsAPixelOfTheScreen) {
    for (const char* bad : {"<click>", "<click 5>", "<click 640 0>", "<click 0 480>", "<click -1 3>", "<click 1 2 3>",
                            "<click a b>", "<click 1,2>", "<click 1234567 1>", "<clicks 1 2>"}) {
        char error[200] = "";
        EXPECT_FALSE(useKeyScript(bad, error, sizeof error)) << bad;
        EXPECT_NE(std::string(error).find("line 1"), std::string::npos) << bad << ": " << error;
    }
}

TEST_F(Keys, ControlAndHighCharactersAreTheirOwnKeys) {
    script("a\x01\x1a\x7f\xc3\xa9");
    EXPECT_EQ(biosReadKey(), 0x1E61);    // 'a'
    EXPECT_EQ(biosReadKey(), 0x1E01);    // Ctrl+A
    EXPECT_EQ(biosReadKey(), 0x2C1A);    // Ctrl+Z
    EXPECT_EQ(biosReadKey(), 0x0E7F);    // Ctrl+Backspace
    // The low byte is 0x82, not 0, so a single console read gives the whole key even though its
    // scan code is 0.
    EXPECT_EQ(consoleReadChar(), 0x82);  // e acute, in code page 437
}

// A script is UTF-8: a letter outside ASCII is typed as its code page 437
// code with no scan code; a character the code page lacks, or a byte that
// is no UTF-8, types nothing, and the keys after it come as written.
TEST_F(Keys, LettersOutsideAsciiAreTypedInCodePage437) {
    struct Case {
        const char* text;
        std::vector<uint16_t> keys;
    };
    // Some literals are split because a hex escape swallows every hex digit after it: "\x9c"
    // directly followed by "ber" would take in the b and e as well.
    const Case cases[] = {
        {"\xc3\xbc", {0x0081}},  // u diaeresis
        {"\xc3\x9c"
         "ber",
         {0x009A, 0x3062, 0x1265, 0x1372}},                      // U diaeresis, then ASCII
        {"\xc3\x9f\xc2\xbd\xce\xb1", {0x00E1, 0x00AB, 0x00E0}},  // sharp s, one half, alpha
        {"\xe2\x96\x91", {0x00B0}},                              // light shade
        {"\xe2\x82\xac"
         "a",
         {0x1E61}},  // the euro sign: no key
        {"\xf0\x9f\x8f\xb9"
         "a",
         {0x1E61}},  // a bow and arrow: no key
        {"\xe9"
         "a",
         {0x1E61}},           // Latin-1, not UTF-8
        {"a\xc3", {0x1E61}},  // cut short at the end
        {"<Enter>\xc3\xa9<Esc>", {0x1C0D, 0x0082, 0x011B}},
    };
    for (const Case& c : cases) {
        script(c.text);
        // Characters that type nothing must not be counted as tokens either, so the count equals
        // the number of expected keys.
        EXPECT_EQ(keyScriptTokensLeft(), static_cast<int>(c.keys.size())) << c.text;
        for (uint16_t key : c.keys) EXPECT_EQ(biosReadKey(), key) << c.text;
    }
}

TEST_F(Keys, SyntaxErrorsAreReportedAndKeepTheOldScript) {
    const char* bad[] = {"<Foo>", "ab<", "<at>", "<at 12x>", "<at 99999999999>", "<shot>", "<Alt-%>", "<F13>"};
    script("k");
    for (const char* text : bad) {
        char error[200] = "";
        EXPECT_FALSE(useKeyScript(text, error, sizeof error)) << text;
        EXPECT_STRNE(error, "") << text;
    }
    // The 'k' loaded before the loop is still unread, so no rejected text replaced or shortened
    // the script, not even "ab<", which starts with valid keys.
    EXPECT_EQ(keyScriptTokensLeft(), 1);
    // A caller that wants no message may pass a null buffer with size 0.
    EXPECT_FALSE(useKeyScript("<nope>", nullptr, 0));
}

TEST_F(Keys, ScriptFileErrorsNameTheProblem) {
    std::string dir = makeScratchDir("keyboard_files");
    char error[300];
    EXPECT_FALSE(loadKeyScriptFile((dir + "/missing.txt").c_str(), error, sizeof error));
    EXPECT_NE(std::string(error).find("missing.txt"), std::string::npos);
    writeFile(dir + "/bad.txt", "ab\n<Bogus>");
    EXPECT_FALSE(loadKeyScriptFile((dir + "/bad.txt").c_str(), error, sizeof error));
    EXPECT_NE(std::string(error).find("line 2"), std::string::npos) << error;
    writeFile(dir + "/good.txt", "<Up>");
    EXPECT_TRUE(loadKeyScriptFile((dir + "/good.txt").c_str(), error, sizeof error));
    EXPECT_EQ(biosReadKey(), 0x4800);
}

// A read past the script's end ends the program: status 2 through the ending
// funnel and "key script ended" on standard error, also when the last token
// was a directive.
TEST_F(Keys, HeadlessReadPastTheScriptEndsTheProgram) {
    // Runs read with standard error captured and returns the status with the text. A status of -1
    // means that read came back without ending the program.
    auto endStatus = [](auto&& read) {
        ::testing::internal::CaptureStderr();
        int status = -1;
        try {
            read();
        } catch (const ProgramEnd& end) {
            status = end.status;
        }
        return std::make_pair(status, ::testing::internal::GetCapturedStderr());
    };
    script("a");
    // The first read uses up 'a'; the second finds nothing left and throws ProgramEnd.
    auto [status, message] = endStatus([] {
        biosReadKey();
        consoleReadChar();
    });
    EXPECT_EQ(status, 2);
    EXPECT_NE(message.find("key script ended"), std::string::npos) << message;
    std::string dir = makeScratchDir("keyboard_death");
    setenv("FLETCHWISE_SHOTS", dir.c_str(), 1);
    script("<shot gone>");
    auto [shotStatus, shotMessage] = endStatus([] { biosReadKey(); });
    EXPECT_EQ(shotStatus, 2);
    EXPECT_NE(shotMessage.find("key script ended"), std::string::npos) << shotMessage;
    unsetenv("FLETCHWISE_SHOTS");
}

}  // namespace

// The real binary refuses bad settings before drawing anything.
TEST(KeyScriptStart, BadSettingsEndTheProgramWithStatusTwo) {
    struct Case {
        const char* name;
        const char* script;
        EnvList env;
        const char* message;
    };
    // Every script here is valid except the first, so in the other rows the setting alone causes
    // the refusal. The last column is text that standard error must contain, naming the culprit.
    const Case cases[] = {
        {"unknown_key", "a<Nope>", {}, "<Nope>"},
        {"unknown_video", "a", {{"FLETCHWISE_VIDEO", "vga"}}, "FLETCHWISE_VIDEO"},
        {"unknown_adapter", "a", {{"FLETCHWISE_ADAPTER", "MDA"}}, "FLETCHWISE_ADAPTER"},
        {"missing_script", "a", {{"FLETCHWISE_KEYS", "/nonexistent/keys.txt"}}, "/nonexistent/keys.txt"},
    };
    for (const Case& c : cases) {
        std::string dir = makeScratchDir(std::string("keyboard_start_") + c.name);
        RunResult run = runFletchwise(dir, c.script, c.env, 20000);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.name;
    }
}

// The program's first request for a key takes the shot and then finds the script empty, so the
// picture exists although the run ends with status 2. Standard error must hold that one line and
// nothing else.
TEST(KeyScriptStart, ShotThenEndOfScript) {
    std::string dir = makeScratchDir("keyboard_start_end");
    RunResult run = runFletchwise(dir, "<shot title>", {}, 20000);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "key script ended\n");
    Image title = loadPng(dir + "/title.png");
    ASSERT_TRUE(title.valid());
    EXPECT_EQ(title.width, 640);
    EXPECT_EQ(title.height, 480);
}
