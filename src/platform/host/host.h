// The host: what the program runs in (a window, headless, the web page),
// which shows the screen and gives input, and keeps the program's files,
// storage and printing where it has its own. One backend is chosen at
// start-up (FLETCHWISE_VIDEO) among those the program was linked with;
// callers see only these functions, never which backend runs. The backends'
// side of it is backend.h, private to host/.
#pragma once

#include <cstdint>

#include "platform/host/host_types.h"

// Takes FLETCHWISE_VIDEO and chooses the backend of that name, else the
// default; opening the display does it again, so a process that changes the
// setting (a test) gets what it asked.
void chooseDisplay();
// False: the key script is the only input (headless).
bool displayHasRealInput();
// False: the program clock is virtual (headless).
bool displayHasRealClock();

// Opens the display once; false when there is none.
bool openDisplay();
// Closes it; a later openDisplay opens it again.
void closeDisplay();
// Shows width x height pixels, 0xRRGGBB each, row after row (640x480 or
// 320x200), where something shows them; nothing while the display is closed.
void showPixels(const uint32_t* pixels, int width, int height);
// True where showPixels shows anything, so a caller need not make them.
bool displayShowsPixels();
// Waits up to waitMs for input (0 polls, yet still yields where the host
// needs it); true with one event. WAIT_FOR_INPUT: a key read, which waits
// for input (the host may come back sooner without any).
bool pollDisplay(InputEvent* event, int waitMs);
// During long work (a large library read or rewritten, a lock or a print
// command waited for) the program reads no input: called now and then from
// such work, the host answers its window system meanwhile (the window
// manager's "are you there", an uncovered window drawn again) and keeps the
// input for the next read. Cheap when called often; nothing in a process
// the program forked.
void keepDisplayAnswering();
// The host's own sound or sign for the bell.
void beepDisplay();
// A file was closed after writing, renamed or removed.
void hostFilesChanged();
// Before the program opens a file or lists the folder: where others change
// the folder too (the web page's other tabs), the host brings it up to date.
void hostRefreshFiles();
// A change of files (read, change, write back) runs between these: where
// others change the folder too, the host holds it for the program meanwhile
// and keeps what changed at the end. Calls nest. The end is false when the
// host could not keep what changed (the browser's storage refused it): the
// folder is then as it was kept before, as after a write that failed.
void hostBeginFileChange();
bool hostEndFileChange();
// Holds the folder for one change while it lives, so every way out ends it.
// end() ends it sooner, to learn whether the change was kept; an inner
// change's end is true, its outer one's tells.
struct HostFileChange {
    HostFileChange() { hostBeginFileChange(); }
    ~HostFileChange() {
        if (!ended) hostEndFileChange();
    }
    bool end() {
        if (ended) return true;
        ended = true;
        return hostEndFileChange();
    }
    HostFileChange(const HostFileChange&) = delete;
    HostFileChange& operator=(const HostFileChange&) = delete;

private:
    bool ended = false;
};
// The program reads a field's characters (console input) now, or keys: the
// host may take pasted text only for a field.
void hostTextEntry(bool reading);
// Whether the host shows the screen's keys its own way (the web page's key
// strip); then the program hands them over with hostShowKeys each time it
// waits for a key.
bool hostShowsKeys();
void hostShowKeys(const ShownKey* keys, int count);
// The title the host shows for the program (the window's).
void setDisplayTitle(const char* title);
// The host's print dialog; null where LPT1..LPT4 are the printer ports.
const PrintDialog* hostPrintDialog();
// Ends the backend before the program ends.
void shutdownDisplay();

// ms since the real clock started.
uint32_t realMillis();
