// The sight tape's picture at true size: its lines where their inches put
// them at every resolution it is drawn in, the printers' languages carrying
// exactly those dots to a file or command, and the print queue keeping its
// size: a real private CUPS server turns it into a PDF whose lines lie as
// far apart as the marks say.
#include <gtest/gtest.h>
#include <png.h>  // PNG_RESOLUTION_METER
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "e2e.h"
#include "pdf_page.h"
#include "platform/base/png.h"
#include "platform/print/printer.h"
#include "platform/print/tape_print.h"
#include "png_read.h"
#include "printer_decode.h"
#include "private_cups.h"

namespace {

constexpr int JOB_WAIT_MS = 15000;

// Shot in at 0 and 2.35 in, marks between them and one beyond.
TapePicture samplePicture() {
    TapePicture p;
    p.length = 2.5;
    p.heading = "yd";
    p.ticks = {{0.0, TAPE_TICK_SHOT_IN, "20"},
               {0.42, TAPE_TICK_MARK, "25"},
               {0.9, TAPE_TICK_MARK, "30"},
               {2.35, TAPE_TICK_SHOT_IN, "50"},
               {2.5, TAPE_TICK_EXTRAPOLATED, "55"}};
    p.notes = {"FLETCHWISE PLUS sight tape"};
    return p;
}

// Down the strip (below the heading, above the notes) of a picture length in long.
std::vector<double> tickRowsOf(const TapeRaster& r, double columnInches, double length) {
    const int column = static_cast<int>(std::lround(columnInches * r.dpiAcross));
    return inkRunsDown(tapeTickRow(-0.1, r.dpiDown), tapeTickRow(length + 0.1, r.dpiDown), column,
                       [&](int x, int y) { return r.grey[static_cast<size_t>(y) * r.width + x] < 128; });
}

// The raster's ink is the decoded ink, dot for dot, and beyond it paper.
::testing::AssertionResult sameInk(const TapeRaster& r, const PrinterPage& d) {
    if (!d.ok) return ::testing::AssertionFailure() << "not a page of the language";
    if (d.width < r.width || d.height < r.height || d.width - r.width >= 8 || d.height - r.height >= 8)
        return ::testing::AssertionFailure() << d.width << "x" << d.height << " for " << r.width << "x" << r.height;
    int wrong = 0;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const bool ink = x < r.width && y < r.height && r.grey[static_cast<size_t>(y) * r.width + x] < 128;
            wrong += ink != d.ink[static_cast<size_t>(y) * d.width + x];
        }
    if (wrong != 0) return ::testing::AssertionFailure() << wrong << " dots differ";
    return ::testing::AssertionSuccess();
}

class TapePrint : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = makeScratchDir(std::string("tape_") + info->name());
        clearPorts();
    }
    void TearDown() override {
        clearPorts();
        if (!server.dir.empty()) stopPrivateCups(server);
    }
    static void clearPorts() {
        for (int n = 1; n <= 4; ++n) {
            unsetenv(("FLETCHWISE_LPT" + std::to_string(n)).c_str());
            unsetenv(("FLETCHWISE_LPT" + std::to_string(n) + "_STATUS").c_str());
        }
    }
    void startServer() {
        std::string error;
        ASSERT_TRUE(startPrivateCups(server, error)) << error;
        for (const auto& [name, value] : privateCupsEnv(server)) setenv(name.c_str(), value.c_str(), 1);
    }
    std::string dir;
    PrivateCups server;
};

}  // namespace

TEST_F(TapePrint, LinesLieWhereTheirInchesPutThemAtEveryResolution) {
    const TapePicture picture = samplePicture();
    struct Resolution {
        int across, down;
    };
    for (Resolution res :
         {Resolution{TAPE_DPI, TAPE_DPI}, Resolution{TAPE_IBM_DPI_ACROSS, TAPE_IBM_DPI_DOWN}, Resolution{600, 600}}) {
        SCOPED_TRACE(std::to_string(res.across) + "x" + std::to_string(res.down));
        const TapeRaster r = renderTapePicture(picture, res.across, res.down);
        ASSERT_GT(r.width, 0);
        ASSERT_EQ(r.grey.size(), static_cast<size_t>(r.width) * r.height);
        // Near the strip's left edge every tick crosses, the dashed one too.
        std::vector<double> rows = tickRowsOf(r, 0.25 + 0.01, picture.length);
        ASSERT_EQ(rows.size(), picture.ticks.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_NEAR(rows[i], tapeTickRow(picture.ticks[i].at, res.down), 1.0) << i;
            // Apart by the inches between them, to a dot.
            EXPECT_NEAR((rows[i] - rows[0]) / res.down, picture.ticks[i].at - picture.ticks[0].at, 1.0 / res.down);
        }
        // Near its right edge only the marks shot in reach across the strip.
        std::vector<double> across = tickRowsOf(r, 0.25 + 0.68, picture.length);
        ASSERT_EQ(across.size(), 2u);
        EXPECT_NEAR(across[0], rows[0], 0.5);
        EXPECT_NEAR(across[1], rows[3], 0.5);
        // The one-inch line's ends lie an inch apart.
        std::vector<double> ruler = tickRowsOf(r, 0.25 + 0.7 + 0.3 + 0.05, picture.length);
        ASSERT_EQ(ruler.size(), 2u);
        EXPECT_NEAR((ruler[1] - ruler[0]) / res.down, 1.0, 1.0 / res.down);
    }
}

