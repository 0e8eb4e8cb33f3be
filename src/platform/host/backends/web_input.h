// The bits of what the page's nextInput gives the web backend: an event was
// taken, then a key's modifiers, or what kind of event it is. Defined here
// once; the web build writes the same values for the page's script
// (WEB_INPUT in page_input_bits.js), one line here a bit, as read by
// cmake/web_input.cmake.
#pragma once

inline constexpr int WEB_INPUT_TAKEN = 1;       // an event was taken
inline constexpr int WEB_INPUT_ALT = 2;         // a key with Alt
inline constexpr int WEB_INPUT_CTRL = 4;        // a key with Ctrl
inline constexpr int WEB_INPUT_CLICK = 8;       // a click at point[0], point[1]
inline constexpr int WEB_INPUT_WHEEL = 16;      // a turn of the wheel there, the key named ArrowUp or ArrowDown
inline constexpr int WEB_INPUT_CHARACTER = 32;  // a character by its Unicode code point in point[0]
inline constexpr int WEB_INPUT_PASTED = 64;     // a key of pasted text
