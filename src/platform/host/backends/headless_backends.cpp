// In-process tests, tools and benchmarks that draw without a window.
#include "platform/host/backend.h"

const HostBackend* const HOST_BACKENDS[] = {&HEADLESS_BACKEND};
const int HOST_BACKEND_COUNT = 1;
