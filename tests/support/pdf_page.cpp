/*
 * Inspects PDF files by running poppler's command-line tools as child processes and parsing what
 * they print. Exit statuses are not looked at: a tool that fails is noticed by output that does
 * not parse, which gives an empty page, false or an empty list.
 */
#include "pdf_page.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "child.h"

namespace {

ChildResult poppler(const std::string& tool, const std::vector<std::string>& args) {
    ChildRun run;
    // A page at 600 dpi is some 35 MB of grey.
    run.captureLimit = size_t{1} << 27;
    run.program = "/usr/bin/" + tool;
    run.args = args;
    run.captureOut = true;
    run.captureErr = true;
    run.timeoutMs = 60000;
    return runChild(run);
}

}  // namespace

GreyPage renderPdfPage(const std::string& pdfPath, double dpi) {
    GreyPage page;
    // Without an output name pdftoppm writes the picture to standard output; only page 1 is asked
    // for.
    ChildResult r = poppler("pdftoppm", {"-r", std::to_string(dpi), "-f", "1", "-l", "1", "-gray", pdfPath});
    const std::string& pgm = r.out;
    int width = 0, height = 0, maxValue = 0, used = 0;
    // %n stores the header's length and is not counted among the 3 conversions. "P5 4960 7016 255"
    // gives used = 16, and the pixels start at 17, after one whitespace byte.
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &maxValue, &used) != 3 || maxValue != 255)
        return page;
    const size_t start = static_cast<size_t>(used) + 1;
    // Output cut short by the capture or time limit is refused here, before the pixels are copied.
    if (width <= 0 || height <= 0 || pgm.size() < start + static_cast<size_t>(width) * height) return page;
    page.width = width;
    page.height = height;
    page.pixels.assign(pgm.begin() + static_cast<long>(start),
                       pgm.begin() + static_cast<long>(start + static_cast<size_t>(width) * height));
    return page;
}

int leftmostDark(const GreyPage& page) {
    // Each row is searched only left of the best column so far, so left can only shrink; still at
    // the width, no dark pixel was found.
    int left = page.width;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < left; ++x)
            if (page.dark(x, y)) left = x;
    return left < page.width ? left : -1;
}

bool pdfPageSize(const std::string& pdfPath, double& width, double& height) {
    const std::string info = poppler("pdfinfo", {pdfPath}).out;
    const size_t at = info.find("Page size:");
    return at != std::string::npos && std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height) == 2;
}

std::vector<PdfImage> pdfImages(const std::string& pdfPath) {
    std::istringstream lines(poppler("pdfimages", {"-list", pdfPath}).out);
    std::vector<PdfImage> images;
    std::string line;
    for (int n = 0; std::getline(lines, line); ++n) {
        // Two lines of head, then: page num type width height color comp bpc
        // enc interp object ID x-ppi y-ppi size ratio.
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string field; fields >> field;) f.push_back(field);
        // "object ID" fills two fields, 10 and 11, which puts the resolutions at 12 and 13;
        // shorter rows are skipped.
        if (n < 2 || f.size() < 14) continue;
        PdfImage image;
        image.page = std::atoi(f[0].c_str());
        image.width = std::atoi(f[3].c_str());
        image.height = std::atoi(f[4].c_str());
        image.xPpi = std::atoi(f[12].c_str());
        image.yPpi = std::atoi(f[13].c_str());
        images.push_back(image);
    }
    return images;
}