TEST_F(TapePrint, APictureItCannotDrawIsNone) {
    struct Case {
        const char* what;
        double length, tickAt;
    };
    for (Case k :
         {Case{"longer than a page", TAPE_LONGEST_IN + 0.1, 1.0}, Case{"a tick above the strip", 2.0, -0.01},
          Case{"a tick below it", 2.0, 2.01}, Case{"a tick at no place", 2.0, NAN}, Case{"no length", NAN, 0.0}}) {
        TapePicture p;
        p.length = k.length;
        p.ticks = {{k.tickAt, TAPE_TICK_MARK, "10"}};
        EXPECT_EQ(renderTapePicture(p, TAPE_DPI, TAPE_DPI).width, 0) << k.what;
        setenv("FLETCHWISE_LPT1", (dir + "/none.out").c_str(), 1);
        EXPECT_FALSE(printTapePicture(0, p, LANGUAGE_PCL, "tape")) << k.what;
        EXPECT_FALSE(fileExists(dir + "/none.out")) << k.what;
    }
    // The longest that fits, and none at all, draw.
    TapePicture longest;
    longest.length = TAPE_LONGEST_IN;
    longest.ticks = {{0.0, TAPE_TICK_MARK, "10"}, {TAPE_LONGEST_IN, TAPE_TICK_MARK, "100"}};
    EXPECT_GT(renderTapePicture(longest, TAPE_DPI, TAPE_DPI).width, 0);
    EXPECT_GT(renderTapePicture(TapePicture{}, TAPE_DPI, TAPE_DPI).width, 0);
}

TEST_F(TapePrint, FileAndCommandPortsGetTheDotsInThePrintersLanguage) {
    const TapePicture picture = samplePicture();
    const TapeRaster fine = renderTapePicture(picture, TAPE_DPI, TAPE_DPI);
    const TapeRaster ibm = renderTapePicture(picture, TAPE_IBM_DPI_ACROSS, TAPE_IBM_DPI_DOWN);
    PrinterPage pcl = decodePclPage(tapePcl(fine));
    EXPECT_TRUE(sameInk(fine, pcl));
    EXPECT_EQ(pcl.dpi, TAPE_DPI);
    EXPECT_TRUE(sameInk(ibm, decodeIbmPage(tapeIbm(ibm))));

    struct Case {
        const char* what;
        PrinterLanguage language;
        std::string expected;
    };
    for (const Case& k : {Case{"PCL", LANGUAGE_PCL, tapePcl(fine)}, Case{"IBM", LANGUAGE_IBM, tapeIbm(ibm)}}) {
        SCOPED_TRACE(k.what);
        const std::string file = dir + "/" + k.what + ".out", piped = dir + "/" + k.what + ".piped";
        setenv("FLETCHWISE_LPT2", file.c_str(), 1);
        ASSERT_TRUE(printTapePicture(1, picture, k.language, "tape"));
        EXPECT_EQ(readFile(file), k.expected);
        setenv("FLETCHWISE_LPT3", ("|cat > '" + piped + "'").c_str(), 1);
        ASSERT_TRUE(printTapePicture(2, picture, k.language, "tape"));
        EXPECT_EQ(readFile(piped), k.expected);
    }
    // Without a printer type there is no language to print it in.
    setenv("FLETCHWISE_LPT1", (dir + "/typeless.out").c_str(), 1);
    EXPECT_FALSE(printTapePicture(0, picture, LANGUAGE_NONE, "tape"));
    EXPECT_FALSE(fileExists(dir + "/typeless.out"));
    // A command that fails fails the printout.
    setenv("FLETCHWISE_LPT1", "|cat > /dev/null; exit 3", 1);
    EXPECT_FALSE(printTapePicture(0, picture, LANGUAGE_PCL, "tape"));
}

TEST_F(TapePrint, PngStatesItsResolution) {
    const TapeRaster r = renderTapePicture(samplePicture(), TAPE_DPI, TAPE_DPI);
    std::string png;
    ASSERT_TRUE(encodeGreyPngAt(r.grey.data(), r.width, r.height, TAPE_DPI, png));
    PngRead read = readGreyPng(png);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.width, r.width);
    EXPECT_EQ(read.height, r.height);
    EXPECT_EQ(read.grey, r.grey);
    // 300 dots an inch is 11811 a metre, the unit the metre (libpng's writer).
    EXPECT_EQ(read.xPerMetre, 11811u);
    EXPECT_EQ(read.yPerMetre, 11811u);
    EXPECT_EQ(read.unit, PNG_RESOLUTION_METER);
}

