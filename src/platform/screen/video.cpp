/*
 * Works out the video mode from which screen is active instead of storing it, and presents after
 * each switch.
 */
#include "platform/screen/video.h"

#include "platform/host/host.h"
#include "platform/screen/graphics.h"
#include "platform/screen/mcga.h"
#include "platform/screen/shown.h"

int getVideoMode() {
    if (mcgaActive()) return VIDEO_MODE_MCGA;
    return graphicsOpen() ? VIDEO_MODE_VGA_HI : VIDEO_MODE_TEXT;
}

void setVideoMode(int mode) {
    if (mode == VIDEO_MODE_MCGA) {
        if (!openDisplay()) return;  // the mode stays as it was
        startMcga();
        presentScreen();
        return;
    }
    // Any other value just leaves 0x13, and does nothing outside it.
    if (mcgaActive()) {
        stopMcga();
        presentScreen();
    }
}

void presentMcga() {
    presentScreen();
}
