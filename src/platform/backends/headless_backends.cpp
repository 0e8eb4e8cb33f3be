// In-process tests and tools that draw without a window: headless only.
#include "platform/display.h"

const DisplayBackend* const DISPLAY_BACKENDS[] = {&HEADLESS_BACKEND};
const int DISPLAY_BACKEND_COUNT = 1;
