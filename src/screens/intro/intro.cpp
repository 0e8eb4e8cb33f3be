// The intro: every *.FLI of the current directory, once each, in mode 0x13.
#include "screens/intro/intro.h"

#include <string>

#include "fli/fli_player.h"
#include "platform/dos/dos.h"
#include "platform/input/keyboard.h"
#include "platform/screen/console.h"
#include "platform/screen/video.h"
#include "state/program_flags.h"

void playIntro() {
    std::string name;
    if (!dosFindFirst("*.FLI", name)) return;
    programFlags.introPlayed = 1;
    int savedMode = getVideoMode();
    setVideoMode(VIDEO_MODE_MCGA);
    // A display that cannot switch plays nothing, and nothing is set back.
    if (getVideoMode() != VIDEO_MODE_MCGA) return;
    for (;;) {
        if (biosKeyWaiting()) {
            biosReadKey();  // the key only stops the intro
            break;
        }
        int result = playFliOnce(name.c_str());
        if (result < 0) consoleWriteLine(fliErrorText(result));
        if (!dosFindNext(name)) break;
    }
    setVideoMode(savedMode);
}
