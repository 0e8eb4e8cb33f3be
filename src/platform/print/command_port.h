// Command ports ("|COMMAND"): the printout goes to the standard input of
// /bin/sh -c COMMAND, run in a process group of its own; it must end with
// status 0 in time, or it is stopped with everything it started.
#pragma once

#include <sys/types.h>

#include <string>

// True when the command's first word names a program that can be run.
bool commandFound(const std::string& command);
// Starts the command, reading from the returned descriptor (non-blocking);
// -1 when it cannot be started.
int startCommand(const std::string& command, pid_t& child);
// Waits up to ms for the child; true with its status once it has ended.
bool waitCommand(pid_t child, int ms, int& status);
// Ends a command that is still running, with everything it started: asked
// first, then killed, whatever of its group is left; then reaps it.
void stopCommand(pid_t child);
