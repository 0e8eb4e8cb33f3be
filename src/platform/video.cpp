// Placeholder until the video layer lands.
#include "platform/video.h"
#include <cstdio>
// Static storage starts zeroed, so mcgaPixels hands out a real 64000-byte buffer that can be
// written to, though presentMcga shows none of it.
static uint8_t placeholderScreen[MCGA_WIDTH * MCGA_HEIGHT];
int getVideoMode() { return VIDEO_MODE_TEXT; }
void setVideoMode(int) {}
uint8_t* mcgaPixels() { return placeholderScreen; }
void setMcgaPalette(int, uint8_t, uint8_t, uint8_t) {}
void getMcgaPalette(int, uint8_t* r, uint8_t* g, uint8_t* b) { *r = *g = *b = 0; }
void presentMcga() {}
void consoleWriteLine(const char* text) { std::puts(text); }
