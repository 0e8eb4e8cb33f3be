// The benchmarks built by emscripten for node: headless only, with no print
// queue.
#include "platform/display.h"
#include "platform/print_queue.h"

const DisplayBackend* const DISPLAY_BACKENDS[] = {&HEADLESS_BACKEND};
const int DISPLAY_BACKEND_COUNT = 1;
const PrintQueue* const SYSTEM_PRINT_QUEUE = nullptr;
