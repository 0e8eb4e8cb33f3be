// In-process tests and tools that draw without a window: headless only,
// printing through CUPS as the program does.
#include "platform/display.h"
#include "platform/print_queue.h"

const DisplayBackend* const DISPLAY_BACKENDS[] = {&HEADLESS_BACKEND};
const int DISPLAY_BACKEND_COUNT = 1;
const PrintQueue* const SYSTEM_PRINT_QUEUE = &CUPS_PRINT_QUEUE;
