// The screen as it is shown: the framebuffer in the colours its numbers
// show, or the 320x200 screen while mode 0x13 is on; handed to the display,
// written as a screenshot, and the title shown with it.
#pragma once

#include <cstdint>

// The screen in force as it looks, 0xRRGGBB a pixel, row after row, and its
// size. pixels must hold SCREEN_WIDTH * SCREEN_HEIGHT.
void shownScreen(uint32_t* pixels, int* width, int* height);
// Hands the screen in force to the display, where anything shows it.
void presentScreen();
// The screen in force as a PNG file (8-bit RGB) in the colours it shows.
// False when the file cannot be written.
bool writeScreenshot(const char* path);
// The title the display shows for the program: the window's, the page's.
void setScreenTitle(const char* title);
