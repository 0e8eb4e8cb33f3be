// Console messages: what the program writes to standard output also shows
// on the screen in force, where the console would have drawn it over the
// picture.
//
// On the graphics screen: 8x16 character cells of the console font, the
// glyph in colour 7 and the rest of the cell in colour 0, at the console
// cursor. The cursor starts at the top left when graphics open; a line feed
// moves it to the start of the next row (16 pixels down), a carriage return
// to the left edge, a backspace one cell back; after column 80 it wraps, and
// below row 30 the whole screen scrolls up a row. The text stays until the
// program draws over it. In mode 0x13: 8x8 cells of colour 15 (mcga.h).
// With no screen open, standard output only.
#pragma once

#include <cstdint>

inline constexpr int CONSOLE_CELL_WIDTH = 8;
inline constexpr int CONSOLE_CELL_HEIGHT = 16;
inline constexpr int CONSOLE_FOREGROUND = 7;
inline constexpr int CONSOLE_BACKGROUND = 0;

// Writes text to standard output as it is (never as a format) and shows it.
void consoleWrite(const char* text);
// The same with a line feed after it.
void consoleWriteLine(const char* text);
// text on a line of its own at the start of that row of the graphics
// screen (the BIOS's cursor moved there for it), after a line end on
// standard output and followed by one; the cursor then goes back where it
// was, so later messages land where they would have.
void consoleWriteLineAt(int row, const char* text);
// Back to the top left, as setting a video mode does.
void homeConsoleCursor();
// Rows of the console font for a character, bit 7 the leftmost pixel.
const uint8_t* consoleGlyph(unsigned char c);
