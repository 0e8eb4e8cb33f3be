/*
 * Sets the video variables before connecting the platform, and starts graphics only when none are
 * open yet.
 */
#include "headless_screen.h"

#include <cstdlib>

#include "platform/platform.h"
#include "platform/screen/graphics.h"
#include "ui/screen_kit.h"

bool openHeadlessScreen() {
    setenv("FLETCHWISE_VIDEO", "headless", 1);
    unsetenv("FLETCHWISE_ADAPTER");
    connectPlatform();
    if (graphicsOpen()) return true;
    return startGraphics() == GR_OK;
}
