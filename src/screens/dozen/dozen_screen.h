// "Matching a dozen": a set of up to 24 arrows, a row each, with the
// figures of each arrow and of the set; the sets kept in DOZENS.DTA.
#pragma once

#include <string>

// The screen, from key D at the main screen until Esc; the main screen is
// drawn again at its end.
void runDozenScreen();
// The screen as it is now, drawn afresh (the sets read when first wanted).
void drawDozenScreen();
// The set shown, as the text printout prints it.
std::string dozenPrintout();
