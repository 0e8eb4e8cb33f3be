// Placeholder until the main screen lands.
#include "ui/main_screen.h"
#include "app/state.h"
const MainField MAIN_FIELDS[6] = {};
float& mainFieldValue(int) { return arrowSetup.focPercent; }
void drawMainScreen() {}
void drawMenuBar(int, int) {}
void drawFieldLabel(int, bool) {}
