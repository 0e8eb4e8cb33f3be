// The screen-printing service over the framebuffer and the printer ports.
#include "platform/print/screen_print.h"

#include <strings.h>

#include <cstdint>
#include <vector>

#include "platform/base/png.h"
#include "platform/host/host.h"
#include "platform/print/printer.h"
#include "platform/screen/graphics.h"

namespace {

enum PrinterLanguage { LANGUAGE_NONE, LANGUAGE_PCL, LANGUAGE_IBM };

struct ScreenPrintService {
    bool loaded = false;
    bool configured = false;
    PrinterLanguage language = LANGUAGE_NONE;
    bool darkIsInk = true;
    std::string title = "FLETCHWISE PLUS screen";
};
ScreenPrintService service;

PrinterLanguage languageOfType(const char* type) {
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

std::string pclImage(const std::vector<bool>& ink) {
    std::string out =
        "\x1b"
        "E"
        "\x1b*t100R"
        "\x1b*r1A";
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        out += "\x1b*b80W";
        for (int byte = 0; byte < SCREEN_WIDTH / 8; ++byte) {
            unsigned char bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (ink[static_cast<size_t>(y) * SCREEN_WIDTH + byte * 8 + bit]) bits |= 0x80 >> bit;
            out += static_cast<char>(bits);
        }
    }
    out += "\x1b*rB\x0c";
    return out;
}

std::string ibmImage(const std::vector<bool>& ink) {
    std::string out =
        "\x1b"
        "3";
    out += static_cast<char>(24);
    for (int band = 0; band < SCREEN_HEIGHT / 8; ++band) {
        out += "\x1bL";
        out += static_cast<char>(0x80);
        out += static_cast<char>(0x02);
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            unsigned char bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (ink[static_cast<size_t>(band * 8 + bit) * SCREEN_WIDTH + x]) bits |= 0x80 >> bit;
            out += static_cast<char>(bits);
        }
        out += "\r\n";
    }
    out +=
        "\x1b"
        "2"
        "\x0c";
    return out;
}

}  // namespace

void loadScreenPrintService() {
    service.loaded = true;
}

bool configureScreenPrintService(const char* type, bool darkIsInk) {
    PrinterLanguage language = languageOfType(type);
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
        bytes = service.language == LANGUAGE_PCL ? pclImage(ink) : ibmImage(ink);
    } else if (!encodeGreyPng(greyPicture(service.darkIsInk).data(), SCREEN_WIDTH, SCREEN_HEIGHT, bytes)) {
        return false;
    }
    PrinterStream* printer = openPrinterStream(0);
    if (printer == nullptr) return false;
    if (picture) describePrinterJob(printer, service.title, PRINTER_PICTURE);
    bool sent = writePrinterStream(printer, bytes.data(), bytes.size());
    return closePrinterStream(printer) && sent;
}
