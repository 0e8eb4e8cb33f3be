// port.cfg: the printer port the text printout prints on.
#pragma once

#include <string>

inline constexpr int PORT_COUNT = 4;
// The ports port.cfg may name, LPT1 first.
extern const char* const PORT_NAMES[PORT_COUNT];

// printerPortName from port.cfg: "LPT1".."LPT4" as stored (the four
// characters, no line end), else "LPT1".
void loadPortName();
// What the last loadPortName has to say of port.cfg ("" for a file read or
// missing), for the screen to show where it does not cover its own text.
std::string portConfigMessage();
// Writes the four characters of name to port.cfg, no line end, through the
// settings files' one writer; what it has to say goes to the console.
void savePortName(const char* name);
