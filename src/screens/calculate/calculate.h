// Calculate: the ideal point weight.
#pragma once

// The Calculate command.
void showIdealPointWeight();
// The result box with its four lines for balanceResults.idealPointWeight
// (also used by File's Open).
void drawIdealPointWeightPanel();
// The main screen without its menu bar, the result box over it, and the
// description on the status bar until a key (Calculate and File's Open).
void showIdealPointWeightOverMainScreen();
// Its four lines centred on x 148 from y: two captions in colour 5, then a
// blank line and the figure in figureColour (the print copy has them too).
void drawIdealPointWeightLines(int y, int figureColour);
