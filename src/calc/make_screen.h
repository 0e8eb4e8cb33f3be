// The Make screen.
#pragma once

void runMakeScreen();
void drawMakeMenu();
void moveMakeHighlight(bool forward);
