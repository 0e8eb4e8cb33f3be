// Printer ports: status bytes, line ends, pipes, and the screen print in both
// printer languages.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "e2e.h"
#include "headless_screen.h"
#include "platform/dos/command.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_io.h"
#include "platform/print/printer.h"
#include "platform/print/screen_print.h"
#include "platform/screen/graphics.h"
#include "printer_decode.h"

namespace {

// Port settings live in environment variables, which the whole process shares, so they are cleared
// before and after each test. port() and status() count from 1 as in LPT1, while
// biosPrinterStatus() and printerProblem() count from 0: port(2, ...) is read back with
// biosPrinterStatus(1).
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = makeScratchDir(std::string("printer_") + info->name());
        clearPorts();
    }
    // Leaves the scratch directory for a look after a failure.
    void TearDown() override { clearPorts(); }
    // Unsets the variables rather than emptying them, because an unset LPT1 has a default rule of
    // its own. It also takes back an injected fault, which would otherwise fail the writes of
    // later tests.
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
    // The emulated rows use a target that would give another answer by itself: the unusable path
    // must still yield 0x90, and the writable file 0xD0. The rejected values work the other way
    // round: "300" must give the file's own 0x90, not 0x2C, its low byte.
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
        {"missing file among the devices", "/dev/fletchwise-no-such-printer", nullptr, 0x08},
        {"empty pipe", "|", nullptr, 0x08},
    };
    for (const Case& c : cases) {
        port(2, c.target);
        // An override stays in the environment until it is removed, so rows without one must unset
        // what an earlier row left.
        if (c.statusValue != nullptr)
            status(2, c.statusValue);
        else
            unsetenv("FLETCHWISE_LPT2_STATUS");
        EXPECT_EQ(biosPrinterStatus(1), c.expected) << c.what;
    }
    // Indexes run from 0 to 3; the neighbours on both sides get the same byte as an unusable
    // target.
    EXPECT_EQ(biosPrinterStatus(4), 0x08);
    EXPECT_EQ(biosPrinterStatus(-1), 0x08);
}

TEST_F(PrinterTest, PortNames) {
    // The result is the zero-based index, or -1 for a name that is no port. Case does not matter
    // and one trailing colon is accepted, but an extension makes it an ordinary name.
    EXPECT_EQ(printerPortOfName("LPT1"), 0);
    EXPECT_EQ(printerPortOfName("lpt4"), 3);
    EXPECT_EQ(printerPortOfName("Lpt2:"), 1);
    EXPECT_EQ(printerPortOfName("LPT5"), -1);
    EXPECT_EQ(printerPortOfName("LPT1.TXT"), -1);
    EXPECT_EQ(printerPortOfName("LPT"), -1);
}

TEST_F(PrinterTest, TextModeSendsCrLfAndAppends) {
    std::string out = dir + "/lpt3.out";
    // The old text has no line end, so the expected result shows both that it survives and that
    // the printout starts right behind it.
    writeFile(out, "before|");
    port(3, out);
    DosFile* printer = dosOpen("LPT3", "w");
    ASSERT_NE(printer, nullptr);
    EXPECT_TRUE(dosPuts(printer, "line one\n\tline two\n"));
    EXPECT_TRUE(dosClose(printer));
    EXPECT_EQ(readFile(out), "before|line one\r\n\tline two\r\n");
    // A port can be written but not opened for reading.
    EXPECT_EQ(dosOpen("LPT3", "r"), nullptr);
}

TEST_F(PrinterTest, PipeDeliversAndAGoneReaderDoesNotEndTheProgram) {
    std::string out = dir + "/piped.out";
    // The quotes keep the path a single word for the shell.
    port(1, "|cat > '" + out + "'");
    DosFile* printer = dosOpen("lpt1", "w");
    ASSERT_NE(printer, nullptr);
    EXPECT_TRUE(dosPuts(printer, "a\nb\n"));
    EXPECT_TRUE(dosClose(printer));
    // Reading the file straight after the close works only if dosClose() waits for the command to
    // finish.
    EXPECT_EQ(readFile(out), "a\r\nb\r\n");

    // This command exits without reading. Writing to a pipe with no reader raises SIGPIPE, whose
    // default action would end the test process.
    port(1, "|true");
    printer = dosOpen("LPT1", "wb");
    ASSERT_NE(printer, nullptr);
    // 64 blocks of 65536 bytes make 4 MiB, far more than a pipe buffers by default, so the loss
    // cannot hide in the buffer.
    std::string block(1 << 16, 'x');
    bool allSent = true;
    // dosWrite() stands first in the condition so that it is still called after an earlier block
    // has failed.
    for (int i = 0; i < 64; ++i) allSent = dosWrite(printer, block.data(), block.size()) && allSent;
    bool closed = dosClose(printer);
    EXPECT_FALSE(allSent && closed);  // still running, and the loss is reported
}

