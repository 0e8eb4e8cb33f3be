// BGI-style graphics on a 640x480 framebuffer of colour numbers (0..15).
//
// Contract:
// - Coordinates are integers, (0, 0) top left, y down. Drawing coordinates are
//   relative to the viewport's corner; with clipping on nothing is drawn
//   outside the viewport.
// - line, lineto and rectangle draw their end points; bar fills its corners
//   and draws no outline.
// - The framebuffer holds colour numbers. setbkcolor and setpalette change the
//   colour a number shows, for pixels already drawn as well.
// - Font 0 is the 8x8 bitmap font (only lit pixels are drawn); font 4 is the
//   stroked gothic font loaded from a Hershey file.
// - Errors are kept for graphresult, which clears them when read.
#pragma once

#include <cstdint>

#include "platform/base/screen_size.h"  // SCREEN_WIDTH, SCREEN_HEIGHT

// Drivers and modes as initgraph reports them.
inline constexpr int GR_DETECT = 0;
inline constexpr int GR_CGA = 1;
inline constexpr int GR_CGA_HI = 4;  // 640x200
inline constexpr int GR_EGA = 3;
inline constexpr int GR_EGA_HI = 1;  // 640x350
inline constexpr int GR_HERC = 7;
inline constexpr int GR_HERC_MONO = 0;  // 720x348
inline constexpr int GR_VGA = 9;
inline constexpr int GR_VGA_HI = 2;  // 640x480, 16 colours

// graphresult codes.
inline constexpr int GR_OK = 0;
inline constexpr int GR_NO_INIT = -1;         // graphics not started
inline constexpr int GR_NOT_DETECTED = -2;    // no graphics hardware found
inline constexpr int GR_FONT_NOT_FOUND = -8;  // font file missing
inline constexpr int GR_INVALID_FONT = -13;   // font file unreadable
inline constexpr int GR_INVALID_FONT_NUM = -14;
inline constexpr int GR_ERROR = -11;

// Text justification.
inline constexpr int LEFT_TEXT = 0;
inline constexpr int CENTER_TEXT = 1;
inline constexpr int RIGHT_TEXT = 2;
inline constexpr int BOTTOM_TEXT = 0;
inline constexpr int TOP_TEXT = 2;

inline constexpr int DEFAULT_FONT = 0;
inline constexpr int GOTHIC_FONT = 4;
inline constexpr int HORIZ_DIR = 0;
inline constexpr int SOLID_FILL = 1;
inline constexpr int SOLID_LINE = 0;

struct ViewPort {
    int left;
    int top;
    int right;
    int bottom;
    int clip;
    bool operator==(const ViewPort&) const = default;
};

// Where graphics are shown, set once at start-up: initgraph opens it (no
// output, or one that cannot open, is no graphics hardware), is told when
// the screen has been cleared, and closegraph closes it.
struct GraphicsOutput {
    bool (*open)();
    void (*cleared)();
    void (*close)();
};
void setGraphicsOutput(const GraphicsOutput& output);

// Opens graphics. With *driver GR_DETECT it reports the adapter chosen by
// FLETCHWISE_ADAPTER. Failures (no display) go to graphresult.
void initgraph(int* driver, int* mode, const char* path);
int graphresult();
const char* grapherrormsg(int code);
const char* getdrivername();
int getmaxx();
int getmaxy();
void closegraph();
// Fills the whole screen with colour 0 and resets the viewport origin's pen.
void cleardevice();
void setviewport(int left, int top, int right, int bottom, int clip);
void getviewsettings(ViewPort* view);
void setcolor(int colour);
int getcolor();
void setbkcolor(int colour);
void setpalette(int entry, int colour);
void setfillstyle(int pattern, int colour);
void bar(int left, int top, int right, int bottom);
void setlinestyle(int style, unsigned pattern, int thickness);
void line(int x1, int y1, int x2, int y2);
void moveto(int x, int y);
void lineto(int x, int y);
void rectangle(int left, int top, int right, int bottom);
void putpixel(int x, int y, int colour);
int getpixel(int x, int y);
struct TextSettings {
    int font;
    int direction;
    int size;
    int horizontal;  // LEFT_TEXT, CENTER_TEXT or RIGHT_TEXT
    int vertical;    // BOTTOM_TEXT, CENTER_TEXT or TOP_TEXT
};
void settextjustify(int horizontal, int vertical);
void gettextsettings(TextSettings* settings);
void settextstyle(int font, int direction, int size);
void outtextxy(int x, int y, const char* text);
int textheight(const char* text);
int textwidth(const char* text);

// --- Inspection, for the screen print, screenshots and tests ---

// Colour number at a screen point (not viewport-relative); 0 outside.
int screenPixel(int x, int y);
// Row y of the screen, SCREEN_WIDTH colour numbers, for reading; null
// outside the screen.
const uint8_t* screenRow(int y);
// The colour (0..15 of the standard VGA set) that a colour number shows now.
int displayedColour(int colourNumber);
// 0xRRGGBB of a standard VGA colour 0..15.
uint32_t vgaRgb(int vgaColour);
// Rows of the 8x8 bitmap font for a character, bit 7 the leftmost pixel.
const uint8_t* bitmapGlyph(unsigned char c);
// True once initgraph has succeeded and closegraph not been called.
bool graphicsOpen();
// The 640x480 framebuffer of colour numbers, row after row.
const uint8_t* graphicsFramebuffer();
// The same to draw into, for the console messages.
uint8_t* writableGraphicsFramebuffer();

// --- Kept pictures, for a screen that draws the same parts every time ---

// Every setting drawing takes and leaves: the viewport, the pen, the
// colours, fill, line and text style, and the palette.
struct DrawingSettings {
    ViewPort view;
    int penX, penY;
    int colour;
    int fillPattern, fillColour;
    int lineStyle, lineThickness;
    int horizontal, vertical;
    int font, direction, size;
    uint8_t palette[16];
    bool operator==(const DrawingSettings&) const = default;
};
DrawingSettings drawingSettings();
// Puts settings as drawingSettings gave them back in force.
void setDrawingSettings(const DrawingSettings& settings);
// The screen's SCREEN_WIDTH * SCREEN_HEIGHT colour numbers, row after row,
// copied out; and copied over the screen (any byte values: a screen put
// there to see what a drawing writes may hold numbers no colour has).
void copyScreenOut(uint8_t* pixels);
void copyScreenIn(const uint8_t* pixels);
// A box of the screen, corners included.
struct ScreenBox {
    int left, top, right, bottom;
};
// The box round every pixel written since the last call, whatever wrote it
// (drawing, clearing, copies, the console), and a fresh start; left above
// right when none was. For the one screen that is drawn from a kept
// picture, to put back only what was drawn over it.
ScreenBox takeWrittenBox();
// Of such a copy, the pixels inside a box (screen coordinates, clipped to
// the screen) over the screen; or those of them that are not `skip`.
void copyScreenBoxIn(const uint8_t* pixels, int left, int top, int right, int bottom);
void overlayScreenBox(const uint8_t* pixels, int left, int top, int right, int bottom, uint8_t skip);
