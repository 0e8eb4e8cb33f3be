/*
 * Keeps the 320x200 screen as one palette index a pixel beside a table of 6-bit colour components,
 * and joins the two into 0xRRGGBB only when mcgaShownPixels is called. Console text goes into the
 * same pixel array through a cursor counted in 8x8 cells, so it replaces pixels drawn there and
 * its scrolling moves the whole picture. startMcga resets pixels, palette and cursor together;
 * stopMcga only drops the flag.
 */
#include "platform/screen/mcga.h"

#include <cstring>

#include "platform/screen/font_data.h"
#include "platform/screen/graphics.h"

namespace {

const int CONSOLE_COLUMNS = MCGA_WIDTH / 8;
const int CONSOLE_ROWS = MCGA_HEIGHT / 8;
const uint8_t CONSOLE_COLOUR = 15;

uint8_t screen[MCGA_WIDTH * MCGA_HEIGHT];
uint8_t palette[256 * 3];
bool mcgaOn = false;
int consoleRow = 0;
int consoleColumn = 0;

void defaultPalette() {
    std::memset(palette, 0, sizeof palette);
    for (int i = 0; i < 16; ++i) {
        uint32_t rgb = vgaRgb(i);
        // Dropping two bits fits a component into 0..63: 170 becomes 42, which mcgaShownPixels
        // widens to 170 again.
        palette[i * 3] = static_cast<uint8_t>(((rgb >> 16) & 0xFF) >> 2);
        palette[i * 3 + 1] = static_cast<uint8_t>(((rgb >> 8) & 0xFF) >> 2);
        palette[i * 3 + 2] = static_cast<uint8_t>((rgb & 0xFF) >> 2);
    }
}

void consoleNewLine() {
    consoleColumn = 0;
    if (++consoleRow < CONSOLE_ROWS) return;
    consoleRow = CONSOLE_ROWS - 1;
    // Source and destination overlap, so this must be memmove: 192 pixel rows move up by 8.
    std::memmove(screen, screen + MCGA_WIDTH * 8, MCGA_WIDTH * (MCGA_HEIGHT - 8));
    std::memset(screen + MCGA_WIDTH * (MCGA_HEIGHT - 8), 0, MCGA_WIDTH * 8);
}

// Teletype output as the BIOS does it: the whole cell is written.
void consolePut(unsigned char c) {
    // The wrap waits for the next character, so a line of exactly 40 followed by a line feed
    // advances one row, not two.
    if (consoleColumn >= CONSOLE_COLUMNS) consoleNewLine();
    const uint8_t* rows = FONT_8X8[c];
    for (int row = 0; row < 8; ++row) {
        uint8_t* out = screen + (consoleRow * 8 + row) * MCGA_WIDTH + consoleColumn * 8;
        for (int col = 0; col < 8; ++col) out[col] = (rows[row] & (0x80 >> col)) ? CONSOLE_COLOUR : 0;
    }
    ++consoleColumn;
}

}  // namespace

void startMcga() {
    mcgaOn = true;
    std::memset(screen, 0, sizeof screen);
    defaultPalette();
    consoleRow = consoleColumn = 0;
}

void stopMcga() {
    mcgaOn = false;
}

bool mcgaActive() {
    return mcgaOn;
}

uint8_t* mcgaPixels() {
    return screen;
}

void setMcgaPalette(int index, uint8_t red, uint8_t green, uint8_t blue) {
    if (index < 0 || index > 255) return;
    palette[index * 3] = red & 63;
    palette[index * 3 + 1] = green & 63;
    palette[index * 3 + 2] = blue & 63;
}

void getMcgaPalette(int index, uint8_t* red, uint8_t* green, uint8_t* blue) {
    bool valid = index >= 0 && index <= 255;
    if (red) *red = valid ? palette[index * 3] : 0;
    if (green) *green = valid ? palette[index * 3 + 1] : 0;
    if (blue) *blue = valid ? palette[index * 3 + 2] : 0;
}

void mcgaConsoleText(const char* text) {
    for (const char* p = text; *p; ++p) {
        if (*p == '\n')
            consoleNewLine();
        else if (*p != '\r')
            consolePut(static_cast<unsigned char>(*p));
    }
}

void mcgaShownPixels(uint32_t* pixels) {
    // Copying the top two bits into the low end makes 63 show as 255 instead of 252.
    auto eight = [](uint8_t c) { return static_cast<uint32_t>(((c & 63) << 2) | ((c & 63) >> 4)); };
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = (eight(palette[i * 3]) << 16) | (eight(palette[i * 3 + 1]) << 8) | eight(palette[i * 3 + 2]);
    for (int i = 0; i < MCGA_WIDTH * MCGA_HEIGHT; ++i) pixels[i] = colours[screen[i]];
}
