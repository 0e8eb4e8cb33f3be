// The web page's display: the page's canvas alone. It prints through the
// browser's print dialog (the backend's), so it has no print queue.
#include "platform/display.h"
#include "platform/print_queue.h"

const DisplayBackend* const DISPLAY_BACKENDS[] = {&WEB_BACKEND};
const int DISPLAY_BACKEND_COUNT = 1;
const PrintQueue* const SYSTEM_PRINT_QUEUE = nullptr;
