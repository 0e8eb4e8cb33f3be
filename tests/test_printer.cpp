// Printer ports: status bytes, line ends, pipes, and the screen print in both
// printer languages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e.h"
#include "headless.h"
#include "printer_decode.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "platform/screen_print.h"

namespace {

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = makeScratchDir(std::string("printer_") + info->name());
        clearPorts();
    }
    // Leaves the scratch directory for a look after a failure.
    void TearDown() override { clearPorts(); }
    static void clearPorts() {
        setDosFault(DOS_FAULT_NONE);
        for (int n = 1; n <= 4; ++n) {
            unsetenv(("FLETCHWISE_LPT" + std::to_string(n)).c_str());
            unsetenv(("FLETCHWISE_LPT" + std::to_string(n) + "_STATUS").c_str());
        }
    }
    void port(int n, const std::string& target) {
        setenv(("FLETCHWISE_LPT" + std::to_string(n)).c_str(), target.c_str(), 1);
    }
    void status(int n, const char* value) {
        setenv(("FLETCHWISE_LPT" + std::to_string(n) + "_STATUS").c_str(), value, 1);
    }
    std::string dir;
};

TEST_F(PrinterTest, StatusBytes) {
    writeFile(dir + "/existing.out", "");
    struct Case {
        const char* what;
        std::string target;
        const char* statusValue;
        int expected;
    };
    const Case cases[] = {
        {"emulated hex", dir + "/nowhere/x", "0x90", 0x90},
        {"emulated decimal", dir + "/nowhere/x", "144", 0x90},
        {"emulated busy ack", dir + "/existing.out", "0xD0", 0xD0},
        {"emulated zero", dir + "/existing.out", "0", 0},
        {"invalid emulated byte is ignored", dir + "/nowhere/x", "0x90junk", 0x08},
        {"out of range emulated byte is ignored", dir + "/existing.out", "300", 0x90},
        {"writable file", dir + "/existing.out", nullptr, 0x90},
        {"file that can be created", dir + "/new.out", nullptr, 0x90},
        {"missing directory", dir + "/nowhere/lpt.out", nullptr, 0x08},
        {"directory", dir, nullptr, 0x08},
        {"pipe to an existing program", "|cat > /dev/null", nullptr, 0x90},
        {"pipe to an absolute program", "|/bin/sh -c true", nullptr, 0x90},
        {"pipe to a missing program", "|no-such-program-here -x", nullptr, 0x08},
        {"empty pipe", "|", nullptr, 0x08},
    };
    for (const Case& c : cases) {
        port(2, c.target);
        if (c.statusValue != nullptr) status(2, c.statusValue);
        else unsetenv("FLETCHWISE_LPT2_STATUS");
        EXPECT_EQ(biosPrinterStatus(1), c.expected) << c.what;
    }
    EXPECT_EQ(biosPrinterStatus(4), 0x08);
    EXPECT_EQ(biosPrinterStatus(-1), 0x08);
}

TEST_F(PrinterTest, PortNames) {
    EXPECT_EQ(printerPortOfName("LPT1"), 0);
    EXPECT_EQ(printerPortOfName("lpt4"), 3);
    EXPECT_EQ(printerPortOfName("Lpt2:"), 1);
    EXPECT_EQ(printerPortOfName("LPT5"), -1);
    EXPECT_EQ(printerPortOfName("LPT1.TXT"), -1);
    EXPECT_EQ(printerPortOfName("LPT"), -1);
}

TEST_F(PrinterTest, TextModeSendsCrLfAndAppends) {
    std::string out = dir + "/lpt3.out";
    writeFile(out, "before|");
    port(3, out);
    DosFile* printer = dosOpen("LPT3", "w");
    ASSERT_NE(printer, nullptr);
    EXPECT_TRUE(dosPuts(printer, "line one\n\tline two\n"));
    EXPECT_TRUE(dosClose(printer));
    EXPECT_EQ(readFile(out), "before|line one\r\n\tline two\r\n");
    EXPECT_EQ(dosOpen("LPT3", "r"), nullptr);
}