TEST_F(PrinterTest, PrinterGoneFailsWrites) {
    port(1, dir + "/gone.out");
    // With this fault the open still succeeds; the failure has to show at the write and once more
    // at the close.
    setDosFault(DOS_FAULT_PRINTER_GONE);
    DosFile* printer = dosOpen("LPT1", "w");
    ASSERT_NE(printer, nullptr);
    EXPECT_FALSE(dosPuts(printer, "x\n"));
    EXPECT_FALSE(dosClose(printer));
    EXPECT_EQ(readFile(dir + "/gone.out"), "");
}

TEST_F(PrinterTest, CommandsMustEndWithStatusZero) {
    struct Case {
        const char* command;
        bool delivered;
        PrinterTrouble trouble;
    };
    // Taking all the data is not enough: the "exit 3" row reads everything and still counts as
    // failed. In the kill row $$ is the shell itself, so it ends by a signal without an exit
    // status.
    const Case cases[] = {
        {"|cat > /dev/null", true, PRINTER_TROUBLE_NONE},
        {"|exit 1", false, PRINT_COMMAND_FAILED},
        {"|cat > /dev/null; exit 3", false, PRINT_COMMAND_FAILED},
        {"|cat > /dev/null; kill -9 $$", false, PRINT_COMMAND_FAILED},
        {"|no-such-program-here", false, PRINT_COMMAND_FAILED},
    };
    for (const Case& c : cases) {
        port(1, c.command);
        DosFile* printer = dosOpen("LPT1", "w");
        ASSERT_NE(printer, nullptr) << c.command;
        // The result is not checked, because a command such as "exit 1" may end before or after
        // the write. Only the close gives a verdict that does not depend on timing.
        dosPuts(printer, "report\n");
        EXPECT_EQ(dosClose(printer), c.delivered) << c.command;
        EXPECT_EQ(printerProblem(0).trouble, c.trouble) << c.command;
    }
    // A later printout that gets through clears the trouble.
    EXPECT_EQ(printerProblem(0).trouble, PRINT_COMMAND_FAILED);
    port(1, "|cat > /dev/null");
    DosFile* printer = dosOpen("LPT1", "w");
    ASSERT_NE(printer, nullptr);
    // Nothing was written here: an empty printout whose command ends with status 0 counts as
    // delivered too.
    EXPECT_TRUE(dosClose(printer));
    EXPECT_EQ(printerProblem(0).trouble, PRINTER_TROUBLE_NONE);
}

// Processes of the group that have not ended (zombies have: whoever
// adopted them reaps them in its own time).
int runningInGroup(int group) {
    int running = 0;
    DIR* proc = ::opendir("/proc");
    // -1 is never taken for an empty group: the caller waits for 0, runs out of rounds and fails.
    if (proc == nullptr) return -1;
    while (dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        std::string stat = readFile(std::string("/proc/") + entry->d_name + "/stat");
        // The command name stands in parentheses and may itself hold spaces or a ')', so the
        // fields are counted from the last one. In "12 (a) b) S 1 12" the scan then starts at " S
        // 1 12".
        size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int parent = 0, processGroup = 0;
        // The parent is read only to reach the group, the third field after the name.
        if (std::sscanf(stat.c_str() + close + 1, " %c %d %d", &state, &parent, &processGroup) != 3) continue;
        if (processGroup == group && state != 'Z' && state != 'X') ++running;
    }
    ::closedir(proc);
    return running;
}

