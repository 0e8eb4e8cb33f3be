// The keyboard: the BIOS key service, console input and the program clock.
//
// Keys and left clicks come from FLETCHWISE_KEYS (a key script, where
// <click X Y> is a click) and, in the sdl backend, from the window after the
// script. In headless runs a read with no input left ends the program with
// exit status 2 ("key script ended"). A closed window ends it with status 1
// at the next read: nothing else looks at the window's events.
#pragma once

#include <cstdint>

#include "platform/host/host_types.h"

// A left click at a pixel of the 640x480 screen, or a turn of the mouse
// wheel there.
struct ScreenClick {
    int x, y;
    uint16_t wheel = 0;  // not 0: a turn of the wheel, as the key it stands for (BIOS_UP, BIOS_DOWN)
};

// Waits for one key: (scan code << 8) | ASCII code, as the BIOS returns it.
// Clicks that come first are dropped.
uint16_t biosReadKey();
// Waits for a key or a click (or a turn of the wheel), whichever comes
// first: true with the click, false with the key as biosReadKey gives it.
bool readKeyOrClick(uint16_t* key, ScreenClick* click);
// True when a key is waiting; the key stays. Clicks in front of it are
// dropped.
bool biosKeyWaiting();
// Console character read without echo: the ASCII code, or 0 and then the
// scan code on the next call for a key without one. Pasted text is typed
// here, and only here.
int consoleReadChar();
// Replaces the key source with a script in the FLETCHWISE_KEYS syntax (for
// tests and tools); the virtual clock starts again at 0. False, with a
// message in error, on a syntax error (the old script stays).
bool useKeyScript(const char* text, char* error, int errorSize);
// The key script file of FLETCHWISE_KEYS; false, with a message, when it
// cannot be read or has a syntax error. The virtual clock starts again at 0
// with each new script.
bool loadKeyScriptFile(const char* path, char* error, int errorSize);
// Whether the host shows the screen's keys its own way (the web page's key
// strip), so they are worth gathering before a key is read; then they are
// handed to it with showKeysToHost.
bool keysShownByHost();
void showKeysToHost(const ShownKey* keys, int count);
// Keys and directives of the script not yet taken.
int keyScriptTokensLeft();
// Milliseconds since start: virtual in headless runs, real in sdl runs.
uint32_t clockMillis();
// Waits that long (the animation player's frame delay); headless runs only
// advance the virtual clock.
void waitMillis(uint32_t ms);
