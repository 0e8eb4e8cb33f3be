/*
 * Prepares the environment on each call, but runs initgraph only when no graphics are open yet.
 */
#include "headless.h"

#include <cstdlib>

#include "platform/graphics.h"

bool openHeadlessGraphics() {
    setenv("FLETCHWISE_VIDEO", "headless", 1);
    unsetenv("FLETCHWISE_ADAPTER");
    if (graphicsOpen()) return true;
    int driver = GR_DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    return graphresult() == GR_OK;
}
