// Start and end of the platform layer.
#pragma once

// Reads FLETCHWISE_VIDEO, FLETCHWISE_ADAPTER and the key script. A bad value
// ends the program with a message on standard error and exit status 2,
// before anything is drawn.
void startPlatform();
// Masks every floating-point exception for the rest of the run.
void maskFloatingPointExceptions();
// Ends the program: closes the window and exits with the status.
[[noreturn]] void exitProgram(int status);
// Writes BEL to standard output (the sdl backend may also beep).
void ringBell();