// The command and everything it started are gone once the printout fails.
TEST_F(PrinterTest, ACommandThatDoesNotEndIsStoppedAtTheBound) {
    struct Case {
        const char* what;
        std::string command;
        size_t bytes;  // more than a pipe holds: the writes stall too
    };
    std::string pidFile = dir + "/command.pid";
    // exec makes the sleep take over the shell's pid, the one written to the file. An ignored
    // signal stays ignored in child processes, so in the second row the sleeps withstand SIGTERM
    // as well. In the third the shell can be ended by it while its child cannot, so stopping the
    // shell alone would leave a process behind.
    const Case cases[] = {
        {"sleeps", "|echo $$ > '" + pidFile + "'; exec sleep 100", 10},
        {"ignores SIGTERM", "|trap '' TERM; echo $$ > '" + pidFile + "'; sleep 100; sleep 100", 10},
        {"leaves a child that ignores SIGTERM", "|echo $$ > '" + pidFile + "'; (trap '' TERM; exec sleep 100) & wait",
         10},
        {"never reads", "|echo $$ > '" + pidFile + "'; exec sleep 100", 1 << 20},
    };
    for (const Case& c : cases) {
        // Otherwise the pid of the previous row could be mistaken for this one's.
        std::remove(pidFile.c_str());
        port(1, c.command);
        DosFile* printer = dosOpen("LPT1", "wb");
        ASSERT_NE(printer, nullptr) << c.what;
        std::string data(c.bytes, 'x');
        bool written = dosWrite(printer, data.data(), data.size());
        // Ten bytes fit into the pipe though nobody reads them, so that write succeeds and only
        // the close fails. The 1048576 bytes of the last row do not fit, so the write itself must
        // give up. 4096 merely separates the two sizes.
        EXPECT_EQ(written, c.bytes < 4096) << c.what;
        EXPECT_FALSE(dosClose(printer)) << c.what;
        EXPECT_EQ(printerProblem(0).trouble, PRINT_COMMAND_STUCK) << c.what;
        int pid = std::atoi(readFile(pidFile).c_str());
        // atoi() gives 0 for an empty file, and a search for group 0 would prove nothing.
        ASSERT_GT(pid, 1) << c.what;
        // The command ran in a process group of its own; what was killed
        // in it is gone a moment later.
        int running = runningInGroup(pid);
        // Waits at most 200 times 10 ms, about two seconds, and stops as soon as the group is
        // empty.
        for (int wait = 0; running != 0 && wait < 200; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            running = runningInGroup(pid);
        }
        EXPECT_EQ(running, 0) << c.what;
    }
}

TEST_F(PrinterTest, AFifoWithoutAReaderFailsAtOnce) {
    std::string fifo = dir + "/printer.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    port(1, fifo);
    EXPECT_EQ(biosPrinterStatus(0), 0x90);
    // A blocking open of a FIFO for writing would hang here until a reader came. The status above
    // does not reveal the missing reader; only the open does.
    EXPECT_EQ(dosOpen("LPT1", "w"), nullptr);
}

TEST_F(PrinterTest, NoFileIsMadeAmongTheDevices) {
    const std::string missing = "/dev/fletchwise-no-such-printer";
    // The checks below mean something only if the name is free at the start. Permissions alone
    // would not keep it free when the tests run as root.
    ASSERT_FALSE(fileExists(missing));
    port(1, missing);
    EXPECT_EQ(biosPrinterStatus(0), 0x08);
    EXPECT_EQ(dosOpen("LPT1", "w"), nullptr);
    EXPECT_FALSE(fileExists(missing));
    // A file the user names elsewhere is still made.
    port(1, dir + "/new-printer.out");
    DosFile* printer = dosOpen("LPT1", "w");
    ASSERT_NE(printer, nullptr);
    EXPECT_TRUE(dosClose(printer));
    EXPECT_TRUE(fileExists(dir + "/new-printer.out"));
}

// A terminal in raw mode stands in for a printer device: it gets exactly
// the bytes, also more than its buffer holds at once.
TEST_F(PrinterTest, ACharacterDeviceGetsTheBytesAsSent) {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    std::string device = ::ptsname(master);
    // Kept open to the end, so that the master does not see a hang-up when the printer closes the
    // device between the two printouts.
    int slave = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios raw{};
    ASSERT_EQ(::tcgetattr(slave, &raw), 0);
    ::cfmakeraw(&raw);
    // Without raw mode the terminal could turn line ends into CR LF itself and alter other bytes.
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &raw), 0);

    std::string sent;
    // i * 7 alone would repeat every 256 bytes; i / 255 shifts the pattern, so a lost or doubled
    // block shows. Byte 0 is 0, while byte 256 is 1792 + 1, which is stored as 1.
    for (int i = 0; i < 40000; ++i) sent += static_cast<char>(i * 7 + i / 255);
    std::string received;
    // Has to run beside the printing: with nobody reading, the writes would stall once the
    // terminal's buffer is full.
    std::thread reader([&] {
        char buffer[4096];
        // The two extra bytes are the CR LF of the text printout that follows the binary one.
        while (received.size() < sent.size() + 2) {
            pollfd waiting{master, POLLIN, 0};
            // Ten seconds without data end the thread, so the join below returns even when bytes
            // are missing.
            if (::poll(&waiting, 1, 10000) <= 0) break;
            ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got <= 0) break;
            received.append(buffer, static_cast<size_t>(got));
        }
    });
    port(1, device);
    EXPECT_EQ(biosPrinterStatus(0), 0x90);
    DosFile* printer = dosOpen("LPT1", "wb");
    ASSERT_NE(printer, nullptr);
    EXPECT_TRUE(dosWrite(printer, sent.data(), sent.size()));
    EXPECT_TRUE(dosClose(printer));
    DosFile* text = dosOpen("LPT1", "w");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(dosPuts(text, "\n"));
    EXPECT_TRUE(dosClose(text));
    // The thread owns the received text until it has been joined.
    reader.join();
    EXPECT_EQ(received, sent + "\r\n");
    ::close(slave);
    ::close(master);
}

