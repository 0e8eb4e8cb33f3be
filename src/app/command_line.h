// The command line: the tasks done without a display (usage, version, the
// library's export and import) and a shared set-up to start with.
#pragma once

// Does what the arguments ask. A task done without the display, or a bad
// command line, gives its exit status (0 done, 1 not all of it done, 2 a
// bad command line, said on standard error); -1 means the program is to
// run, with the set-up of a link given as the argument put in place.
int runCommandLine(int argc, const char* const* argv);

// The usage text --help prints.
extern const char* const USAGE_TEXT;
