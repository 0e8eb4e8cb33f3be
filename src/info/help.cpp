// Placeholder until Help lands.
#include "info/help.h"
void showHelp() {}
