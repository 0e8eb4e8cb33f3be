// The web page's display: the page's canvas alone.
#include "platform/host/backend.h"

const DisplayBackend* const DISPLAY_BACKENDS[] = {&WEB_BACKEND};
const int DISPLAY_BACKEND_COUNT = 1;
