// The screen-printing service over the framebuffer and the printer ports.
#include "platform/print/screen_print.h"

#include <strings.h>

#include <cstdint>
#include <vector>

#include "platform/base/png.h"
#include "platform/host/host.h"
#include "platform/print/printer.h"
#include "platform/print/printer_raster.h"
#include "platform/screen/graphics.h"

namespace {

// The PCL resolution the screen prints at.
constexpr int SCREEN_PRINT_DPI = 100;

struct ScreenPrintService {
    bool loaded = false;
    bool configured = false;
    PrinterLanguage language = LANGUAGE_NONE;
    bool darkIsInk = true;
    std::string title = "FLETCHWISE PLUS screen";
};
ScreenPrintService service;

double luminanceOf(int colourNumber) {
    uint32_t rgb = vgaRgb(displayedColour(colourNumber));
    return 0.299 * ((rgb >> 16) & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * (rgb & 0xFF);
}

// One bit a pixel, row after row, true where the printer puts ink. Ink
// depends only on the colour a number shows, so it is decided per number.
std::vector<bool> inkBitmap(bool darkIsInk) {
    bool inkOf[16];
    for (int c = 0; c < 16; ++c) inkOf[c] = (luminanceOf(c) < 128.0) == darkIsInk;
    std::vector<bool> ink(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            ink[static_cast<size_t>(y) * SCREEN_WIDTH + x] = inkOf[screenPixel(x, y) & 15];
    return ink;
}

// A grey a pixel, row after row, for a printer that prints greys (a print
// queue's picture, a print dialog): the luminance of the colour shown, so
// the print screen's light and dark grey stay grey ink beside the black;
// without /r the picture is reversed, as the dots are.
std::vector<uint8_t> greyPicture(bool darkIsInk) {
    uint8_t greyOf[16];
    for (int c = 0; c < 16; ++c) {
        auto level = static_cast<uint8_t>(luminanceOf(c) + 0.5);
        greyOf[c] = darkIsInk ? level : static_cast<uint8_t>(255 - level);
    }
    std::vector<uint8_t> grey(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            grey[static_cast<size_t>(y) * SCREEN_WIDTH + x] = greyOf[screenPixel(x, y) & 15];
    return grey;
}

}  // namespace

PrinterLanguage printerLanguageOfType(const char* type) {
    static const char* const PCL_TYPES[] = {"hpdefault",        "deskjet",  "laserjet",     "laserjetii",
                                            "paintjet",         "quietjet", "quietjetplus", "ruggedwriter",
                                            "ruggedwriterwide", "thinkjet"};
    static const char* const IBM_TYPES[] = {"graphics", "graphicswide", "thermal", "color1", "color4", "color8"};
    for (const char* known : PCL_TYPES)
        if (strcasecmp(type, known) == 0) return LANGUAGE_PCL;
    for (const char* known : IBM_TYPES)
        if (strcasecmp(type, known) == 0) return LANGUAGE_IBM;
    return LANGUAGE_NONE;
}

PrinterLanguage screenPrintLanguage() {
    return service.loaded && service.configured ? service.language : LANGUAGE_NONE;
}

void loadScreenPrintService() {
    service.loaded = true;
}

bool configureScreenPrintService(const char* type, bool darkIsInk) {
    PrinterLanguage language = printerLanguageOfType(type);
    if (language == LANGUAGE_NONE) return false;
    service.configured = true;
    service.language = language;
    service.darkIsInk = darkIsInk;
    return true;
}

void resetScreenPrintService() {
    service = ScreenPrintService{};
}

void setScreenPrintTitle(const std::string& title) {
    service.title = title;
}

bool biosPrintScreen() {
    if (!service.loaded || !service.configured || !graphicsOpen()) return true;
    // A display with a print dialog of its own (the web page) prints the greys.
    if (const PrintDialog* dialog = hostPrintDialog()) {
        std::vector<uint8_t> grey = greyPicture(service.darkIsInk);
        dialog->printImage(grey.data(), SCREEN_WIDTH, SCREEN_HEIGHT);
        return true;
    }
    // A port that takes jobs gets the picture in greys, 1:1; a printer
    // port the dots of the printer type's language.
    bool picture = printerPortTakesJobs(0);
    std::string bytes;
    if (!picture) {
        std::vector<bool> ink = inkBitmap(service.darkIsInk);
        bytes = service.language == LANGUAGE_PCL ? pclRasterPage(ink, SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_PRINT_DPI)
                                                 : ibmBitImagePage(ink, SCREEN_WIDTH, SCREEN_HEIGHT);
    } else if (!encodeGreyPng(greyPicture(service.darkIsInk).data(), SCREEN_WIDTH, SCREEN_HEIGHT, bytes)) {
        return false;
    }
    PrinterStream* printer = openPrinterStream(0);
    if (printer == nullptr) return false;
    if (picture) describePrinterJob(printer, service.title, PRINTER_PICTURE);
    bool sent = writePrinterStream(printer, bytes.data(), bytes.size());
    return closePrinterStream(printer) && sent;
}
