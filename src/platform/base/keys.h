// Key codes as the BIOS keyboard service gives them: (scan code << 8) | ASCII,
// with the US keyboard's scan codes. The one table of named keys serves the
// key scripts and every host backend.
#pragma once

#include <cstdint>

inline constexpr uint16_t keyOf(int scan, int ascii) {
    return static_cast<uint16_t>((scan << 8) | ascii);
}

inline constexpr uint16_t BIOS_ESC = keyOf(0x01, 27);
inline constexpr uint16_t BIOS_ENTER = keyOf(0x1C, 13);
inline constexpr uint16_t BIOS_TAB = keyOf(0x0F, 9);
// Shift+Tab has the Tab key's scan code and no character.
inline constexpr uint16_t BIOS_SHIFT_TAB = keyOf(0x0F, 0);
inline constexpr uint16_t BIOS_SPACE = keyOf(0x39, 32);
inline constexpr uint16_t BIOS_BACKSPACE = keyOf(0x0E, 8);
inline constexpr uint16_t BIOS_UP = keyOf(0x48, 0);
inline constexpr uint16_t BIOS_DOWN = keyOf(0x50, 0);
inline constexpr uint16_t BIOS_LEFT = keyOf(0x4B, 0);
inline constexpr uint16_t BIOS_RIGHT = keyOf(0x4D, 0);
inline constexpr uint16_t BIOS_PGUP = keyOf(0x49, 0);
inline constexpr uint16_t BIOS_PGDN = keyOf(0x51, 0);
inline constexpr uint16_t BIOS_HOME = keyOf(0x47, 0);
inline constexpr uint16_t BIOS_END = keyOf(0x4F, 0);
inline constexpr uint16_t BIOS_INS = keyOf(0x52, 0);
inline constexpr uint16_t BIOS_DEL = keyOf(0x53, 0);
// F1..F10 are scan codes 0x3B..0x44; F11 and F12 0x85 and 0x86.
inline constexpr uint16_t biosFunctionKey(int n) {
    return keyOf(n <= 10 ? 0x3A + n : 0x85 + (n - 11), 0);
}

struct NamedKey {
    const char* name;  // lower case, as key scripts write it between < >
    uint16_t key;
};
// esc, enter, kpenter, tab, shift-tab, space, bksp, the arrows, pgup, pgdn,
// home, end, ins, del, f1..f12 and lt (the < character).
extern const NamedKey NAMED_KEYS[];
extern const int NAMED_KEY_COUNT;

// The key of a lower-case name of NAMED_KEYS or "alt-X"; 0 for any other.
uint16_t namedKeyCode(const char* name);
// The key of a character typed on a US keyboard.
uint16_t keyCodeForCharacter(unsigned char c);
// Alt with a lower-case letter or a digit; 0 for any other character.
uint16_t altKeyCode(unsigned char c);
// Ctrl with a lower-case letter.
uint16_t controlKeyCode(unsigned char letter);
// The key that types a character of text (a window's text input, a paste):
// printable ASCII as the US keyboard gives it, a letter of code page 437
// above ASCII as its code there with no scan code; 0 for a control
// character or one the code page lacks.
uint16_t keyOfTypedCharacter(uint32_t codePoint);
