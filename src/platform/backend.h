// Internal seams of the platform layer: which display backend is in use,
// the window of the sdl backend, and raw access to the screens for it and
// for screenshots. Only src/platform uses this header.
#pragma once

#include <cstdint>

// FLETCHWISE_VIDEO=headless (any case): memory only, no window. Read once,
// and again by readVideoSetting.
bool headlessVideo();
// Takes FLETCHWISE_VIDEO anew; opening the window does, so a process that
// changes it (a test) gets the display it asked for.
void readVideoSetting();

// Opens the window (once); true at once when headless. False when the
// display cannot be reached.
bool backendOpenWindow();
// Closes the window; a later backendOpenWindow opens a new one.
void backendCloseWindow();
// Shows the screen of the mode in force; nothing when headless.
void backendPresent();
// Takes real key events into the backend's queue; a closed window ends the
// program. Waits up to waitMs for an event first.
void backendPump(int waitMs);
// The oldest real key, (scan << 8) | ASCII; false when none is queued.
bool backendPeekKey(uint16_t* key);
bool backendTakeKey(uint16_t* key);
// A short beep through the sdl backend's audio, when it has any.
void backendBeep();
// Ends everything of SDL before exit.
void backendShutdown();

// The 640x480 framebuffer of colour numbers, row after row.
const uint8_t* graphicsFramebuffer();
// True while mode 0x13 is in force.
bool mcgaActive();
// The screen in force as it looks, 0xRRGGBB a pixel, row after row: the
// framebuffer in the colours its numbers show, or the 320x200 screen of mode
// 0x13. pixels must hold SCREEN_WIDTH * SCREEN_HEIGHT.
void shownScreen(uint32_t* pixels, int* width, int* height);
inline constexpr uint16_t keyOf(int scan, int ascii) { return static_cast<uint16_t>((scan << 8) | ascii); }
// The BIOS key of a character typed on a US keyboard: (scan << 8) | ASCII.
uint16_t keyCodeForCharacter(unsigned char c);
// Alt with a lower-case letter or a digit; 0 for any other character.
uint16_t altKeyCode(unsigned char c);
// Ctrl with a lower-case letter.
uint16_t controlKeyCode(unsigned char letter);
// ms since the real clock started.
uint32_t realMillis();
