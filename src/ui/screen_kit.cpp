// Placeholder until the screen kit lands.
#include "ui/screen_kit.h"
#include <cstdlib>
uint16_t readKey() { return 27; }
void drawTextLine(TextCursor& c, const char*, ...) { c.y += 10; }
void setTextStyleChecked(int, int, int) {}
void fatalGraphicsError(int) { std::exit(1); }
void drawPanel(int, int, int, int, const PanelStyle&, const char*) {}
void drawResultBox() {}
void drawHotText(int, int, const char*, const char*, int) {}
void drawWindowFrame(const char*) {}
void drawFrameBorder() {}
void drawStatusBar(const char*) {}
void showDescriptionAndWait() {}
void setDrawingArea() {}
