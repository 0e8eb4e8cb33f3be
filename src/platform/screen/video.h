// BIOS video modes: the graphics screen, the text mode, and mode 0x13 (the
// 320x200, 256-colour screen of mcga.h).
#pragma once

inline constexpr int VIDEO_MODE_TEXT = 0x03;
inline constexpr int VIDEO_MODE_VGA_HI = 0x12;  // the graphics screen
inline constexpr int VIDEO_MODE_MCGA = 0x13;    // 320x200, 256 colours

int getVideoMode();
// Switching to 0x13 opens the display where needed and clears that screen
// (it stays as it was when no display can be had); switching back leaves the
// 640x480 framebuffer as it was. Each switch is shown.
void setVideoMode(int mode);
// Shows the 320x200 screen.
void presentMcga();
