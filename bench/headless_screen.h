// The headless screen the in-process benchmarks draw on, opened once.
#pragma once

#include <cstdlib>

#include "platform/graphics.h"
#include "state/state.h"

// Starts graphics with the headless video setting and copies the driver, mode and screen limits
// into the shared state.
inline void openHeadless() {
    static bool open = false;
    if (open) return;
    setenv("FLETCHWISE_VIDEO", "headless", 1);
    int driver = GR_DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    detectedDriver = static_cast<int16_t>(driver);
    detectedMode = static_cast<int16_t>(mode);
    screenMaxX = static_cast<int16_t>(getmaxx());
    screenMaxY = static_cast<int16_t>(getmaxy());
    // Set only on success, so a failed start is tried again by the next call.
    open = graphresult() == GR_OK;
}
