// The web page's display: the page's canvas alone.
#include "platform/host/backend.h"

const HostBackend* const HOST_BACKENDS[] = {&WEB_BACKEND};
const int HOST_BACKEND_COUNT = 1;
