// Screenshots of the mode in force, as PNG (8-bit RGB).
#pragma once

// 640x480 for graphics, 320x200 in mode 0x13. False when the file cannot
// be written.
bool writeScreenshot(const char* path);
