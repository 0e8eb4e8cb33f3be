// The program's small settings files in the current directory, each a few
// lines of text the user may also edit by hand: their names, and reading
// and writing them. Each file's own reader and writer is beside this one
// (port_config.h, graphics_config.h, bow_config.h).
#pragma once

#include <string>

inline constexpr char PORT_CONFIG_FILE[] = "port.cfg";     // the text printout's port
inline constexpr char GRAPHICS_CONFIG_FILE[] = "fws.cfg";  // the screen-printing driver line
inline constexpr char BOW_CONFIG_FILE[] = "bow.cfg";       // the bow card's bow

// The first line (at most size - 1 characters) of a settings file; empty
// when the file has none. False, buffer untouched, when the file cannot be
// opened.
bool readSettingsLine(const char* name, char* buffer, int size);
// Replaces a settings file safely (a new file renamed over the old);
// "\n*** Cannot create <name>" on the console when it fails.
void writeSettingsFile(const char* name, const std::string& contents, bool textMode);
