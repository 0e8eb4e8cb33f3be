// Start-up and the command loop.
#pragma once

#include <cstdint>

// Start-up: the program entry's whole work; never returns.
[[noreturn]] void runProgram();
void initGraphics();
// Hands the command table to the main screen, whose menu bar shows it
// (start-up does; an in-process drawing of the main screen may).
void useMainCommands();
// Returns only when a graphic printout hands over to start-up.
void runCommandLoop();
