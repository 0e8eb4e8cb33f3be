// fws.cfg: the screen-printing driver line the graphic printout hands to
// start-up, one of the driver table's command lines.
#pragma once

struct PrinterDriver {
    char key;                 // 'A'..'P'
    const char* description;  // as shown in the driver panel
    const char* commandLine;  // as stored in fws.cfg
};
inline constexpr int PRINTER_DRIVER_COUNT = 16;
extern const PrinterDriver PRINTER_DRIVERS[PRINTER_DRIVER_COUNT];

// graphicsCommandLine from fws.cfg; true when it is one of the table's lines.
bool loadGraphicsConfig();
// Writes graphicsCommandLine to fws.cfg in binary, no line end.
void saveGraphicsConfig();
