// The system print queue: both printouts reach a real, private CUPS server
// through the default port rule (FLETCHWISE_LPTn unset), as raw bytes and as
// PDF; every way it can fail shows the I/O error panel with its reason, in
// bounded time, and the program goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e.h"
#include "print_queue_run.h"
#include "printer_decode.h"
#include "private_cups.h"
#include "program_run.h"

namespace {

// Far beyond the program's few seconds; a run that hangs is killed here.
constexpr int RUN_GUARD_MS = 30000;
// A job the server accepted reaches its backend well within this.
constexpr int JOB_WAIT_MS = 15000;

const char* const TEXT_PRINTOUT = "<Space> P 1 P <Esc> <Esc>";
const char* const GRAPHIC_PRINTOUT = "<Space> P 2 P <Esc> <Esc>";

// A rendering of a PDF page: grey pixels, row after row.
struct Grey {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool dark(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] < 128; }
};

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

ChildResult tool(const std::string& program, const std::vector<std::string>& args) {
    ChildRun run;
    run.program = program;
    run.args = args;
    run.captureOut = true;
    run.captureErr = true;
    run.timeoutMs = 60000;
    return runChild(run);
}

int pdfPages(const std::string& pdf) {
    std::string info = tool("/usr/bin/pdfinfo", {pdf}).out;
    size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The first page rendered in grey at dpi (pdftoppm's PGM output).
Grey renderPdf(const std::string& pdf, double dpi) {
    Grey grey;
    std::string pgm = tool("/usr/bin/pdftoppm", {"-r", std::to_string(dpi), "-f", "1", "-l", "1", "-gray", pdf}).out;
    int width = 0, height = 0, maxValue = 0, used = 0;
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &maxValue, &used) != 3 || maxValue != 255)
        return grey;
    size_t start = static_cast<size_t>(used) + 1;
    if (pgm.size() < start + static_cast<size_t>(width) * height) return grey;
    grey.width = width;
    grey.height = height;
    grey.pixels.assign(pgm.begin() + static_cast<long>(start), pgm.begin() + static_cast<long>(start) + width * height);
    return grey;
}

