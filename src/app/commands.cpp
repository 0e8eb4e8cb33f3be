// Placeholder until start-up and the command loop land.
#include "app/commands.h"
#include <cstdlib>
void runProgram() { std::exit(1); }
void initGraphics() {}
void runCommandLoop() {}
void confirmQuit() {}
