// The screen-printing service: the print-screen request renders the visible
// screen in black and white to LPT1, in the language of the configured
// printer type (PCL raster or IBM graphics-printer bit images), or, where
// LPT1 takes whole jobs, as one grey PNG picture whatever the type (the
// screen's greys kept); a display with its own print dialog is given the same
// grey picture.
#pragma once

#include <string>

// The printer languages of the screen-printing utility's printer types.
enum PrinterLanguage { LANGUAGE_NONE, LANGUAGE_PCL, LANGUAGE_IBM };
// A type's language ("laserjet": PCL, "graphics": IBM, any case); NONE for
// a type the service does not know.
PrinterLanguage printerLanguageOfType(const char* type);
// The language of the type configured; NONE while none is.
PrinterLanguage screenPrintLanguage();

// "graphics" loads the service, "graphics TYPE [/r]" configures it; with /r
// a dark pixel is ink. False for a type it does not know.
void loadScreenPrintService();
bool configureScreenPrintService(const char* type, bool darkIsInk);
// Back to not loaded and not configured (tests).
void resetScreenPrintService();

// The name the next screen print's job gets where LPT1 takes jobs.
void setScreenPrintTitle(const std::string& title);

// The BIOS print-screen request: when the service is loaded and configured,
// prints the visible screen to LPT1; otherwise nothing. False when the print
// did not get through (printerProblem(0) says more).
bool biosPrintScreen();