TEST_F(TapePrint, PrintQueueKeepsItsSizeAndStatesItsResolution) {
    startServer();
    std::string error;
    ASSERT_TRUE(addPrivateQueue(server, "raw", QUEUE_RAW, error)) << error;
    setenv("FLETCHWISE_LPT1", "cups:raw", 1);
    const TapePicture picture = samplePicture();
    ASSERT_TRUE(printTapePicture(0, picture, LANGUAGE_NONE, "FLETCHWISE PLUS sight tape - Untitled"));
    std::vector<CapturedJob> jobs = waitForJobs(server, "raw", 1, JOB_WAIT_MS);
    ASSERT_EQ(jobs.size(), 1u) << privateCupsLog(server);
    EXPECT_EQ(jobs[0].attributes["content-type"], "image/png");
    EXPECT_EQ(jobs[0].attributes["title"], "FLETCHWISE PLUS sight tape - Untitled");
    const std::string& options = jobs[0].attributes["options"];
    EXPECT_NE(options.find("print-scaling=none"), std::string::npos) << options;
    EXPECT_NE(options.find("ppi=300"), std::string::npos) << options;
    EXPECT_NE(options.find("orientation-requested=3"), std::string::npos) << options;
    EXPECT_EQ(options.find("fit-to-page"), std::string::npos) << options;
    PngRead read = readGreyPng(jobs[0].document);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.grey, renderTapePicture(picture, TAPE_DPI, TAPE_DPI).grey);
    EXPECT_EQ(read.xPerMetre, 11811u);
}

TEST_F(TapePrint, ThroughThePrintQueueToPdfTheLinesLieAsFarApartAsTheMarksSay) {
    startServer();
    std::string error;
    ASSERT_TRUE(addPrivateQueue(server, "pdf", QUEUE_PDF, error)) << error;
    setenv("FLETCHWISE_LPT1", "cups:pdf", 1);
    // A tape of marks 16.9 and 80.5 mm apart on a millimetre scale (25.4 a
    // inch), as a sight shows them.
    TapePicture picture = samplePicture();
    picture.length = 80.5 / 25.4;
    picture.ticks = {{0.0, TAPE_TICK_SHOT_IN, "20"},
                     {16.9 / 25.4, TAPE_TICK_MARK, "30"},
                     {80.5 / 25.4, TAPE_TICK_EXTRAPOLATED, "70"}};
    ASSERT_TRUE(printTapePicture(0, picture, LANGUAGE_NONE, "tape"));
    std::vector<CapturedJob> jobs = waitForJobs(server, "pdf", 1, JOB_WAIT_MS);
    ASSERT_EQ(jobs.size(), 1u) << privateCupsLog(server);
    const std::string pdf = dir + "/tape.pdf";
    writeFile(pdf, jobs[0].document);
    ASSERT_EQ(jobs[0].document.rfind("%PDF", 0), 0u);

    // One image, kept at 300 dots an inch on the queue's A4 page.
    const std::vector<PdfImage> images = pdfImages(pdf);
    ASSERT_EQ(images.size(), 1u);
    const TapeRaster raster = renderTapePicture(picture, TAPE_DPI, TAPE_DPI);
    EXPECT_EQ(images[0].width, raster.width);
    EXPECT_EQ(images[0].height, raster.height);
    EXPECT_EQ(images[0].xPpi, TAPE_DPI);
    EXPECT_EQ(images[0].yPpi, TAPE_DPI);
    double width = 0, height = 0;
    ASSERT_TRUE(pdfPageSize(pdf, width, height));
    EXPECT_EQ(width, 595);
    EXPECT_EQ(height, 842);

    // Measured on the page at 600 dpi: the lines down the strip's left edge
    // and the one-inch line's ends.
    const double dpi = 600;
    const GreyPage page = renderPdfPage(pdf, dpi);
    ASSERT_GT(page.width, 0);
    const int left = leftmostDark(page);
    ASSERT_GE(left, 0);
    auto dark = [&](int x, int y) { return page.dark(x, y); };
    // The first mark shot in is the first line across the strip; the lines
    // down its left edge and the one-inch line's ends lie from there to the
    // strip's end (the notes under it left out).
    std::vector<double> across = inkRunsDown(0, page.height, left + static_cast<int>(0.68 * dpi), dark);
    ASSERT_FALSE(across.empty());
    const double first = across[0];
    const int from = static_cast<int>(first) - 10, to = static_cast<int>(first + (picture.length + 0.1) * dpi);
    std::vector<double> ticks = inkRunsDown(from, to, left + 6, dark);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_NEAR(ticks[0], first, 0.5);
    EXPECT_NEAR((ticks[1] - first) / dpi, 16.9 / 25.4, 1.5 / TAPE_DPI);
    EXPECT_NEAR((ticks[2] - first) / dpi, 80.5 / 25.4, 1.5 / TAPE_DPI);
    const int rulerColumn = left + static_cast<int>(std::lround((0.7 + 0.3 + 0.05) * dpi));
    std::vector<double> ruler = inkRunsDown(from, to, rulerColumn, dark);
    ASSERT_EQ(ruler.size(), 2u);
    EXPECT_NEAR((ruler[1] - ruler[0]) / dpi, 1.0, 1.5 / TAPE_DPI);
    EXPECT_NEAR(ruler[0], first, 1.5);
}
