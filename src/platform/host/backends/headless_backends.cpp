// In-process tests, tools and benchmarks that draw without a window.
#include "platform/host/backend.h"

const DisplayBackend* const DISPLAY_BACKENDS[] = {&HEADLESS_BACKEND};
const int DISPLAY_BACKEND_COUNT = 1;
