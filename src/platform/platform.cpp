// Start and end of the platform: the rooms joined up, the settings checked,
// the key script read; the floating-point environment; the end and the bell.
#include "platform/platform.h"

#include <signal.h>
#include <strings.h>

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/program_end.h"
#include "platform/host/host.h"
#include "platform/input/keyboard.h"
#include "platform/screen/console.h"
#include "platform/screen/graphics.h"
#include "platform/screen/mcga.h"
#include "platform/screen/shown.h"

namespace {

bool oneOf(const char* value, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
        if (strcasecmp(value, a) == 0) return true;
    return false;
}

[[noreturn]] void refuse(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "fletchwise: %s\n", message.c_str());
    endProgram(2);
}

// Graphics are shown on the display: a cleared screen homes the console
// cursor and is shown at once; mode 0x13 keeps the display open.
void graphicsCleared() {
    homeConsoleCursor();
    presentScreen();
}
void graphicsClosed() {
    if (!mcgaActive()) closeDisplay();
}
const GraphicsOutput DISPLAY_OUTPUT = {openDisplay, graphicsCleared, graphicsClosed};

}  // namespace

void connectPlatform() {
    setGraphicsOutput(DISPLAY_OUTPUT);
}

void startPlatform() {
    // A write past the file-size limit (a quota, a container's limit) fails
    // with EFBIG rather than killing the program half way through it, so
    // the change is rolled back and the user told.
    ::signal(SIGXFSZ, SIG_IGN);
    chooseDisplay();
    connectPlatform();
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

int finishProgram(int status) {
    closegraph();
    std::fflush(stdout);
    std::fflush(stderr);
    shutdownDisplay();
    return status;
}

void ringBell() {
    std::fputc(7, stdout);
    std::fflush(stdout);
    beepDisplay();
}
