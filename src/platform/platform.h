// Start and end of the platform layer.
#pragma once

// Chooses the display, reads FLETCHWISE_ADAPTER and the key script. A bad
// value ends the program with a message on standard error and exit status 2,
// before anything is drawn.
void startPlatform();
// Masks every floating-point exception for the rest of the run.
void maskFloatingPointExceptions();
// The program's ending, carried up to main() as an exception so that every
// frame on the way unwinds.
struct ProgramEnd {
    int status;  // the exit status: 1, or 2 for an ended key script or a bad setting
};
// Ends the program with the status (throws ProgramEnd).
[[noreturn]] void endProgram(int status);
// main()'s side of the ending: closes graphics and the display, flushes the
// output and gives the status back.
int finishProgram(int status);
// Writes BEL to standard output (the sdl backend may also beep).
void ringBell();
