// The US keyboard's key codes.
#include "platform/base/keys.h"

#include <cstring>

#include "platform/base/cp437.h"

// Turns key names and characters into BIOS key codes. A name is looked up in this table first, and
// "alt-X" is worked out from its last character. A character gets its scan code from its place in
// four rows of the keyboard. The Alt and Ctrl codes of letters reuse that scan code and replace
// only the low byte.
const NamedKey NAMED_KEYS[] = {
    {"esc", BIOS_ESC},
    {"enter", BIOS_ENTER},
    {"kpenter", BIOS_ENTER},
    {"tab", BIOS_TAB},
    {"shift-tab", BIOS_SHIFT_TAB},
    {"space", BIOS_SPACE},
    {"bksp", BIOS_BACKSPACE},
    {"up", BIOS_UP},
    {"down", BIOS_DOWN},
    {"left", BIOS_LEFT},
    {"right", BIOS_RIGHT},
    {"pgup", BIOS_PGUP},
    {"pgdn", BIOS_PGDN},
    {"home", BIOS_HOME},
    {"end", BIOS_END},
    {"ins", BIOS_INS},
    {"del", BIOS_DEL},
    {"f1", biosFunctionKey(1)},
    {"f2", biosFunctionKey(2)},
    {"f3", biosFunctionKey(3)},
    {"f4", biosFunctionKey(4)},
    {"f5", biosFunctionKey(5)},
    {"f6", biosFunctionKey(6)},
    {"f7", biosFunctionKey(7)},
    {"f8", biosFunctionKey(8)},
    {"f9", biosFunctionKey(9)},
    {"f10", biosFunctionKey(10)},
    {"f11", biosFunctionKey(11)},
    {"f12", biosFunctionKey(12)},
    {"lt", keyOf(0x33, '<')},
};
const int NAMED_KEY_COUNT = static_cast<int>(sizeof NAMED_KEYS / sizeof NAMED_KEYS[0]);

namespace {

// Scan codes of the US keyboard for the printable characters 32..126.
const char SCAN_ROWS[][2][14] = {
    // unshifted, shifted; index in the row + first scan code below
    {"1234567890-=", "!@#$%^&*()_+"},
    {"qwertyuiop[]", "QWERTYUIOP{}"},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {"zxcvbnm,./", "ZXCVBNM<>?"},
};
// Keys in a row have consecutive scan codes: 'e' is at index 2 of the second row, so 0x10 + 2 =
// 0x12.
const int SCAN_ROW_FIRST[] = {0x02, 0x10, 0x1E, 0x2C};

}  // namespace

uint16_t namedKeyCode(const char* name) {
    for (const NamedKey& k : NAMED_KEYS)
        if (std::strcmp(name, k.name) == 0) return k.key;
    if (std::strlen(name) == 5 && std::strncmp(name, "alt-", 4) == 0)
        return altKeyCode(static_cast<unsigned char>(name[4]));
    return 0;
}

uint16_t keyCodeForCharacter(unsigned char c) {
    if (c == ' ') return BIOS_SPACE;
    // strchr also matches the terminating zero, so c is tested too; 0 falls through to keyOf(0,
    // 0).
    for (int row = 0; row < 4; ++row)
        for (int shifted = 0; shifted < 2; ++shifted)
            if (const char* at = std::strchr(SCAN_ROWS[row][shifted], c); at && c)
                return keyOf(SCAN_ROW_FIRST[row] + static_cast<int>(at - SCAN_ROWS[row][shifted]), c);
    if (c == '\\' || c == '|') return keyOf(0x2B, c);
    if (c == '`' || c == '~') return keyOf(0x29, c);
    return keyOf(0, c);
}

uint16_t altKeyCode(unsigned char c) {
    // The shift drops the character and keeps the scan code: 'a' gives 0x1E00.
    if (c >= 'a' && c <= 'z') return keyOf(keyCodeForCharacter(c) >> 8, 0);
    if (c >= '1' && c <= '9') return keyOf(0x78 + (c - '1'), 0);
    if (c == '0') return keyOf(0x81, 0);
    return 0;
}

uint16_t controlKeyCode(unsigned char letter) {
    // Letters count from 1, so 'c' gives 0x2E03.
    return keyOf(keyCodeForCharacter(letter) >> 8, letter - 'a' + 1);
}

uint16_t keyOfTypedCharacter(uint32_t codePoint) {
    if (codePoint >= 32 && codePoint < 127) return keyCodeForCharacter(static_cast<unsigned char>(codePoint));
    // -1 marks DEL and the control characters, which end as 0.
    int code = codePoint >= 0x80 ? cp437FromUnicode(codePoint) : -1;
    return code >= 0x80 ? keyOf(0, code) : 0;
}
