// Printer ports LPT1..LPT4 and the screen-printing service.
//
// FLETCHWISE_LPTn names where LPTn prints (a file or device, appended to, or
// "|command" piped to /bin/sh); FLETCHWISE_LPTn_STATUS gives an emulated BIOS
// status byte.
#pragma once

#include <cstdint>

// The BIOS printer service's status byte for port 0..3 (LPT1..LPT4).
uint8_t biosPrinterStatus(int port);
// The BIOS print-screen request: when the screen-printing utility is loaded
// and configured, prints the visible screen to LPT1; otherwise nothing.
void biosPrintScreen();
