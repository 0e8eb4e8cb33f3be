/*
 * Turns the active screen into RGB pixels for both the display and PNG files. Both callers convert
 * into the one static buffer, so each call overwrites the previous picture and the two must not
 * run at once.
 */
#include "platform/screen/shown.h"

#include "platform/base/png.h"
#include "platform/host/host.h"
#include "platform/screen/graphics.h"
#include "platform/screen/mcga.h"

namespace {

uint32_t shown[SCREEN_WIDTH * SCREEN_HEIGHT];

}  // namespace

void shownScreen(uint32_t* pixels, int* width, int* height) {
    if (mcgaActive()) {
        mcgaShownPixels(pixels);
        *width = MCGA_WIDTH;
        *height = MCGA_HEIGHT;
        return;
    }
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = vgaRgb(displayedColour(i));
    const uint8_t* frame = graphicsFramebuffer();
    // The mask keeps the index inside the 16 colours, since copyScreenIn can put any byte value in
    // the framebuffer: 0x1F is looked up as 15.
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) pixels[i] = colours[frame[i] & 15];
    *width = SCREEN_WIDTH;
    *height = SCREEN_HEIGHT;
}

void presentScreen() {
    // Headless: nothing shows it, so it is not made.
    if (!displayShowsPixels()) return;
    int width, height;
    shownScreen(shown, &width, &height);
    showPixels(shown, width, height);
}

bool writeScreenshot(const char* path) {
    int width, height;
    shownScreen(shown, &width, &height);
    return writePngFile(path, shown, width, height);
}

void setScreenTitle(const char* title) {
    setDisplayTitle(title);
}
