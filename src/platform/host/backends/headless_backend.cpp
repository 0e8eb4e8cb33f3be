// The headless backend: the screen stays in memory, the key script is the
// only input and the clock is virtual.
#include "platform/host/backend.h"

namespace {

bool headlessOpen() {
    return true;
}
void nothing() {}
bool headlessPoll(InputEvent*, int) {
    return false;
}
void headlessTitle(const char*) {}

}  // namespace

const HostBackend HEADLESS_BACKEND = {
    "headless", false,         false,   headlessOpen, nothing, nullptr, headlessPoll, nothing,
    nothing,    headlessTitle, nothing, nullptr,      nullptr, nullptr, nullptr,      nullptr,
};
