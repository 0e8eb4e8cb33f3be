// Start and end of the platform: the rooms below joined up at start-up,
// and the program's ending (base/program_end.h) finished for main().
#pragma once

// Shows graphics on the display (initgraph finds no hardware before).
void connectPlatform();
// Connects the platform, chooses the display, reads FLETCHWISE_ADAPTER and
// the key script. A bad value ends the program with a message on standard
// error and exit status 2, before anything is drawn.
void startPlatform();
// Masks every floating-point exception for the rest of the run.
void maskFloatingPointExceptions();
// main()'s side of the ending: closes graphics and the display, flushes the
// output and gives the status back.
int finishProgram(int status);
// Writes BEL to standard output (the sdl backend may also beep).
void ringBell();
