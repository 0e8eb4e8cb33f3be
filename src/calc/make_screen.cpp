// Placeholder until the Make screen lands.
#include "calc/make_screen.h"
void runMakeScreen() {}
void drawMakeMenu() {}
void moveMakeHighlight(bool) {}
