// The desktop program's displays: the window by default, or headless.
#include "platform/host/backend.h"

const HostBackend* const HOST_BACKENDS[] = {&SDL_BACKEND, &HEADLESS_BACKEND};
const int HOST_BACKEND_COUNT = 2;
