// fws.cfg: the screen-printing driver line the graphic printout hands to
// start-up, one of the driver table's command lines.
#pragma once

#include <string>

struct PrinterDriver {
    char key;                 // 'A'..'P'
    const char* description;  // as shown in the driver panel
    const char* commandLine;  // as stored in fws.cfg
};
inline constexpr int PRINTER_DRIVER_COUNT = 16;
extern const PrinterDriver PRINTER_DRIVERS[PRINTER_DRIVER_COUNT];

// graphicsCommandLine from fws.cfg; true when it is one of the table's lines
// (graphicsCommandLine is left as it was otherwise).
bool loadGraphicsConfig();
// What the last loadGraphicsConfig has to say of fws.cfg ("" for a file read
// or missing), for the screen to show where it does not cover its own text.
std::string graphicsConfigMessage();
// Writes graphicsCommandLine to fws.cfg in binary, no line end, through the
// settings files' one writer; what it has to say goes to the console.
void saveGraphicsConfig();
