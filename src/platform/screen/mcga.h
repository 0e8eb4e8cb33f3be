// The 320x200, 256-colour screen of mode 0x13: its pixels, its palette and
// the console text the BIOS teletype writes there (8x8 cells of colour 15).
#pragma once

#include <cstdint>

#include "platform/base/screen_size.h"  // MCGA_WIDTH, MCGA_HEIGHT

// Turns the screen on, cleared, with the default palette and the console
// cursor at the top left; or off, leaving the 640x480 framebuffer as it was.
void startMcga();
void stopMcga();
// True while the screen is on.
bool mcgaActive();
// The screen, one byte a pixel, row after row.
uint8_t* mcgaPixels();
// Palette entry 0..255, components 0..63.
void setMcgaPalette(int index, uint8_t red, uint8_t green, uint8_t blue);
void getMcgaPalette(int index, uint8_t* red, uint8_t* green, uint8_t* blue);
// Writes text there as the teletype does: a line feed starts the next row,
// a carriage return is dropped, the last row scrolls.
void mcgaConsoleText(const char* text);
// The screen in the colours it shows, 0xRRGGBB a pixel: a component c
// (0..63) shows as (c << 2) | (c >> 4). pixels holds MCGA_WIDTH * MCGA_HEIGHT.
void mcgaShownPixels(uint32_t* pixels);
