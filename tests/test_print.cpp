// The Print command: the text report, the port choice, the ready test and the
// graphic printout, driven end to end through the real binary; the report's
// formatting is also checked in process.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "e2e.h"
#include "headless_screen.h"
#include "platform/screen/graphics.h"
#include "printer_decode.h"
#include "program_run.h"
#include "screens/print/print_copy.h"
#include "screens/print/text_report.h"
#include "settings/graphics_config.h"
#include "state/state.h"

namespace {

// Runs the program with scripted keys and compares the bytes left in each port's output file, the
// config files written and the panels on the screenshots with what the Print command should
// produce. Most tests go through the PrintRun fixture: a script prints, lpt() reads back what a
// port received, and textAt() checks panel text pixel by pixel. Expected text starts from
// defaultReport(), which walks these labels in report order, so a reordered label breaks the exact
// comparisons. The graphic printout is decoded to dots and compared with a copy drawn in this
// process. The last two tests call textReport() directly on the global state.
const char* const MAKE_LABELS[15] = {"Weight of shaft per inch",
                                     "Length of shaft",
                                     "Weight of insert",
                                     "Length of insert",
                                     "Balance position of insert",
                                     "Placement of insert",
                                     "Weight of fletching",
                                     "Length of fletching",
                                     "Balance position of fletching",
                                     "Placement of fletching",
                                     "Weight of fletching glue",
                                     "Weight of nock",
                                     "Length of nock",
                                     "Balance position of nock",
                                     "Placement of nock"};

// The whole report for an unchanged set-up, with bare line feeds; callers pass it through
// withCrLf() before comparing it with port bytes. Every Make value is still zero, so the loop can
// add the same figure to each label. The three empty lines at the end are part of the expected
// bytes.
std::string defaultReport() {
    std::string r =
        "\t\t*** Untitled ***\n"
        "\t125.2g\tIdeal point weight\n"
        "\t8.0%\tFront of Center percent\n"
        "\t14.562\tBalance position without point\n"
        "\t27.450\tLength of arrow without point\n"
        "\t394.0g\tWeight of arrow without point\n"
        "\t0.875\tLength of point\n"
        "\t0.125\tBalance position of point\n"
        "\n"
        "\tArrow Make settings:\n";
    for (const char* label : MAKE_LABELS) r += std::string("\t0.000\t") + label + "\n";
    r += "\n\n\n";
    return r;
}

struct PrintRun : ProgramRun {
    // A port file that does not exist reads as an empty string, so a test can join several ports
    // and compare with "" to show that none of them received a byte.
    std::string lpt(int n) {
        std::string path = dir + "/lpt" + std::to_string(n) + ".out";
        return fileExists(path) ? readFile(path) : std::string();
    }
    // Text of a panel at a drawing-area point.
    int textAt(const Image& image, const std::string& text, int x, int y, HJust h, int colour) {
        return textMismatches(image, text, areaX(x), areaY(y), h, V_CENTRE, vga(colour));
    }
};

// Gives all four ports the same emulated status. Entries are in port order, so LPTn is at index n
// - 1 and a test can change one port afterwards.
EnvList allPorts(const char* status) {
    EnvList env;
    for (int n = 1; n <= 4; ++n) env.push_back({"FLETCHWISE_LPT" + std::to_string(n) + "_STATUS", status});
    return env;
}

// --- The text printout ---

TEST_F(PrintRun, DefaultReportIsSentWholeWithCrLf) {
    // Space leaves the title panel, P 1 opens the text confirmation and the second P prints.
    // Printing returns to the main screen, from where two Escs end the program. Scripts that end
    // on an open panel need one more Esc to close it.
    RunResult r = run("<Space> P <shot menu> 1 <shot confirm> P <Esc> <Esc>");
    // Status 1 is what a normal end gives in these runs, not a sign of failure.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(lpt(1), withCrLf(defaultReport()));
    EXPECT_EQ(lpt(2) + lpt(3) + lpt(4), "");

    Image menu = shot("menu");
    ASSERT_TRUE(menu.valid());
    EXPECT_EQ(textAt(menu, "Select the type of print", 320, 175, H_CENTRE, 14), 0);
    EXPECT_EQ(textAt(menu, "    Text printout", 235, 210, H_LEFT, 0), 0);
    EXPECT_EQ(textAt(menu, "1.", 235, 210, H_LEFT, 4), 0);
    EXPECT_EQ(textAt(menu, "2.", 235, 230, H_LEFT, 4), 0);
    EXPECT_EQ(menu.at(areaX(180), areaY(260)), vga(0));  // bottom-left corner: shadow drawn last
    // The opposite corner of the same panel, which spans 180 to 460 across and 150 to 260 down.
    EXPECT_EQ(menu.at(areaX(460), areaY(150)), vga(0));
    Image confirm = shot("confirm");
    ASSERT_TRUE(confirm.valid());
    EXPECT_EQ(textAt(confirm, "About to print on port LPT1", 324, 165, H_CENTRE, 14), 0);
    EXPECT_EQ(textAt(confirm, "Make sure your printer has", 324, 185, H_CENTRE, 0), 0);
    EXPECT_EQ(textAt(confirm, "ESC", 235, 245, H_LEFT, 4), 0);
}

TEST_F(PrintRun, MakeAndEditValuesAndNegativeNumbers) {
    // Make: field 1 = 1.5, field 2 = -2; then Edit: focPercent = -3.5.
    RunResult r = run("<Space> M E 1.5 <Enter> <Down> E -2 <Enter> <Esc> E -3.5 <Enter> P 1 P <Esc> <Esc>");
    EXPECT_EQ(r.status, 1) << r.err;
    std::string report = lpt(1);
    EXPECT_NE(report.find("\t-3.5%\tFront of Center percent\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\t1.500\tWeight of shaft per inch\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\t-2.000\tLength of shaft\r\n"), std::string::npos) << report;
    // Four line ends in a row: the last label's own and the three empty lines that close the
    // report.
    EXPECT_NE(report.find("\t0.000\tPlacement of nock\r\n\r\n\r\n\r\n"), std::string::npos) << report;
}

TEST_F(PrintRun, TheIdealPointWeightFollowsAnEdit) {
    // Edit changes the F.O.C. without a full draw of the main screen; the
    // graphic printout and Calculate show 153 grains for 10 %.
    RunResult r = run("<Space> E 10 <Enter> P 1 P <Esc> <Esc>");
    EXPECT_EQ(r.status, 1) << r.err;
    std::string report = lpt(1);
    // The search text spans two lines, so the new weight and the new percentage must stand next to
    // each other in one report. A weight kept from before the edit would still read 125.2g.
    EXPECT_NE(report.find("\r\n\t153.0g\tIdeal point weight\r\n\t10.0%\tFront"), std::string::npos) << report;
}

TEST_F(PrintRun, TitledSetUpWithMakeValuesIsSentWhole) {
    // Make fields 1 and 2, then Save under a description with a '%', then print.
    RunResult r =
        run("<Space> M E 9 <Enter> <Down> E 29 <Enter> <Esc>"
            " F S Easton<Space>2312<Space>%s <Enter> <Esc> P 1 P <Esc> <Esc>");
    EXPECT_EQ(r.status, 1) << r.err;
    std::string expected = defaultReport();
    // Swaps the first line for the titled form, which has one tab and no asterisks. The length
    // comes from the same literal that defaultReport() starts with, so the two must change
    // together.
    expected.replace(0, std::string("\t\t*** Untitled ***\n").size(), "\tEaston 2312 %s\n");
    // A failed ASSERT inside a lambda leaves only the lambda, not the test; the full comparison
    // below then fails as well.
    auto setValue = [&expected](const std::string& from, const std::string& to) {
        size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    setValue("\t0.000\tWeight of shaft per inch", "\t9.000\tWeight of shaft per inch");
    setValue("\t0.000\tLength of shaft", "\t29.000\tLength of shaft");
    EXPECT_EQ(lpt(1), withCrLf(expected));
}

TEST_F(PrintRun, PortFileContentsChooseThePort) {
    struct Case {
        const char* contents;  // null: no port.cfg
        int port;
    };
    // Only an exact port name counts. A line end, lower case, an unknown port or a path all fall
    // back to LPT1, as does a missing or empty file.
    const Case cases[] = {{nullptr, 1}, {"", 1},       {"LPT9", 1}, {"LPT2\n", 1},
                          {"lpt2", 1},  {"/tmp/x", 1}, {"LPT3", 3}, {"LPT4", 4}};
    for (const Case& c : cases) {
        // The framework calls SetUp once per test, so each case calls it again. Without that,
        // port.cfg and the outputs of the previous case would still be there.
        SetUp();
        if (c.contents != nullptr) writeFile(dir + "/port.cfg", c.contents);
        RunResult r = run("<Space> P 1 P <Esc> <Esc>");
        EXPECT_EQ(r.status, 1) << r.err;
        // Exactly one port may have output. With port 3 expected, LPT3 must not be empty (false
        // equals 3 != 3) and the other three must be.
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(lpt(n).empty(), n != c.port) << (c.contents ? c.contents : "(none)") << " port " << n;
    }
}

TEST_F(PrintRun, PortPanelStoresTheChoiceAndEscReturnsToTheConfirmation) {
    // The first S stores LPT3 and returns to the confirmation. The second S is left with Esc,
    // which must keep that choice, so the printout goes to LPT3.
    RunResult r = run("<Space> P 1 S <shot ports> 3 <shot chosen> S <Esc> <shot back> P <Esc> <Esc>");
    EXPECT_EQ(r.status, 1) << r.err;
    // Stored without a line end, because a name followed by one is not accepted when the file is
    // read back.
    EXPECT_EQ(readFile(dir + "/port.cfg"), "LPT3");
    EXPECT_EQ(lpt(1), "");
    EXPECT_EQ(lpt(3), withCrLf(defaultReport()));

    Image ports = shot("ports");
    ASSERT_TRUE(ports.valid());
    EXPECT_EQ(textAt(ports, "Select a port", 320, 165, H_CENTRE, 14), 0);
    EXPECT_EQ(textAt(ports, "    LPT3", 320, 205, H_CENTRE, 0), 0);
    // Both strings are eight characters long, so centring gives them the same left edge and the
    // red number falls in the blanks before the black name.
    EXPECT_EQ(textAt(ports, "3.      ", 320, 205, H_CENTRE, 4), 0);
    EXPECT_EQ(textAt(ports, "ESC         ", 320, 245, H_CENTRE, 4), 0);
    for (const char* name : {"chosen", "back"}) {
        Image image = shot(name);
        ASSERT_TRUE(image.valid()) << name;
        EXPECT_EQ(textAt(image, "About to print on port LPT3", 324, 165, H_CENTRE, 14), 0) << name;
    }
}

TEST_F(PrintRun, AnyReadyPortPrintsOnTheNamedPort) {
    // The ready test and the choice of port are separate: one ready port lets the printout
    // proceed, but the bytes still go to the port named here, even though its own status is not
    // ready.
    writeFile(dir + "/port.cfg", "LPT2");
    EnvList env = allPorts("0x10");
    env[3].second = "0x90";  // only LPT4 is ready
    RunResult r = run("<Space> P 1 P <Esc> <Esc>", env);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(lpt(2), withCrLf(defaultReport()));
    EXPECT_EQ(lpt(4), "");
}

TEST_F(PrintRun, NoPortReadyShowsTheErrorPanelAndSendsNothing) {
    // Near misses of the ready value 0x90: 0xD0 has 0x40 added, 0x91 has 1 added and 0x10 lacks
    // 0x80. Checking only that the bits of 0x90 are set would wrongly accept 0xD0 and 0x91.
    for (const char* status : {"0xD0", "0x10", "0", "0x91"}) {
        SetUp();
        // The Space that dismisses the error goes back to the confirmation, not to the main
        // screen, hence three Escs at the end.
        RunResult r = run("<Space> P 1 P <shot error> <Space> <shot again> <Esc> <Esc> <Esc>", allPorts(status));
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(lpt(1) + lpt(2) + lpt(3) + lpt(4), "") << status;
        Image error = shot("error");
        ASSERT_TRUE(error.valid()) << status;
        EXPECT_EQ(textAt(error, "I/O error on your printer port", 320, 194, H_CENTRE, 4), 0) << status;
        EXPECT_EQ(textAt(error, "press any key to continue", 320, 214, H_CENTRE, 4), 0) << status;
        Image again = shot("again");
        ASSERT_TRUE(again.valid());
        EXPECT_EQ(textAt(again, "About to print on port LPT1", 324, 165, H_CENTRE, 14), 0) << status;
    }
}

TEST_F(PrintRun, APortThatCannotBeOpenedShowsTheErrorPanel) {
    EnvList env = allPorts("0x90");
    // The status says ready, but the directory does not exist, so the failure comes only when the
    // output is opened. It must show the same panel as a port that is not ready.
    env.push_back({"FLETCHWISE_LPT1", dir + "/no-such-dir/lpt1.out"});
    RunResult r = run("<Space> P 1 P <shot error> <Space> <Esc> <Esc> <Esc>", env);
    EXPECT_EQ(r.status, 1) << r.err;
    Image error = shot("error");
    ASSERT_TRUE(error.valid());
    EXPECT_EQ(textAt(error, "I/O error on your printer port", 320, 194, H_CENTRE, 4), 0);

    // Starts clean, so that the second check cannot pass on the first run's error screenshot.
    SetUp();
    r = run("<Space> P 1 P <shot error> <Space> <Esc> <Esc> <Esc>", {{"FLETCHWISE_TEST_FAULT", "printer-gone"}});
    EXPECT_EQ(r.status, 1) << r.err;
    error = shot("error");
    ASSERT_TRUE(error.valid());
    EXPECT_EQ(textAt(error, "I/O error on your printer port", 320, 194, H_CENTRE, 4), 0);
}

TEST_F(PrintRun, PortFileThatCannotBeCreatedIsReported) {
    RunResult r = run("<Space> P 1 S 2 <shot after> <Esc> <Esc> <Esc>", {{"FLETCHWISE_TEST_FAULT", "create"}});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("\n*** Cannot create port.cfg"), std::string::npos);
    EXPECT_FALSE(fileExists(dir + "/port.cfg"));
    Image after = shot("after");
    ASSERT_TRUE(after.valid());
    // A choice that could not be stored is not used either: after pressing 2 the confirmation
    // still names LPT1.
    EXPECT_EQ(textAt(after, "About to print on port LPT1", 324, 165, H_CENTRE, 14), 0);
}

// --- The graphic printout ---

TEST_F(PrintRun, DriverChoiceIsStoredAndHandedOver) {
    // Choosing a driver stores its line and goes straight on to the continuation panel. Leaving
    // that with Esc keeps the file but sends nothing to the port.
    RunResult r = run("<Space> P 2 <shot drivers> b <shot continuation> <Esc> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(readFile(dir + "/fws.cfg"), "graphics color4 /r");
    EXPECT_EQ(lpt(1), "");

    Image drivers = shot("drivers");
    ASSERT_TRUE(drivers.valid());
    EXPECT_EQ(textAt(drivers, "Configure Printer Graphics Driver", 320, 90, H_CENTRE, 14), 0);
    EXPECT_EQ(textAt(drivers, "Enter the letter that best fits your printers description", 320, 110, H_CENTRE, 4), 0);
    // Rows are 10 units apart starting at 140, so entry 3 is at 170. Reading the table itself
    // keeps this check in step with added or reordered drivers.
    for (int i = 0; i < PRINTER_DRIVER_COUNT; ++i) {
        EXPECT_EQ(textAt(drivers, PRINTER_DRIVERS[i].description, 65, 140 + 10 * i, H_LEFT, 0), 0) << i;
        std::string label = std::string(1, PRINTER_DRIVERS[i].key) + ".";
        EXPECT_EQ(textAt(drivers, label, 35, 140 + 10 * i, H_LEFT, 4), 0) << i;
    }
    Image continuation = shot("continuation");
    ASSERT_TRUE(continuation.valid());
    EXPECT_EQ(textAt(continuation, "Make sure your printer has", 320, 150, H_CENTRE, 14), 0);
    EXPECT_EQ(textAt(continuation, "Your screen will temporarily turn to black &", 320, 190, H_CENTRE, 0), 0);
    // The leading S may be in another colour than the rest of the line. Subtracting the mismatches
    // of the S alone leaves those of the other letters, which must be 0.
    EXPECT_EQ(textAt(continuation, "S to select a new printer driver", 200, 270, H_LEFT, 14) -
                  textAt(continuation, "S", 200, 270, H_LEFT, 14),
              0);
    EXPECT_EQ(textAt(continuation, "ESC", 200, 280, H_LEFT, 4), 0);
}

TEST_F(PrintRun, DriverTableRowsStoreTheirLines) {
    // Lower and upper case letters both choose.
    struct Case {
        const char* key;
        const char* line;
    };
    const Case cases[] = {{"a", "graphics color1 /r"},
                          {"P", "graphics thinkjet /r"},
                          {"h", "graphics laserjet /r"},
                          {"N", "graphics ruggedwriterwide /r"}};
    for (const Case& c : cases) {
        SetUp();
        // The x is no driver's key and must be ignored with the panel still open. If it chose
        // something, the stored line would not be the one expected for the next key.
        RunResult r = run(std::string("<Space> P 2 x ") + c.key + " <Esc> <Esc> <Esc>");
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(readFile(dir + "/fws.cfg"), c.line) << c.key;
    }
}

TEST_F(PrintRun, InvalidGraphicsConfigShowsTheDriverPanelAndEscWritesNothing) {
    // The stored line must equal a table line exactly. A trailing line end, an unknown driver,
    // extra text after a valid line, an empty file and upper case each bring back the driver
    // panel.
    const char* contents[] = {
        "graphics color4 /r\n", "graphics color4 /r\r\n", "graphics nosuch /r", "graphics color4 /r; rm -rf ..", "",
        "GRAPHICS COLOR4 /R"};
    for (const char* content : contents) {
        SetUp();
        writeFile(dir + "/fws.cfg", content);
        RunResult r = run("<Space> P 2 <shot drivers> <Esc> <shot main> <Esc> <Esc>");
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(readFile(dir + "/fws.cfg"), content);
        EXPECT_EQ(lpt(1), "");
        Image drivers = shot("drivers");
        ASSERT_TRUE(drivers.valid());
        EXPECT_EQ(textAt(drivers, "Configure Printer Graphics Driver", 320, 90, H_CENTRE, 14), 0) << content;
        Image main = shot("main");
        ASSERT_TRUE(main.valid());
        // The driver panel is gone and the blue background shows here again, so one Esc went back
        // to the main screen.
        EXPECT_EQ(main.at(areaX(300), areaY(300)), vga(1));
    }
    SetUp();
    RunResult r = run("<Space> P 2 <Esc> <Esc> <Esc>");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_FALSE(fileExists(dir + "/fws.cfg"));
}

TEST_F(PrintRun, DosVersionTest) {
    struct Case {
        const char* version;
        bool proceeds;
    };
    // Versions below 5 are refused; 5.0 and above go on to the continuation panel.
    const Case cases[] = {{"4.01", false}, {"3.30", false}, {"5.0", true}, {"6.22", true}, {"7.10", true}};
    for (const Case& c : cases) {
        SetUp();
        // A valid driver line skips the driver panel, so the first screenshot shows the result of
        // the version test.
        writeFile(dir + "/fws.cfg", "graphics laserjet /r");
        RunResult r = run("<Space> P 2 <shot after> <Space> <shot next> <Esc> <Esc> <Esc>",
                          {{"FLETCHWISE_DOS_VERSION", c.version}});
        EXPECT_EQ(r.status, 1) << r.err;
        Image after = shot("after");
        ASSERT_TRUE(after.valid());
        // Comparing two truth values checks both directions: for 4.01 this message must be present
        // and the continuation absent, for 6.22 the reverse.
        EXPECT_EQ(textAt(after, "Only DOS version 5 is supported", 320, 175, H_CENTRE, 14) == 0, !c.proceeds)
            << c.version;
        EXPECT_EQ(textAt(after, "Make sure your printer has", 320, 150, H_CENTRE, 14) == 0, c.proceeds) << c.version;
        if (!c.proceeds) {
            EXPECT_EQ(textAt(after, "Press any key to continue", 320, 235, H_CENTRE, 4), 0);
            Image next = shot("next");
            ASSERT_TRUE(next.valid());
            EXPECT_EQ(textAt(next, "Select the type of print", 320, 175, H_CENTRE, 14), 0);
        }
    }
}

TEST_F(PrintRun, ContinuationNeedsAReadyPort) {
    writeFile(dir + "/fws.cfg", "graphics laserjet /r");
    RunResult r = run("<Space> P 2 P <shot error> <Space> <shot again> <Esc> <Esc> <Esc>", allPorts("0xD0"));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(lpt(1), "");
    Image error = shot("error");
    ASSERT_TRUE(error.valid());
    EXPECT_EQ(textAt(error, "I/O error on your printer port", 320, 194, H_CENTRE, 4), 0);
    // This line sits 10 units lower than in the text printout's error panel, where it is at 214.
    EXPECT_EQ(textAt(error, "press any key to continue", 320, 224, H_CENTRE, 4), 0);
    EXPECT_EQ(error.at(areaX(300), areaY(300)), vga(7));  // not turned black and white
    Image again = shot("again");
    ASSERT_TRUE(again.valid());
    EXPECT_EQ(textAt(again, "Make sure your printer has", 320, 150, H_CENTRE, 14), 0);
}

// The print copy as this process draws it, in ink.
std::vector<bool> expectedPrintCopy() {
    // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and so cannot be
    // used in a function that returns one.
    EXPECT_TRUE(openHeadlessScreen());
    // These are the largest coordinates, not the sizes, and must be set before drawing so that the
    // copy fills the 640 x 480 screen that was sent.
    screenMaxX = 639;
    screenMaxY = 479;
    drawPrintCopy();
    std::vector<bool> ink(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint32_t rgb = vgaRgb(displayedColour(screenPixel(x, y)));
            // Weighted brightness, with anything under 128 becoming a printed dot. Dark grey
            // 0x555555 gives 85 and is ink; light grey 0xAAAAAA gives 170 and stays paper.
            double l = 0.299 * (rgb >> 16) + 0.587 * ((rgb >> 8) & 255) + 0.114 * (rgb & 255);
            ink[y * 640 + x] = l < 128;
        }
    return ink;
}

TEST_F(PrintRun, ScreenPrintSendsThePrintScreenAndTheMainScreenComesBack) {
    // The d stores a driver, so the second printout needs no choice. Both go to LPT1, and its file
    // holds them one after the other.
    RunResult r = run("<Space> P 2 d P <shot after> P 2 <shot second> P <Esc> <Esc>");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(readFile(dir + "/fws.cfg"), "graphics hpdefault /r");
    std::string bytes = lpt(1);
    // Two equal printouts must add up to an even number of bytes; only then can the file be cut in
    // the middle and the halves compared.
    ASSERT_EQ(bytes.size() % 2, 0u);
    std::string first = bytes.substr(0, bytes.size() / 2);
    EXPECT_EQ(first, bytes.substr(bytes.size() / 2)) << "two printouts of the same screen";
    std::vector<bool> ink = decodePcl(first);
    ASSERT_FALSE(ink.empty()) << bytes.size() << " bytes";

    // The cast turns the proxy object that vector<bool> returns into a plain bool. Dots are stored
    // row by row, 640 to a row, as in expectedPrintCopy().
    auto inkAt = [&ink](int x, int y) { return static_cast<bool>(ink[y * 640 + x]); };
    EXPECT_FALSE(inkAt(areaX(300), areaY(300)));  // white background
    EXPECT_TRUE(inkAt(areaX(100), areaY(29)));    // dimension line
    EXPECT_TRUE(inkAt(areaX(594), areaY(100)));   // extension line
    EXPECT_TRUE(inkAt(5, 5));                     // dark grey title bar
    EXPECT_TRUE(inkAt(5, 472));                   // dark grey strip
    EXPECT_FALSE(inkAt(areaX(500), areaY(160)));  // light grey vane
    EXPECT_TRUE(inkAt(areaX(270), areaY(360)));   // result box shadow edge
    EXPECT_FALSE(inkAt(areaX(25), areaY(360)));   // its light grey lit edge
    EXPECT_FALSE(inkAt(areaX(400), areaY(333)));  // no field marker bar

    // The single points above say which part is wrong when something breaks; this compares every
    // dot. It relies on the decoded picture having the same 640 x 480 layout.
    std::vector<bool> want = expectedPrintCopy();
    int wrong = 0;
    for (size_t i = 0; i < ink.size(); ++i) wrong += ink[i] != want[i];
    EXPECT_EQ(wrong, 0);

    Image after = shot("after");
    ASSERT_TRUE(after.valid());
    EXPECT_EQ(after.at(areaX(300), areaY(300)), vga(1));  // blue background again
    EXPECT_EQ(after.at(5, 472), vga(7));                  // menu bar back
    EXPECT_EQ(after.at(areaX(100), areaY(29)), vga(10));  // green dimension line
    // A second printout in the same run goes straight to the continuation.
    Image second = shot("second");
    ASSERT_TRUE(second.valid());
    EXPECT_EQ(textAt(second, "Make sure your printer has", 320, 150, H_CENTRE, 14), 0);
}

// --- Commands as printers ---

TEST_F(PrintRun, ACommandGetsTheSameBytesAsAFile) {
    writeFile(dir + "/fws.cfg", "graphics laserjet /r");
    RunResult r = run("<Space> P 1 P P 2 P <Esc> <Esc>");
    EXPECT_EQ(r.status, 1) << r.err;
    std::string fromFile = lpt(1);
    ASSERT_FALSE(fromFile.empty());
    std::string piped = dir + "/piped.out";
    // A value starting with | is run as a command that reads the printout. It appends, so the text
    // report is not lost if the command is started again for the picture.
    r = run("<Space> P 1 P P 2 P <Esc> <Esc>", {{"FLETCHWISE_LPT1", "|cat >> '" + piped + "'"}});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(readFile(piped), fromFile);
    // Searching backwards from position 0 can match only at the start, so this says that the
    // output begins with the text report, ahead of the picture.
    EXPECT_EQ(fromFile.rfind(withCrLf(defaultReport()), 0), 0u);
}

// A command that fails or never ends fails the printout: the panel says
// so, nothing is reported done, and the program goes on.
TEST_F(PrintRun, AFailingOrEndlessCommandShowsThePanel) {
    struct Case {
        const char* command;
        const char* reason;
    };
    // The second command reads all its input before killing its own shell, so a complete write is
    // not enough: how the command ended must count too. The third never reads and runs for 100
    // seconds.
    const Case cases[] = {
        {"|exit 1", "Print command failed"},
        {"|cat > /dev/null; kill -9 $$", "Print command failed"},
        {"|sleep 100", "Print command did not finish"},
    };
    for (const Case& c : cases) {
        for (bool graphic : {false, true}) {
            SetUp();
            if (graphic) writeFile(dir + "/fws.cfg", "graphics laserjet /r");
            std::string script = std::string("<Space> P ") + (graphic ? "2" : "1") +
                                 " P <shot error> <Space> <shot again> <Esc> <Esc> <Esc>";
            // The 30 second limit is shorter than the sleeping command, so status 1 shows that the
            // program gave up waiting by itself.
            RunResult r = runFletchwise(dir, script, {{"FLETCHWISE_LPT1", c.command}}, 30000);
            EXPECT_EQ(r.status, 1) << c.command << r.err;
            Image error = shot("error");
            ASSERT_TRUE(error.valid()) << c.command;
            EXPECT_EQ(textAt(error, "I/O error on your printer port", 320, 194, H_CENTRE, 4), 0) << c.command;
            EXPECT_EQ(textAt(error, c.reason, 320, 204, H_CENTRE, 0), 0) << c.command;
            EXPECT_EQ(textAt(error, "press any key to continue", 320, graphic ? 224 : 214, H_CENTRE, 4), 0)
                << c.command;
            // The main screen is back in its colours round the panel.
            EXPECT_EQ(error.at(areaX(20), areaY(440)), vga(1)) << c.command;
            // Dismissing the error returns to the panel the printout was started from, so the user
            // can try again.
            Image again = shot("again");
            ASSERT_TRUE(again.valid()) << c.command;
            if (graphic)
                EXPECT_EQ(textAt(again, "Make sure your printer has", 320, 150, H_CENTRE, 14), 0) << c.command;
            else
                EXPECT_EQ(textAt(again, "About to print on port LPT1", 324, 165, H_CENTRE, 14), 0) << c.command;
        }
    }
}

// --- The report's formatting, in process ---

TEST(TextReport, FiguresAreComputedAfresh) {
    // A figure left from an earlier set-up is not printed.
    arrowSetup = ArrowSetup{};
    // A stale figure planted on purpose. The report must show 125.2, worked out from the default
    // set-up, and not this value.
    balanceResults.idealPointWeight = 99.96f;
    std::string report = textReport();
    EXPECT_EQ(report.rfind("\t\t*** Untitled ***\n\t125.2g\tIdeal point weight\n", 0), 0u) << report;
}

TEST(TextReport, TitledSetUpAndNonFiniteValues) {
    // The set-up lives in globals shared by the tests in this process, so it is saved here and put
    // back at the end. The checks between are EXPECTs, which do not return early, so the restore
    // is reached even when one fails.
    ArrowSetup savedSetup = arrowSetup;
    MakeSetup savedMake = makeSetup;
    programFlags.hasDescription = 1;
    // The description goes in as an argument to "%s", so its own %s and %d are stored as plain
    // characters.
    std::snprintf(arrowDescription, DESCRIPTION_SIZE, "%s", "Carbon 400 %s %d");
    // Exactly halfway between two one-decimal values; the expected text rounds to the even digit
    // and gives -12.2, not -12.3.
    arrowSetup.focPercent = -12.25f;
    arrowSetup.weightWithoutPoint = INFINITY;
    arrowSetup.pointLength = -INFINITY;
    arrowSetup.pointBalance = NAN;
    makeSetup.shaftWeightPerInch = 7.8f;
    // Rounds to zero at three decimals but keeps its sign, so the report is expected to show
    // -0.000.
    makeSetup.nockPlacement = -0.0004f;
    // A float holds this value exactly, so all ten digits before the point are predictable; it
    // also checks that a wide number is not cut short.
    makeSetup.glueWeight = 1e9f;
    std::string report = textReport();
    // An infinite weight and point make the ideal point weight NaN.
    EXPECT_EQ(report.rfind("\tCarbon 400 %s %d\n\tnang\tIdeal point weight\n\t-12.2%\tFront", 0), 0u) << report;
    EXPECT_NE(report.find("\tinfg\tWeight of arrow without point\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\t-inf\tLength of point\n"), std::string::npos);
    EXPECT_NE(report.find("\tnan\tBalance position of point\n"), std::string::npos);
    EXPECT_NE(report.find("\t7.800\tWeight of shaft per inch\n"), std::string::npos);
    EXPECT_NE(report.find("\t1000000000.000\tWeight of fletching glue\n"), std::string::npos);
    EXPECT_NE(report.find("\t-0.000\tPlacement of nock\n\n\n\n"), std::string::npos) << report;
    arrowSetup = savedSetup;
    makeSetup = savedMake;
    programFlags.hasDescription = 0;
}

}  // namespace
