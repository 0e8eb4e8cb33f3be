// The sizes of the two screens the platform shows: the 640x480 graphics
// screen and the 320x200 screen of mode 0x13.
#pragma once

inline constexpr int SCREEN_WIDTH = 640;
inline constexpr int SCREEN_HEIGHT = 480;
inline constexpr int MCGA_WIDTH = 320;
inline constexpr int MCGA_HEIGHT = 200;
