// The command interpreter.
#pragma once

// Runs one command line through the command interpreter. Only the
// screen-printing utility's lines are run; nothing reaches a shell.
// Returns 0 when run, else a non-zero code.
int dosRunCommand(const char* line);
