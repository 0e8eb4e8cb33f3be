// Feeds arbitrary bytes to the FLI player exactly as a file read would, on the
// headless mode-0x13 screen (frame waits only move the virtual clock).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fli/fli_player.h"
#include "platform/screen/video.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("FLETCHWISE_VIDEO", "headless", 1);
    setVideoMode(VIDEO_MODE_MCGA);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int result = playFliBuffer(data, size);
    if (result != FLI_OK && result != FLI_BAD_TYPE && result != FLI_DAMAGED && result != FLI_TOO_SHORT)
        std::abort();  // playing bytes gives no other code
    return 0;
}
