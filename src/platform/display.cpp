// The backend in force and the screen it is handed.
#include "platform/display.h"

#include <strings.h>

#include <chrono>
#include <cstdlib>

#include "platform/graphics.h"

namespace {

const auto CLOCK_START = std::chrono::steady_clock::now();

const DisplayBackend* chosen = nullptr;
bool displayOpen = false;
uint32_t shown[SCREEN_WIDTH * SCREEN_HEIGHT];

}  // namespace

void chooseDisplay() {
    const char* video = std::getenv("FLETCHWISE_VIDEO");
    chosen = DISPLAY_BACKENDS[0];
    // An unset or unknown name leaves the default from the line above in place.
    for (int i = 0; video && i < DISPLAY_BACKEND_COUNT; ++i)
        if (strcasecmp(video, DISPLAY_BACKENDS[i]->name) == 0) chosen = DISPLAY_BACKENDS[i];
}

const DisplayBackend& display() {
    if (!chosen) chooseDisplay();
    return *chosen;
}

bool openDisplay() {
    // While the display is open the environment is not read again, so close and present go to the
    // backend that was opened.
    if (displayOpen) return true;
    chooseDisplay();
    displayOpen = chosen->open();
    return displayOpen;
}

void closeDisplay() {
    if (!displayOpen || mcgaActive()) return;
    chosen->close();
    displayOpen = false;
}

void presentScreen() {
    // Checked before shownScreen, so a backend that shows nothing costs no picture.
    if (!displayOpen || !chosen->present) return;
    int width, height;
    shownScreen(shown, &width, &height);
    chosen->present(shown, width, height);
}

void shutdownDisplay() {
    // Runs even when the display is closed, as long as a backend was chosen.
    if (!chosen) return;
    chosen->shutdown();
    displayOpen = false;
}

uint32_t realMillis() {
    auto elapsed = std::chrono::steady_clock::now() - CLOCK_START;
    // The cast wraps to 0 after 2^32 ms, about 49.7 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}
