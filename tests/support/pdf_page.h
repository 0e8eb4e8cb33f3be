// A PDF's first page as poppler renders it, for tests that measure what a
// print queue made of a printout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Grey pixels row after row, 0 black to 255 white.
struct GreyPage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool dark(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] < 128; }
};

// The first page of the PDF file at dpi (pdftoppm); empty when it fails.
GreyPage renderPdfPage(const std::string& pdfPath, double dpi);
// The leftmost column with a dark pixel: where a picture on the page
// begins; -1 for a blank page.
int leftmostDark(const GreyPage& page);
// The page's size in points (pdfinfo); false when it cannot be read.
bool pdfPageSize(const std::string& pdfPath, double& width, double& height);
// What pdfimages -list says of each image of the PDF.
struct PdfImage {
    int page = 0;
    int width = 0, height = 0;
    int xPpi = 0, yPpi = 0;
};
std::vector<PdfImage> pdfImages(const std::string& pdfPath);