TEST_F(PrinterTest, PipeDeliversAndAGoneReaderDoesNotEndTheProgram) {
    std::string out = dir + "/piped.out";
    port(1, "|cat > '" + out + "'");
    DosFile* printer = dosOpen("lpt1", "w");
    ASSERT_NE(printer, nullptr);
    EXPECT_TRUE(dosPuts(printer, "a\nb\n"));
    EXPECT_TRUE(dosClose(printer));
    EXPECT_EQ(readFile(out), "a\r\nb\r\n");

    port(1, "|true");
    printer = dosOpen("LPT1", "wb");
    ASSERT_NE(printer, nullptr);
    std::string block(1 << 16, 'x');
    bool allSent = true;
    for (int i = 0; i < 64; ++i) allSent = dosWrite(printer, block.data(), block.size()) && allSent;
    bool closed = dosClose(printer);
    EXPECT_FALSE(allSent && closed);  // still running, and the loss is reported
}

TEST_F(PrinterTest, PrinterGoneFailsWrites) {
    port(1, dir + "/gone.out");
    setDosFault(DOS_FAULT_PRINTER_GONE);
    DosFile* printer = dosOpen("LPT1", "w");
    ASSERT_NE(printer, nullptr);
    EXPECT_FALSE(dosPuts(printer, "x\n"));
    EXPECT_FALSE(dosClose(printer));
    EXPECT_EQ(readFile(dir + "/gone.out"), "");
}

// --- The screen print ---

class ScreenPrintTest : public PrinterTest {
protected:
    void SetUp() override {
        PrinterTest::SetUp();
        ASSERT_TRUE(openHeadlessGraphics());
        resetScreenPrintService();
        drawKnownScreen();
        out = dir + "/lpt1.out";
        port(1, out);
    }
    void TearDown() override {
        resetScreenPrintService();
        PrinterTest::TearDown();
    }
    // Every colour in stripes, with the background and one entry re-mapped.
    void drawKnownScreen() {
        setviewport(0, 0, 639, 479, 1);
        setbkcolor(0);
        for (int c = 0; c < 16; ++c) setpalette(c, c);
        cleardevice();
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) putpixel(x, y, (x / 7 + y / 5 + (x * y) % 3) % 16);
        setbkcolor(15);     // colour 0 now shows white
        setpalette(14, 1);  // yellow shows blue
    }
    // Dark colours of the standard set: luminance below 128.
    static bool darkVga(int c) {
        static const bool DARK[16] = {true, true, true, true, true, true, true, false,
                                      true, true, false, false, false, false, false, false};
        return DARK[c];
    }
    InkBitmap expected(bool darkIsInk) const {
        InkBitmap ink(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                int number = (x / 7 + y / 5 + (x * y) % 3) % 16;
                int shown = number == 0 ? 15 : (number == 14 ? 1 : number);
                ink[y * 640 + x] = darkVga(shown) == darkIsInk;
            }
        return ink;
    }
    std::string out;
};

TEST_F(ScreenPrintTest, BothLanguagesWithAndWithoutReverse) {
    struct Case {
        const char* line;
        bool pcl;
        bool darkIsInk;
    };
    const Case cases[] = {
        {"graphics laserjet /r", true, true},
        {"graphics deskjet", true, false},
        {"graphics color4 /r", false, true},
        {"graphics thermal", false, false},
    };
    for (const Case& c : cases) {
        writeFile(out, "");
        resetScreenPrintService();
        ASSERT_EQ(dosRunCommand("graphics"), 0);
        ASSERT_EQ(dosRunCommand(c.line), 0);
        biosPrintScreen();
        std::string bytes = readFile(out);
        InkBitmap ink = c.pcl ? decodePcl(bytes) : decodeIbm(bytes);
        ASSERT_FALSE(ink.empty()) << c.line << ": malformed output of " << bytes.size() << " bytes";
        InkBitmap want = expected(c.darkIsInk);
        int wrong = 0;
        for (size_t i = 0; i < ink.size(); ++i) wrong += ink[i] != want[i];
        EXPECT_EQ(wrong, 0) << c.line;
    }
}

TEST_F(ScreenPrintTest, NothingIsPrintedUntilLoadedAndConfigured) {
    writeFile(out, "");
    biosPrintScreen();
    EXPECT_EQ(readFile(out), "");
    ASSERT_EQ(dosRunCommand("graphics"), 0);
    biosPrintScreen();
    EXPECT_EQ(readFile(out), "");
    resetScreenPrintService();
    ASSERT_EQ(dosRunCommand("graphics hpdefault /r"), 0);
    biosPrintScreen();
    EXPECT_EQ(readFile(out), "");
    ASSERT_EQ(dosRunCommand("graphics"), 0);
    biosPrintScreen();
    EXPECT_FALSE(decodePcl(readFile(out)).empty());
}

}  // namespace
