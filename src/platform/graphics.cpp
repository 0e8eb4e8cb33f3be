// Placeholder until the graphics layer lands.
#include "platform/graphics.h"
void initgraph(int*, int*, const char*) {}
int graphresult() { return 0; }
const char* grapherrormsg(int) { return ""; }
const char* getdrivername() { return ""; }
int getmaxx() { return 639; }
int getmaxy() { return 479; }
void closegraph() {}
void cleardevice() {}
void setviewport(int, int, int, int, int) {}
void getviewsettings(ViewPort* v) { *v = ViewPort{0, 0, 639, 479, 1}; }
void setcolor(int) {}
int getcolor() { return 0; }
void setbkcolor(int) {}
void setpalette(int, int) {}
void setfillstyle(int, int) {}
void bar(int, int, int, int) {}
void setlinestyle(int, unsigned, int) {}
void line(int, int, int, int) {}
void moveto(int, int) {}
void lineto(int, int) {}
void rectangle(int, int, int, int) {}
void putpixel(int, int, int) {}
int getpixel(int, int) { return 0; }
void settextjustify(int, int) {}
void settextstyle(int, int, int) {}
void outtextxy(int, int, const char*) {}
int textheight(const char*) { return 8; }
int textwidth(const char* t) { int n = 0; while (t[n]) ++n; return 8 * n; }
int screenPixel(int, int) { return 0; }
int displayedColour(int c) { return c; }
uint32_t vgaRgb(int) { return 0; }
const uint8_t* bitmapGlyph(unsigned char) { static const uint8_t g[8] = {}; return g; }
bool graphicsOpen() { return false; }
