// Placeholder until the File screen lands.
#include "library/file_screen.h"
void runFileScreen() {}
void drawLibraryList() {}
