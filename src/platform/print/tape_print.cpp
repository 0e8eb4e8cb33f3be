// The sight tape's picture: laid out in inches, drawn in dots at the
// resolution asked for, and printed.
#include "platform/print/tape_print.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/base/png.h"
#include "platform/host/host.h"
#include "platform/print/printer.h"
#include "platform/print/printer_raster.h"
#include "platform/screen/graphics.h"

namespace {

// The layout, in inches.
constexpr double MARGIN = 0.25;
constexpr double ORIGIN = 0.75;     // the scale's top, from the picture's top edge
constexpr double STRIP_PAD = 0.15;  // strip beyond the first and last tick
constexpr double STRIP_WIDTH = 0.7;
constexpr double TICK_LENGTH = 0.3;
constexpr double LABEL_GAP = 0.06;  // between a tick's end and its label
constexpr double TICK_THICKNESS = 0.007;
constexpr double DASH = 0.04, DASH_GAP = 0.03;
constexpr double RULER_GAP = 0.3;  // from the strip to the one-inch line
constexpr double RULER_TICK = 0.1;
// The 8x8 font's dot, about 2 mm letters.
constexpr double FONT_DOT = 0.011;
constexpr double LINE_GAP = 0.04;
constexpr uint8_t INK = 0, CUT_LINE = 160, PAPER = 255;

struct Canvas {
    TapeRaster& r;
    void dot(int x, int y, uint8_t grey) const {
        if (x >= 0 && y >= 0 && x < r.width && y < r.height) r.grey[static_cast<size_t>(y) * r.width + x] = grey;
    }
    void fill(int left, int top, int right, int bottom, uint8_t grey) const {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) dot(x, y, grey);
    }
    int across(double inches) const { return static_cast<int>(std::lround(inches * r.dpiAcross)); }
    int down(double inches) const { return static_cast<int>(std::lround(inches * r.dpiDown)); }
};

int fontScale(int dpi) {
    return std::max(1, static_cast<int>(std::lround(FONT_DOT * dpi)));
}

int textWidth(const std::string& text, int dpiAcross) {
    return static_cast<int>(text.size()) * 8 * fontScale(dpiAcross);
}

// Text in the 8x8 font, its top-left corner at (x, y) in dots.
void drawText(const Canvas& c, int x, int y, const std::string& text) {
    const int sx = fontScale(c.r.dpiAcross), sy = fontScale(c.r.dpiDown);
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = bitmapGlyph(static_cast<unsigned char>(text[i]));
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                if (glyph[row] & (0x80 >> column)) {
                    const int left = x + (static_cast<int>(i) * 8 + column) * sx, top = y + row * sy;
                    c.fill(left, top, left + sx - 1, top + sy - 1, INK);
                }
    }
}

// A line across, thickness dots high, its middle on row.
void drawTick(const Canvas& c, int row, int left, int right, int thickness, bool dashed) {
    const int top = row - (thickness - 1) / 2, bottom = top + thickness - 1;
    if (!dashed) {
        c.fill(left, top, right, bottom, INK);
        return;
    }
    const int on = std::max(1, c.across(DASH)), period = on + std::max(1, c.across(DASH_GAP));
    for (int x = left; x <= right; x += period) c.fill(x, top, std::min(right, x + on - 1), bottom, INK);
}

}  // namespace

int tapeTickRow(double at, int dpiDown) {
    return static_cast<int>(std::lround((ORIGIN + at) * dpiDown));
}

