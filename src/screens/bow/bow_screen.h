// The bow card: the figures archers look up for the set-up shot from a bow,
// on two pages (the card; the stock points with the F.O.C. plot).
#pragma once

#include <string>

// The command (B at the main screen); ends with a full draw of the main screen.
void runBowCard();

// Draws page 1 (the values and figures) or 2 (the table and plot) of the
// card as it stands.
void drawBowCardPage(int page);

// The card as it stands, as its printout sends it.
std::string bowCardPrintout();