Box darkBox(const Grey& grey) {
    Box box{grey.width, grey.height, -1, -1};
    for (int y = 0; y < grey.height; ++y)
        for (int x = 0; x < grey.width; ++x)
            if (grey.dark(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Runs of rows with some ink: the lines of text on a page.
int inkBands(const Grey& grey) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < grey.height; ++y) {
        bool ink = false;
        for (int x = 0; x < grey.width && !ink; ++x) ink = grey.dark(x, y);
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

// The dots a black-and-white printer would make of a grey picture.
InkBitmap inkOfPicture(const Image& picture) {
    InkBitmap ink;
    for (uint32_t rgb : picture.rgb) ink.push_back((rgb & 0xFF) < 128);
    return ink;
}

// Pixels of the picture that are not one of the print screen's greys:
// black, dark grey, light grey, white.
int otherThanTheGreys(const Image& picture) {
    int other = 0;
    for (uint32_t rgb : picture.rgb) other += rgb != 0x000000 && rgb != 0x555555 && rgb != 0xAAAAAA && rgb != 0xFFFFFF;
    return other;
}

// Places of the print screen (screen pixels) and the grey each is printed in.
struct PrintedPlace {
    const char* what;
    int x, y;
    uint32_t grey;
};
const PrintedPlace PRINTED_PLACES[] = {
    {"upper vane", 501, 178, 0xAAAAAA},
    {"lower vane", 501, 195, 0xAAAAAA},
    {"marker of the point's balance", 63, 195, 0xAAAAAA},
    {"its legend symbol", 37, 294, 0xAAAAAA},
    {"marker of the F.O.C. balance", 279, 195, 0x555555},
    {"its legend symbol", 37, 304, 0x555555},
    {"marker of the balance without point", 340, 195, 0x000000},
    {"its legend symbol", 37, 314, 0x000000},
    {"title bar", 100, 6, 0x555555},
    {"paper", 320, 300, 0xFFFFFF},
};

int inkDifferences(const InkBitmap& a, const InkBitmap& b) {
    if (a.size() != b.size()) return -1;
    int different = 0;
    for (size_t i = 0; i < a.size(); ++i) different += a[i] != b[i];
    return different;
}

// The I/O error panel of a print system that did not answer in time.
::testing::AssertionResult showsNotAnswering(const Image& error, int pressY) {
    if (!error.valid()) return ::testing::AssertionFailure() << "no panel";
    int said = textMismatches(error, "Print system not answering", areaX(320), areaY(204), H_CENTRE, V_CENTRE, vga(0));
    int press =
        textMismatches(error, "press any key to continue", areaX(320), areaY(pressY), H_CENTRE, V_CENTRE, vga(4));
    if (said != 0 || press != 0)
        return ::testing::AssertionFailure() << said << " and " << press << " pixels differ in the panel's lines";
    return ::testing::AssertionSuccess();
}

struct PrintQueueRun : PrintQueueFixture<ProgramRun> {
    void addQueue(const std::string& name, QueueKind kind, bool isDefault) {
        std::string output;
        ASSERT_TRUE(addPrivateQueue(server, name, kind, output)) << output;
        if (isDefault) {
            ASSERT_TRUE(setPrivateDefault(server, name, output)) << output;
        }
    }
    void cups(const std::string& program, const std::vector<std::string>& args) {
        std::string output;
        ASSERT_TRUE(privateCupsCommand(server, program, args, output)) << output;
    }
    // The program with all four ports left to the default rule, talking to
    // the private server; extra adds or overrides variables.
    RunResult run(const std::string& script, const EnvList& extra = {}) {
        EnvList env = privateCupsEnv(server);
        for (int n = 1; n <= 4; ++n) env.push_back({"FLETCHWISE_LPT" + std::to_string(n), ""});
        env.insert(env.end(), extra.begin(), extra.end());
        return ProgramRun::run(script, env, RUN_GUARD_MS);
    }
    // What a file port gets from the same script.
    std::string filePrintout(const std::string& script) {
        std::string out = dir + "/file-port.out";
        std::remove(out.c_str());
        RunResult r = runFletchwise(dir, script, {{"FLETCHWISE_LPT1", out}}, RUN_GUARD_MS);
        EXPECT_EQ(r.status, 1) << r.err;
        return fileExists(out) ? readFile(out) : std::string();
    }
    std::string keep(const CapturedJob& job, const std::string& name) {
        std::string path = dir + "/" + name;
        writeFile(path, job.document);
        return path;
    }
};

// --- Printouts that arrive ---

TEST_F(PrintQueueRun, TextPrintoutIsOneJobOfTheReportsExactBytes) {
    addQueue("raw", QUEUE_RAW, true);
    // Saved under a description, so the job's title names it.
    const std::string save = "<Space> M E 9 <Enter> <Esc> F S Easton<Space>2312<Space>%s <Enter> <Esc> ";
    std::string expected = filePrintout(save + "P 1 P <Esc> <Esc>");
    ASSERT_FALSE(expected.empty());

    RunResult r = run(save + "P 1 P <Esc> <Esc>");
    EXPECT_EQ(r.status, 1) << r.err;
    std::vector<CapturedJob> jobs = waitForJobs(server, "raw", 1, JOB_WAIT_MS);
    ASSERT_EQ(jobs.size(), 1u) << privateCupsLog(server);
    EXPECT_EQ(jobs[0].document, expected);
    EXPECT_NE(expected.find("\tEaston 2312 %s\r\n"), std::string::npos);
    EXPECT_EQ(jobs[0].attributes["title"], "FLETCHWISE PLUS report - Easton 2312 %s");
    EXPECT_EQ(jobs[0].attributes["content-type"], "text/plain");

    // Untitled, and a second printout in the same run is a second job.
    r = run("<Space> P 1 P P 1 P <Esc> <Esc>");
    EXPECT_EQ(r.status, 1) << r.err;
    jobs = waitForJobs(server, "raw", 3, JOB_WAIT_MS);
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[1].attributes["title"], "FLETCHWISE PLUS report - Untitled");
    EXPECT_EQ(jobs[1].document, jobs[2].document);
    EXPECT_EQ(jobs[1].document.rfind("\t\t*** Untitled ***\r\n", 0), 0u);
}

TEST_F(PrintQueueRun, TextPrintoutThroughAPdfQueueIsOnePageOfTheReportsLines) {
    addQueue("pdf", QUEUE_PDF, true);
    RunResult r = run(TEXT_PRINTOUT);
    EXPECT_EQ(r.status, 1) << r.err;
    std::vector<CapturedJob> jobs = waitForJobs(server, "pdf", 1, JOB_WAIT_MS);
    ASSERT_EQ(jobs.size(), 1u) << privateCupsLog(server);
    std::string pdf = keep(jobs[0], "report.pdf");
    EXPECT_EQ(jobs[0].document.rfind("%PDF", 0), 0u);
    EXPECT_EQ(pdfPages(pdf), 1);
    Grey page = renderPdf(pdf, 72);
    ASSERT_GT(page.width, 0);
    // 24 lines with text; the empty ones and the line ends leave no mark.
    EXPECT_EQ(inkBands(page), 24);

    // The same bytes sent by lp itself render to the same page.
    std::string report = filePrintout(TEXT_PRINTOUT);
    writeFile(dir + "/report.txt", report);
    std::string output;
    ASSERT_TRUE(privateCupsCommand(server, "lp", {"-d", "pdf", dir + "/report.txt"}, output)) << output;
    jobs = waitForJobs(server, "pdf", 2, JOB_WAIT_MS);
    ASSERT_EQ(jobs.size(), 2u);
    Grey reference = renderPdf(keep(jobs[1], "reference.pdf"), 72);
    EXPECT_TRUE(reference.width == page.width && reference.height == page.height && reference.pixels == page.pixels);
}

TEST_F(PrintQueueRun, GraphicPrintoutIsOnePngOfThePrintScreenWhateverThePrinterType) {
    addQueue("raw", QUEUE_RAW, true);
    writeFile(dir + "/fws.cfg", "graphics laserjet /r");
    InkBitmap printScreen = decodePcl(filePrintout(GRAPHIC_PRINTOUT));
    ASSERT_FALSE(printScreen.empty());

    // A PCL type and an IBM type give the same picture.
    for (const char* line : {"graphics laserjet /r", "graphics color4 /r"}) {
        writeFile(dir + "/fws.cfg", line);
        size_t before = capturedJobs(server, "raw").size();
        RunResult r = run(GRAPHIC_PRINTOUT);
        EXPECT_EQ(r.status, 1) << r.err;
        std::vector<CapturedJob> jobs = waitForJobs(server, "raw", before + 1, JOB_WAIT_MS);
        ASSERT_EQ(jobs.size(), before + 1) << line << privateCupsLog(server);
        CapturedJob& job = jobs.back();
        EXPECT_EQ(job.attributes["content-type"], "image/png") << line;
        EXPECT_EQ(job.attributes["title"], "FLETCHWISE PLUS picture - Untitled") << line;
        const std::string& options = job.attributes["options"];
        EXPECT_NE(options.find("orientation-requested=4"), std::string::npos) << options;
        EXPECT_NE(options.find("fit-to-page"), std::string::npos) << options;
        Image picture = loadPng(keep(job, "picture.png"));
        ASSERT_EQ(picture.width, 640) << line;
        ASSERT_EQ(picture.height, 480) << line;
        // The print screen's greys, its dark ones where the printer's dots are.
        EXPECT_EQ(otherThanTheGreys(picture), 0) << line;
        EXPECT_EQ(inkDifferences(inkOfPicture(picture), printScreen), 0) << line;
        for (const PrintedPlace& place : PRINTED_PLACES)
            EXPECT_EQ(picture.at(place.x, place.y), place.grey) << line << ": " << place.what;
    }
    // fws.cfg keeps what the driver panel stored.
    EXPECT_EQ(readFile(dir + "/fws.cfg"), "graphics color4 /r");
}

TEST_F(PrintQueueRun, GraphicPrintoutThroughAPdfQueueIsALandscapePageOfThePicture) {
    addQueue("pdf", QUEUE_PDF, true);
    writeFile(dir + "/fws.cfg", "graphics hpdefault /r");
    InkBitmap printScreen = decodePcl(filePrintout(GRAPHIC_PRINTOUT));
    ASSERT_FALSE(printScreen.empty());
    RunResult r = run(GRAPHIC_PRINTOUT);
    EXPECT_EQ(r.status, 1) << r.err;
    std::vector<CapturedJob> jobs = waitForJobs(server, "pdf", 1, JOB_WAIT_MS);
    ASSERT_EQ(jobs.size(), 1u) << privateCupsLog(server);
    std::string pdf = keep(jobs[0], "picture.pdf");
    EXPECT_EQ(pdfPages(pdf), 1);

    // The page holds the picture itself, 640x480 as sent.
    ChildResult extracted = tool("/usr/bin/pdfimages", {"-png", pdf, dir + "/embedded"});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    EXPECT_FALSE(fileExists(dir + "/embedded-001.png")) << "one picture only";
    Image embedded = loadPng(dir + "/embedded-000.png");
    ASSERT_EQ(embedded.width, 640);
    ASSERT_EQ(embedded.height, 480);
    EXPECT_EQ(inkDifferences(inkOfPicture(embedded), printScreen), 0);

    // Printed landscape: on the portrait page the picture stands turned a
    // quarter anticlockwise, its top (the title bar) along the left edge.
    Grey page = renderPdf(pdf, 72);
    ASSERT_GT(page.width, 0);
    EXPECT_LT(page.width, page.height) << "portrait paper";
    Box box = darkBox(page);
    ASSERT_GT(box.width(), 0);
    double ratio = static_cast<double>(box.height()) / box.width();
    EXPECT_NEAR(ratio, 640.0 / 480.0, 0.03);
    // Rendered at 1:1, turned back, it is the print screen.
    double dpi = 72.0 * 640.0 / box.height();
    page = renderPdf(pdf, dpi);
    box = darkBox(page);
    ASSERT_NEAR(box.width(), 480, 2);
    ASSERT_NEAR(box.height(), 640, 2);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            int u = box.left + y, v = box.top + 639 - x;
            bool ink = u <= box.right && v <= box.bottom && page.dark(u, v);
            wrong += ink != static_cast<bool>(printScreen[static_cast<size_t>(y) * 640 + x]);
        }
    EXPECT_LT(wrong, 640 * 480 / 100) << "pixels that differ after resampling";
}

// --- Ready or not ---

struct Trouble {
    const char* name;
    std::function<void(PrintQueueRun&)> arrange;  // queues and their states
    EnvList env;
    const char* reason;  // the panel's added line
};

void rawDefault(PrintQueueRun& t) {
    t.addQueue("raw", QUEUE_RAW, true);
}

EnvList allPortsTo(const std::string& target) {
    EnvList env;
    for (int n = 1; n <= 4; ++n) env.push_back({"FLETCHWISE_LPT" + std::to_string(n), target});
    return env;
}

// Each way the print queue can be not ready.
const Trouble TROUBLES[] = {
    {"NoServer", rawDefault, {{"CUPS_SERVER", "/nonexistent/fletchwise-no-server.sock"}}, "Print system not running"},
    {"NoDefaultDestination", [](PrintQueueRun& t) { t.addQueue("raw", QUEUE_RAW, false); }, {}, "No printer set up"},
    {"NamedDefaultMissing", rawDefault, {{"LPDEST", "gone"}}, "No printer set up"},
    {"DestinationRejectsJobs",
     [](PrintQueueRun& t) {
         rawDefault(t);
         t.cups("cupsreject", {"raw"});
     },
     {},
     "Printer raw is not accepting jobs"},
    {"DestinationStopped",
     [](PrintQueueRun& t) {
         rawDefault(t);
         t.cups("cupsdisable", {"raw"});
     },
     {},
     "Printer raw is stopped"},
    {"NamedQueueMissing", rawDefault, allPortsTo("cups:nosuch"), "No printer named nosuch"},
};

void PrintTo(const Trouble& trouble, std::ostream* out) {
    *out << trouble.name;
}

struct QueueTrouble : PrintQueueRun, ::testing::WithParamInterface<Trouble> {};

// Both printouts show the panel with the reason, nothing is queued, and a
// key brings back the printout's own panel.
TEST_P(QueueTrouble, ShowsThePanelWithItsReasonAndTheProgramGoesOn) {
    const Trouble& trouble = GetParam();
    trouble.arrange(*this);
    for (bool graphic : {false, true}) {
        SCOPED_TRACE(graphic ? "graphic printout" : "text printout");
        if (graphic) writeFile(dir + "/fws.cfg", "graphics laserjet /r");
        std::string script = std::string("<Space> P ") + (graphic ? "2" : "1") +
                             " P <shot error> <Space> <shot again> <Esc> <Esc> <Esc>";
        RunResult r = run(script, trouble.env);
        EXPECT_EQ(r.status, 1) << r.err;
        Image error = shot("error");
        ASSERT_TRUE(error.valid());
        EXPECT_EQ(
            textMismatches(error, "I/O error on your printer port", areaX(320), areaY(194), H_CENTRE, V_CENTRE, vga(4)),
            0);
        EXPECT_EQ(textMismatches(error, trouble.reason, areaX(320), areaY(204), H_CENTRE, V_CENTRE, vga(0)), 0);
        EXPECT_EQ(textMismatches(error, "press any key to continue", areaX(320), areaY(graphic ? 224 : 214), H_CENTRE,
                                 V_CENTRE, vga(4)),
                  0);
        EXPECT_NE(error.at(areaX(300), areaY(300)), vga(15)) << "not turned black and white";
        Image again = shot("again");
        ASSERT_TRUE(again.valid());
        const char* panel = graphic ? "Make sure your printer has" : "About to print on port LPT1";
        EXPECT_EQ(textMismatches(again, panel, areaX(graphic ? 320 : 324), areaY(graphic ? 150 : 165), H_CENTRE,
                                 V_CENTRE, vga(14)),
                  0);
        EXPECT_TRUE(capturedJobs(server, "raw").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QueueTrouble, ::testing::ValuesIn(TROUBLES),
                         [](const ::testing::TestParamInfo<Trouble>& info) { return info.param.name; });

TEST_F(PrintQueueRun, ALongPrinterNameIsShortenedToFitThePanel) {
    addQueue("raw", QUEUE_RAW, true);
    EnvList env = {{"FLETCHWISE_LPT1", "cups:the-printer-on-the-third-floor-by-the-window"}};
    for (int n = 2; n <= 4; ++n) env.push_back({"FLETCHWISE_LPT" + std::to_string(n) + "_STATUS", "0x08"});
    RunResult r = run("<Space> P 1 P <shot error> <Space> <Esc> <Esc> <Esc>", env);
    EXPECT_EQ(r.status, 1) << r.err;
    Image error = shot("error");
    ASSERT_TRUE(error.valid());
    // 34 characters fit between the panel's edges.
    EXPECT_EQ(
        textMismatches(error, "the-printer-on...: no such printer", areaX(320), areaY(204), H_CENTRE, V_CENTRE, vga(0)),
        0);
    EXPECT_EQ(countNot(error, areaX(182), areaY(200), areaX(183), areaY(208), vga(7)), 0);
}

TEST_F(PrintQueueRun, AStoppedDestinationGetsNoHeldJob) {
    addQueue("raw", QUEUE_RAW, true);
    cups("cupsdisable", {"raw"});
    // Even past the ready test, with an emulated status.
    RunResult r = run("<Space> P 1 P <shot error> <Space> <Esc> <Esc> <Esc>", {{"FLETCHWISE_LPT1_STATUS", "0x90"}});
    EXPECT_EQ(r.status, 1) << r.err;
    Image error = shot("error");
    ASSERT_TRUE(error.valid());
    EXPECT_EQ(textMismatches(error, "Printer raw is stopped", areaX(320), areaY(204), H_CENTRE, V_CENTRE, vga(0)), 0);
    std::string output;
    ASSERT_TRUE(privateCupsCommand(server, "lpstat", {"-o"}, output)) << output;
    EXPECT_EQ(output, "");
}

TEST_F(PrintQueueRun, AStuckServerEndsInThePanelWithinTheBound) {
    addQueue("raw", QUEUE_RAW, true);
    writeFile(dir + "/fws.cfg", "graphics laserjet /r");
    ASSERT_EQ(::kill(server.process.pid, SIGSTOP), 0);
    struct Case {
        const char* what;
        const char* script;
        EnvList env;
        int pressY;
    };
    // The ready test, and a submission past an emulated ready status.
    const Case cases[] = {
        {"ready test", "<Space> P 1 P <shot error> <Space> <Esc> <Esc> <Esc>", {}, 214},
        {"submission",
         "<Space> P 1 P <shot error> <Space> <Esc> <Esc> <Esc>",
         {{"FLETCHWISE_LPT1_STATUS", "0x90"}},
         214},
        {"graphic submission",
         "<Space> P 2 P <shot error> <Space> <Esc> <Esc> <Esc>",
         {{"FLETCHWISE_LPT1_STATUS", "0x90"}},
         224},
    };
    for (const Case& c : cases) {
        RunResult r = run(c.script, c.env);
        EXPECT_EQ(r.status, 1) << c.what << ": " << r.err;
        EXPECT_TRUE(showsNotAnswering(shot("error"), c.pressY)) << c.what;
    }
    ASSERT_EQ(::kill(server.process.pid, SIGCONT), 0);
    // Nothing got through while it was stuck, and nothing half-sent prints after.
    EXPECT_TRUE(waitForJobs(server, "raw", 1, 1000).empty());
}

// The program under strace, each process's sendto calls failing with
// ECONNRESET from the when-th on (empty when: only traced), the trace in
// dir/strace.txt.
RunResult runTraced(PrintQueueRun& t, const std::string& script, const std::string& when, const EnvList& extra) {
    writeFile(t.dir + "/keys.txt", script);
    ChildRun run;
    run.program = "/usr/bin/strace";
    run.args = {"-f", "-qq", "-s", "0", "-o", t.dir + "/strace.txt", "-e", "trace=sendto"};
    if (!when.empty()) run.args.insert(run.args.end(), {"-e", "inject=sendto:error=ECONNRESET:when=" + when});
    run.args.push_back(FLETCHWISE_BINARY);
    run.dir = t.dir;
    run.captureOut = run.captureErr = true;
    run.timeoutMs = RUN_GUARD_MS;
    run.env = {{"FLETCHWISE_VIDEO", "headless"}, {"FLETCHWISE_KEYS", t.dir + "/keys.txt"},
               {"FLETCHWISE_SHOTS", t.dir},      {"FLETCHWISE_ADAPTER", ""},
               {"FLETCHWISE_FONTS", ""},         {"FLETCHWISE_DOS_VERSION", ""},
               {"FLETCHWISE_TEST_FAULT", ""}};
    for (int n = 1; n <= 4; ++n) {
        run.env.push_back({"FLETCHWISE_LPT" + std::to_string(n), ""});
        run.env.push_back({"FLETCHWISE_LPT" + std::to_string(n) + "_STATUS", ""});
    }
    EnvList cups = privateCupsEnv(t.server);
    run.env.insert(run.env.end(), cups.begin(), cups.end());
    // LeakSanitizer cannot run under a tracer.
    const char* asan = std::getenv("ASAN_OPTIONS");
    run.env.push_back({"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"});
    run.env.insert(run.env.end(), extra.begin(), extra.end());
    ChildResult child = runChild(run);
    return RunResult{child.status, child.out, child.err};
}

// Which send, counted in its own process, first carried more than a
// kilobyte (a picture's bytes); 0 when none did.
int firstLargeSend(const std::string& trace) {
    std::map<long, int> sends;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("sendto(") == std::string::npos) continue;
        long pid = std::atol(line.c_str());
        int count = ++sends[pid];
        size_t equals = line.rfind(" = ");
        if (equals != std::string::npos && std::atol(line.c_str() + equals + 3) > 1024) return count;
    }
    return 0;
}

// A server that takes the connection and then fails every send: each
// print-queue call, the cancel of a job whose document did not get through
// among them, ends by the deadline in the panel, and the program goes on.
TEST_F(PrintQueueRun, SendsFailingAfterTheConnectionEndInThePanelWithinTheBound) {
    ASSERT_TRUE(fileExists("/usr/bin/strace")) << "scripts/setup.sh installs strace";
    addQueue("raw", QUEUE_RAW, true);
    writeFile(dir + "/fws.cfg", "graphics laserjet /r");
    const EnvList pastTheReadyTest = {{"FLETCHWISE_LPT1_STATUS", "0x90"}};
    const char* const graphic = "<Space> P 2 P <shot error> <Space> <Esc> <Esc> <Esc>";
    RunResult traced = runTraced(*this, graphic, "", pastTheReadyTest);
    ASSERT_EQ(traced.status, 1) << traced.err;
    ASSERT_EQ(waitForJobs(server, "raw", 1, JOB_WAIT_MS).size(), 1u) << privateCupsLog(server);
    int document = firstLargeSend(readFile(dir + "/strace.txt"));
    ASSERT_GT(document, 1) << readFile(dir + "/strace.txt");

    struct Case {
        const char* what;
        std::string when;
        const char* script;
        EnvList env;
        int pressY;
    };
    const Case cases[] = {
        {"every send, from the ready test on", "1+", "<Space> P 1 P <shot error> <Space> <Esc> <Esc> <Esc>", {}, 214},
        {"the document's sends on, then the job's cancel", std::to_string(document) + "+", graphic, pastTheReadyTest,
         224},
    };
    for (const Case& c : cases) {
        std::remove((dir + "/error.png").c_str());
        RunResult r = runTraced(*this, c.script, c.when, c.env);
        EXPECT_EQ(r.status, 1) << c.what << ": " << r.err;
        EXPECT_TRUE(showsNotAnswering(shot("error"), c.pressY)) << c.what;
    }
    // Nothing half-sent printed.
    EXPECT_EQ(waitForJobs(server, "raw", 2, 1000).size(), 1u);
}

TEST_F(PrintQueueRun, TheDefaultRuleNeverMakesFilesAmongTheDevices) {
    bool devicesBefore[4];
    for (int n = 0; n < 4; ++n) {
        struct stat info;
        devicesBefore[n] = ::stat(("/dev/lp" + std::to_string(n)).c_str(), &info) == 0;
    }
    RunResult r =
        run("<Space> P 1 P <Space> <Esc> <Esc> <Esc>", {{"CUPS_SERVER", "/nonexistent/fletchwise-no-server.sock"}});
    EXPECT_EQ(r.status, 1) << r.err;
    for (int n = 0; n < 4; ++n) {
        struct stat info;
        bool now = ::stat(("/dev/lp" + std::to_string(n)).c_str(), &info) == 0;
        EXPECT_EQ(now, devicesBefore[n]) << "/dev/lp" << n;
    }
}

}  // namespace