TapeRaster renderTapePicture(const TapePicture& picture, int dpiAcross, int dpiDown) {
    TapeRaster raster;
    if (dpiAcross <= 0 || dpiDown <= 0 || !std::isfinite(picture.length) || picture.length < 0.0 ||
        picture.length > TAPE_LONGEST_IN)
        return raster;
    for (const TapeTick& tick : picture.ticks)
        if (!std::isfinite(tick.at) || tick.at < 0.0 || tick.at > picture.length) return raster;
    raster.dpiAcross = dpiAcross;
    raster.dpiDown = dpiDown;
    const int lineHeight = 8 * fontScale(dpiDown);
    const int lineStep = lineHeight + static_cast<int>(std::lround(LINE_GAP * dpiDown));

    // Wide enough for the strip, the one-inch line and its words, and the notes.
    int width = static_cast<int>(std::lround((MARGIN + STRIP_WIDTH + RULER_GAP + RULER_TICK) * dpiAcross)) +
                textWidth(" 1 in", dpiAcross);
    for (const std::string& note : picture.notes) width = std::max(width, textWidth(note, dpiAcross));
    width = std::max(width, textWidth(picture.heading, dpiAcross));
    raster.width = width + static_cast<int>(std::lround(2 * MARGIN * dpiAcross));
    const int stripBottom = static_cast<int>(std::lround((ORIGIN + picture.length + STRIP_PAD) * dpiDown));
    const double rulerEnd = ORIGIN + std::max(1.0, picture.length);
    const int notesTop = std::max(stripBottom, static_cast<int>(std::lround(rulerEnd * dpiDown))) + lineStep;
    raster.height =
        notesTop + lineStep * static_cast<int>(picture.notes.size()) + static_cast<int>(std::lround(MARGIN * dpiDown));
    raster.grey.assign(static_cast<size_t>(raster.width) * raster.height, PAPER);
    const Canvas c{raster};

    const int left = c.across(MARGIN), right = c.across(MARGIN + STRIP_WIDTH);
    const int stripTop = c.down(ORIGIN - STRIP_PAD);
    drawText(c, left, c.down(MARGIN), picture.heading);
    // The strip's outline is where to cut.
    c.fill(left, stripTop, right, stripTop, CUT_LINE);
    c.fill(left, stripBottom, right, stripBottom, CUT_LINE);
    c.fill(left, stripTop, left, stripBottom, CUT_LINE);
    c.fill(right, stripTop, right, stripBottom, CUT_LINE);

    // Ticks in their order down the strip; a label that would touch the one
    // before it in its column (the marks shot in have theirs beyond the
    // strip) is left out, its tick kept.
    std::vector<const TapeTick*> ticks;
    for (const TapeTick& tick : picture.ticks) ticks.push_back(&tick);
    std::stable_sort(ticks.begin(), ticks.end(), [](const TapeTick* a, const TapeTick* b) { return a->at < b->at; });
    const int thin = std::max(1, c.down(TICK_THICKNESS));
    int labelFree[2] = {0, 0};  // the first row a label may take, in each column
    for (const TapeTick* tick : ticks) {
        const int row = tapeTickRow(tick->at, dpiDown);
        const bool shotIn = tick->kind == TAPE_TICK_SHOT_IN;
        const int end = shotIn ? right : c.across(MARGIN + TICK_LENGTH);
        drawTick(c, row, left, end, shotIn ? 2 * thin : thin, tick->kind == TAPE_TICK_EXTRAPOLATED);
        const int labelTop = row - lineHeight / 2;
        if (labelTop < labelFree[shotIn]) continue;
        const int labelX = shotIn ? right + c.across(LABEL_GAP) : end + c.across(LABEL_GAP);
        drawText(c, labelX, labelTop, tick->label);
        labelFree[shotIn] = labelTop + lineHeight + 1;
    }

    // One inch down from the scale's top.
    const int rulerX = c.across(MARGIN + STRIP_WIDTH + RULER_GAP);
    const int rulerTop = tapeTickRow(0.0, dpiDown), rulerBottom = tapeTickRow(1.0, dpiDown);
    c.fill(rulerX, rulerTop, rulerX + thin - 1, rulerBottom, INK);
    drawTick(c, rulerTop, rulerX, rulerX + c.across(RULER_TICK), thin, false);
    drawTick(c, rulerBottom, rulerX, rulerX + c.across(RULER_TICK), thin, false);
    drawText(c, rulerX + c.across(RULER_TICK), (rulerTop + rulerBottom) / 2 - lineHeight / 2, " 1 in");

    int y = notesTop;
    for (const std::string& note : picture.notes) {
        drawText(c, left, y, note);
        y += lineStep;
    }
    return raster;
}

namespace {

std::vector<bool> inkOf(const TapeRaster& raster) {
    std::vector<bool> ink(raster.grey.size());
    for (size_t i = 0; i < ink.size(); ++i) ink[i] = raster.grey[i] < 128;
    return ink;
}

}  // namespace

std::string tapePcl(const TapeRaster& raster) {
    return pclRasterPage(inkOf(raster), raster.width, raster.height, raster.dpiDown);
}

std::string tapeIbm(const TapeRaster& raster) {
    return ibmBitImagePage(inkOf(raster), raster.width, raster.height);
}

bool tapePortTakesPictures(int port) {
    return (port == 0 && hostPrintDialog() != nullptr) || printerPortTakesJobs(port);
}

bool printTapePicture(int port, const TapePicture& picture, PrinterLanguage language, const std::string& title) {
    // The display's print dialog stands in for LPT1.
    const PrintDialog* dialog = port == 0 ? hostPrintDialog() : nullptr;
    if (dialog != nullptr) {
        const TapeRaster raster = renderTapePicture(picture, TAPE_DPI, TAPE_DPI);
        if (raster.width == 0) return false;
        dialog->printSizedImage(raster.grey.data(), raster.width, raster.height, TAPE_DPI);
        return true;
    }
    const bool job = printerPortTakesJobs(port);
    if (!job && language == LANGUAGE_NONE) return false;
    const bool ibm = !job && language == LANGUAGE_IBM;
    const TapeRaster raster =
        renderTapePicture(picture, ibm ? TAPE_IBM_DPI_ACROSS : TAPE_DPI, ibm ? TAPE_IBM_DPI_DOWN : TAPE_DPI);
    if (raster.width == 0) return false;
    std::string bytes;
    if (!job)
        bytes = ibm ? tapeIbm(raster) : tapePcl(raster);
    else if (!encodeGreyPngAt(raster.grey.data(), raster.width, raster.height, TAPE_DPI, bytes))
        return false;
    PrinterStream* printer = openPrinterStream(port);
    if (printer == nullptr) return false;
    if (job) describePrinterJob(printer, title, PRINTER_SIZED_PICTURE);
    const bool sent = writePrinterStream(printer, bytes.data(), bytes.size());
    return closePrinterStream(printer) && sent;
}
