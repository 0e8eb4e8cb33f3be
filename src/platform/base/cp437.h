// Code page 437, the program's character set: its letters above 0x7F
// against Unicode, for typed letters and for text shown by the host (the
// window's title, a print job's name).
#pragma once

#include <cstdint>
#include <string>

// The code page 437 byte (0x80..0xFF) of a Unicode character above ASCII,
// the character itself below 0x80, or -1 when the code page has none.
int cp437FromUnicode(uint32_t codePoint);
// The Unicode character of a code page 437 byte (ASCII as it is).
uint32_t unicodeOfCp437(unsigned char byte);
// Text in code page 437 as UTF-8.
std::string utf8FromCp437(const std::string& text);
// The first character of UTF-8 text at text[at]: its code point, with at
// moved past it; a byte that starts no well-formed character is taken alone
// as U+FFFD. False at the end.
bool nextUtf8(const std::string& text, size_t& at, uint32_t& codePoint);
