// port.cfg: the printer port the text printout prints on.
#pragma once

inline constexpr int PORT_COUNT = 4;
// The ports port.cfg may name, LPT1 first.
extern const char* const PORT_NAMES[PORT_COUNT];

// printerPortName from port.cfg: "LPT1".."LPT4" as stored, else "LPT1".
void loadPortName();
// Writes the four characters of name to port.cfg, no line end.
void savePortName(const char* name);
