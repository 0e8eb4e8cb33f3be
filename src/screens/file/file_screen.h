// The File screen.
#pragma once

void runFileScreen();
void drawLibraryList();
