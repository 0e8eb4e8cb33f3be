// Placeholder until the intro lands.
#include "intro/intro.h"
void playIntro() {}
