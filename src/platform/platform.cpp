// Start and end of the platform layer: settings check, key script, the
// floating-point environment, exit and the bell.
#include "platform/platform.h"

#include <cfenv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <strings.h>

#include "platform/backend.h"
#include "platform/keyboard.h"

namespace {

const auto CLOCK_START = std::chrono::steady_clock::now();

// FLETCHWISE_VIDEO as last read: -1 unread, else 1 for headless.
int headlessSetting = -1;

bool oneOf(const char* value, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
        if (strcasecmp(value, a) == 0) return true;
    return false;
}

[[noreturn]] void refuse(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "fletchwise: %s\n", message.c_str());
    std::exit(2);
}

}  // namespace

void readVideoSetting() {
    const char* video = std::getenv("FLETCHWISE_VIDEO");
    headlessSetting = video && strcasecmp(video, "headless") == 0 ? 1 : 0;
}

// Asked on every key poll, clock read and present, so not read each time.
bool headlessVideo() {
    if (headlessSetting < 0) readVideoSetting();
    return headlessSetting == 1;
}

uint32_t realMillis() {
    auto elapsed = std::chrono::steady_clock::now() - CLOCK_START;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void startPlatform() {
    const char* video = std::getenv("FLETCHWISE_VIDEO");
    if (video && *video && !oneOf(video, {"sdl", "headless"}))
        refuse(std::string("FLETCHWISE_VIDEO must be sdl or headless, not \"") + video + "\"");
    const char* adapter = std::getenv("FLETCHWISE_ADAPTER");
    if (adapter && *adapter && !oneOf(adapter, {"VGA", "EGA", "CGA", "HERC"}))
        refuse(std::string("FLETCHWISE_ADAPTER must be VGA, EGA, CGA or HERC, not \"") + adapter + "\"");
    const char* keys = std::getenv("FLETCHWISE_KEYS");
    if (keys && *keys) {
        char error[512];
        if (!loadKeyScriptFile(keys, error, sizeof error)) refuse(error);
    } else {
        useKeyScript("", nullptr, 0);
    }
}

void maskFloatingPointExceptions() {
    std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__GLIBC__)
    fedisableexcept(FE_ALL_EXCEPT);
#endif
}

void exitProgram(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    backendShutdown();
    std::exit(status);
}

void ringBell() {
    std::fputc(7, stdout);
    std::fflush(stdout);
    backendBeep();
}