TEST_F(PrinterTest, PrintQueuePortsAndTheDefaultRule) {
    // Points the print system at a socket that does not exist, so the result does not depend on
    // the queues of the machine.
    setenv("CUPS_SERVER", "/nonexistent/fletchwise-no-server.sock", 1);
    struct Case {
        const char* value;  // null: unset
        bool queue;
    };
    // The prefix counts only in lower case and at the very start, so "./cups:office" still names a
    // file and "|cups:" a command.
    const Case cases[] = {{"cups:", true},        {"cups:office", true},    {"cups:office/draft", true},
                          {"CUPS:office", false}, {"./cups:office", false}, {"|cups:", false}};
    for (const Case& c : cases) {
        port(1, c.value);
        EXPECT_EQ(printerPortTakesJobs(0), c.queue) << c.value;
        if (c.queue) {
            EXPECT_EQ(biosPrinterStatus(0), 0x08) << c.value;
            EXPECT_EQ(printerProblem(0).trouble, PRINT_SYSTEM_DOWN) << c.value;
        }
    }
    // Unset, LPT1 is the parallel-port device when there is a usable one,
    // else the default queue.
    unsetenv("FLETCHWISE_LPT1");
    struct stat info;
    bool device = ::stat("/dev/lp0", &info) == 0 && S_ISCHR(info.st_mode) && ::access("/dev/lp0", W_OK) == 0;
    if (!device) {
        EXPECT_TRUE(printerPortTakesJobs(0));
        EXPECT_EQ(biosPrinterStatus(0), 0x08);
        EXPECT_EQ(printerProblem(0).trouble, PRINT_SYSTEM_DOWN);
        // An emulated status still wins.
        status(1, "0x90");
        EXPECT_EQ(biosPrinterStatus(0), 0x90);
        EXPECT_EQ(printerProblem(0).trouble, PRINTER_TROUBLE_NONE);
    }
    // clearPorts() does not cover this variable. The checks above do not leave the test early, so
    // this line is reached even after a failure.
    unsetenv("CUPS_SERVER");
}

// --- The screen print ---

class ScreenPrintTest : public PrinterTest {
protected:
    // The base set-up goes first, since it clears the ports and makes the directory that the
    // output path needs. The print service keeps its state between tests, hence the reset.
    void SetUp() override {
        PrinterTest::SetUp();
        ASSERT_TRUE(openHeadlessScreen());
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
        // Restores the plain palette before drawing, then re-maps two entries once the pixels are
        // in place: the stored numbers stay, only the colours they show change. The stripe formula
        // is repeated in expected(), and the two must change together.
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
        // The table does not split at 8: colour 7 is light, while 8 and 9 are dark.
        static const bool DARK[16] = {true, true, true,  true,  true,  true,  true,  false,
                                      true, true, false, false, false, false, false, false};
        return DARK[c];
    }
    InkBitmap expected(bool darkIsInk) const {
        InkBitmap ink(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                int number = (x / 7 + y / 5 + (x * y) % 3) % 16;
                // Ink follows the colour shown, not the stored number. At (0, 0) the number is 0,
                // shown as 15 and therefore light; at (98, 0) it is 14, shown as 1 and therefore
                // dark. A print that went by the numbers would get both wrong.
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
    // With /r the dark pixels become ink, without it the light ones, in either printer language.
    const Case cases[] = {
        {"graphics laserjet /r", true, true},
        {"graphics deskjet", true, false},
        {"graphics color4 /r", false, true},
        {"graphics thermal", false, false},
    };
    for (const Case& c : cases) {
        // The port appends, so without this the decoder would get the previous row's print as
        // well.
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
        // Counts the differing pixels, so a failure gives one number instead of one message per
        // pixel.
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
    // Starts over to try the other order: the options alone print nothing either, and the plain
    // command after them completes the set-up.
    resetScreenPrintService();
    ASSERT_EQ(dosRunCommand("graphics hpdefault /r"), 0);
    biosPrintScreen();
    EXPECT_EQ(readFile(out), "");
    ASSERT_EQ(dosRunCommand("graphics"), 0);
    biosPrintScreen();
    EXPECT_FALSE(decodePcl(readFile(out)).empty());
}

}  // namespace
