// What initgraph reported about the screen, kept by startGraphics.
#pragma once

#include <cstdint>

extern int16_t detectedDriver;  // driver number from initgraph
extern int16_t detectedMode;    // mode number from initgraph
extern int16_t screenMaxX;      // getmaxx once graphics have started (639)
extern int16_t screenMaxY;      // getmaxy once graphics have started (479)
