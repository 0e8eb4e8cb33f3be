// The bow card: the figures archers look up for the set-up shot from a bow,
// on four pages (the card; the stock points with the F.O.C. plot; the arrow
// in flight; the sight tape).
#pragma once

#include <string>

// The command (B at the main screen); ends with a full draw of the main screen.
void runBowCard();

// Draws page 1 (the values and figures), 2 (the table and plot), 3 (in
// flight) or 4 (the sight tape) of the card as it stands.
void drawBowCardPage(int page);

// The card as it stands, as its printout sends it.
std::string bowCardPrintout();
