// BIOS video modes and the 320x200, 256-colour screen of mode 0x13.
#pragma once

#include <cstdint>

inline constexpr int VIDEO_MODE_TEXT = 0x03;
inline constexpr int VIDEO_MODE_VGA_HI = 0x12;  // the graphics screen
inline constexpr int VIDEO_MODE_MCGA = 0x13;    // 320x200, 256 colours
inline constexpr int MCGA_WIDTH = 320;
inline constexpr int MCGA_HEIGHT = 200;

int getVideoMode();
// Switching to 0x13 clears that screen; switching back leaves the
// 640x480 framebuffer as it was.
void setVideoMode(int mode);
// The 320x200 screen, one byte a pixel, row after row.
uint8_t* mcgaPixels();
// Palette entry 0..255, components 0..63.
void setMcgaPalette(int index, uint8_t red, uint8_t green, uint8_t blue);
void getMcgaPalette(int index, uint8_t* red, uint8_t* green, uint8_t* blue);
// Shows the 320x200 screen (the sdl backend presents it).
void presentMcga();
// The title the display shows for the program: the window's title where
// there is a window.
void setScreenTitle(const char* title);
// Writes a line to standard output and shows it as console text (console.h);
// in mode 0x13 in 8x8 cells of colour 15 on the 320x200 screen.
void consoleWriteLine(const char* text);
// Draws text as console text on the 320x200 screen (console.h calls it).
void mcgaConsoleText(const char* text);
// The screen in force as a PNG file in the colours it shows: 640x480, or
// 320x200 in mode 0x13. False when the file cannot be written.
bool writeScreenshot(const char* path);
