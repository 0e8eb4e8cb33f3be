// What the command line's tasks say and end with: the exit status, errors
// on standard error, output on standard output.
#pragma once

#include <string>

inline constexpr int COMMAND_DONE = 0;      // the task took every record or row
inline constexpr int COMMAND_NOT_ALL = 1;   // one was left out, or a file could not be read or written
inline constexpr int COMMAND_BAD_LINE = 2;  // a bad command line or link

// "fletchwise: TEXT" on standard error, after what standard output holds.
void sayCommandError(const std::string& text);
// Says a bad command line and where the usage is; COMMAND_BAD_LINE.
int badCommandLine(const std::string& text);
// False, said on standard error, when standard output did not take it all.
bool writeOut(const std::string& text);
// A name as the messages quote it.
std::string quotedName(const char* name);
