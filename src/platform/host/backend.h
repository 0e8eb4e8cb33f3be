// What a backend gives the host: one record of functions a backend,
// and the list the program was linked with. Private to host/ and its
// backends: everything else goes through host.h.
#pragma once

#include "platform/host/host_types.h"

// A folder that others change too (the web page's tabs share theirs): the
// backend brings it up to date before the program opens a file, and holds
// it for the program through each change, keeping what changed at its end.
// endChange is false when what changed could not be kept: the folder is then
// back as it was kept before.
struct SharedFolder {
    void (*refresh)();
    void (*beginChange)();
    bool (*endChange)();
};

struct HostBackend {
    const char* name;  // as FLETCHWISE_VIDEO names it
    bool realInput;    // false: the key script is the only source (headless)
    bool realClock;    // false: the program clock is virtual
    bool (*open)();    // false when no display can be had
    void (*close)();
    // The screen of the mode in force as shown: 0xRRGGBB a pixel, 640x480 or
    // 320x200. Null where nothing shows it (headless), so it is not made.
    void (*present)(const uint32_t* pixels, int width, int height);
    // Waits up to waitMs for input (0 polls, yet still yields where the host
    // needs it); true with one event. WAIT_FOR_INPUT: a key read.
    bool (*poll)(InputEvent* event, int waitMs);
    void (*beep)();
    void (*filesChanged)();  // a file was closed after writing, renamed or removed
    void (*setTitle)(const char* title);
    void (*shutdown)();
    const PrintDialog* printDialog;    // null: LPT1..LPT4 are the printer ports
    const SharedFolder* sharedFolder;  // null: the program's files are its own
    // The program waits for a field's characters (true: console input) or
    // for keys; null where it makes no difference.
    void (*textEntry)(bool reading);
    // Answers the window system while the program is busy, keeping the input
    // for the next poll; null where nothing waits for answers.
    void (*keepAnswering)();
    // The keys the screen shows, as the program waits for a key; null where
    // the host shows no keys of its own.
    void (*showKeys)(const ShownKey* keys, int count);
};

extern const HostBackend SDL_BACKEND;
extern const HostBackend HEADLESS_BACKEND;
extern const HostBackend WEB_BACKEND;

// The backends linked in, the default first: one small list a build
// (the desktop program's, the web page's, the in-process tests').
extern const HostBackend* const HOST_BACKENDS[];
extern const int HOST_BACKEND_COUNT;
