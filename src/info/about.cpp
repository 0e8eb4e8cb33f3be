// Placeholder until About lands.
#include "info/about.h"
void showAbout() {}
