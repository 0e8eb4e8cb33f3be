// The program's one way out: every ending is carried up to main() as an
// exception, so each frame on the way unwinds (files close, handles free).
#pragma once

struct ProgramEnd {
    int status;  // the exit status: 1, or 2 for an ended key script or a bad setting
};

// Ends the program with the status (throws ProgramEnd).
[[noreturn]] void endProgram(int status);
