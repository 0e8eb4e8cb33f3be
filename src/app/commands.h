// Start-up and the command loop.
#pragma once

#include <cstdint>

// Start-up: the program entry's whole work; never returns.
[[noreturn]] void runProgram();
void initGraphics();
// Returns only when a graphic printout hands over to start-up.
void runCommandLoop();
