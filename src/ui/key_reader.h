// The key reader: keys as the program tests them, from the keyboard or
// pressed by a click on a place of the click map (click_map.h).
#pragma once

#include <cstdint>

#include "platform/base/keys.h"

// The key code readKey gives for a BIOS key: its ASCII code, or 0x100 + its
// scan code for a key without one.
inline constexpr uint16_t programKey(uint16_t bios) {
    return (bios & 0xFF) != 0 ? static_cast<uint16_t>(bios & 0xFF) : static_cast<uint16_t>(0x100 + (bios >> 8));
}

// Key codes the program tests, from the one key table.
inline constexpr uint16_t KEY_BACKSPACE = programKey(BIOS_BACKSPACE);
inline constexpr uint16_t KEY_TAB = programKey(BIOS_TAB);
inline constexpr uint16_t KEY_SHIFT_TAB = programKey(BIOS_SHIFT_TAB);
inline constexpr uint16_t KEY_ENTER = programKey(BIOS_ENTER);
inline constexpr uint16_t KEY_ESC = programKey(BIOS_ESC);
inline constexpr uint16_t KEY_SPACE = programKey(BIOS_SPACE);
inline constexpr uint16_t KEY_F1 = programKey(biosFunctionKey(1));
inline constexpr uint16_t KEY_UP = programKey(BIOS_UP);
inline constexpr uint16_t KEY_PGUP = programKey(BIOS_PGUP);
inline constexpr uint16_t KEY_DOWN = programKey(BIOS_DOWN);
inline constexpr uint16_t KEY_LEFT = programKey(BIOS_LEFT);
inline constexpr uint16_t KEY_RIGHT = programKey(BIOS_RIGHT);
inline constexpr uint16_t KEY_PGDN = programKey(BIOS_PGDN);
inline constexpr uint16_t KEY_DEL = programKey(BIOS_DEL);
static_assert(KEY_ENTER == 13 && KEY_F1 == 0x13B && KEY_DOWN == 0x150, "key codes as readKey gives them");

// readKeyOrChoice: a click on a choice of the list asked for.
inline constexpr uint16_t KEY_CHOICE = 0x300;

// One key: its ASCII code, or 0x100 + scan code for a key without one. A
// click on a place of the click map (click_map.h) that presses a key gives
// that key; other clicks do nothing.
uint16_t readKey();
// readKey, and a click on a choice of list gives KEY_CHOICE with the choice
// in *choice.
uint16_t readKeyOrChoice(int list, int* choice);
// One console keystroke: its character, or 0 for a key without one, whose
// scan code is taken too so it cannot reach the next read. Clicks as readKey.
int readConsoleKeystroke();
// Reads keys until one of `keys` (ASCII characters; a letter stands for
// either case, "\x1b" for Esc) and gives it, a letter in upper case. Every
// key read is stored in *lastKey when it is given, as typed.
uint16_t readKeyAmong(const char* keys, int16_t* lastKey = nullptr);
// The key a label names: a key's name as key scripts write it, in any case
// ("ESC", "Enter", "PgDn", "PgUp", "Del", "F1", ...), that key; else its
// first character when that is a letter or digit; 0 for any other.
uint16_t keyOfLabel(const char* label, int length);
