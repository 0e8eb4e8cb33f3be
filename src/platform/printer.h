// Printer ports LPT1..LPT4 and the screen-printing service.
//
// FLETCHWISE_LPTn names where LPTn prints (a file or device, appended to, or
// "|command" piped to /bin/sh); FLETCHWISE_LPTn_STATUS gives an emulated BIOS
// status byte. On a display with its own print dialog (the web page) LPT1
// prints there and is always ready, and LPT2..LPT4 are not connected.
#pragma once

#include <cstdint>
#include <cstdio>

// The BIOS printer service's status byte for port 0..3 (LPT1..LPT4).
uint8_t biosPrinterStatus(int port);
// The BIOS print-screen request: when the screen-printing utility is loaded
// and configured, prints the visible screen to LPT1; otherwise nothing.
void biosPrintScreen();

// --- Used by the operating-system services ---

// Port 0..3 when name is a printer device ("LPT1".."LPT4", any case, an
// optional trailing ':'), else -1.
int printerPortOfName(const char* name);
// Opens port 0..3 for writing: a file or device appended to, or a pipe to a
// command. Null when it cannot be opened.
FILE* openPrinterStream(int port, bool* isPipe);
// False when buffered data could not be delivered.
bool closePrinterStream(FILE* stream, bool isPipe);

// The screen-printing utility: "graphics" loads it, "graphics TYPE [/r]"
// configures it. False for a type it does not know.
void loadScreenPrintService();
bool configureScreenPrintService(const char* type, bool darkIsInk);
// Back to not loaded and not configured (tests).
void resetScreenPrintService();
