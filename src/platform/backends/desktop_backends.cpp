// The desktop program's displays: the window by default, or headless; its
// print queue is CUPS.
#include "platform/display.h"
#include "platform/print_queue.h"

const DisplayBackend* const DISPLAY_BACKENDS[] = {&SDL_BACKEND, &HEADLESS_BACKEND};
const int DISPLAY_BACKEND_COUNT = 2;
const PrintQueue* const SYSTEM_PRINT_QUEUE = &CUPS_PRINT_QUEUE;
