// The desktop program's displays: the window by default, or headless.
#include "platform/host/backend.h"

const DisplayBackend* const DISPLAY_BACKENDS[] = {&SDL_BACKEND, &HEADLESS_BACKEND};
const int DISPLAY_BACKEND_COUNT = 2;
