// Calculate: the ideal point weight.
#pragma once

// The Calculate command.
void showIdealPointWeight();
// The result box with its four lines for balanceResults.idealPointWeight
// (also used by File's Open).
void drawIdealPointWeightPanel();
// Its four lines centred on x 148 from y: two captions in colour 5, then a
// blank line and the figure in figureColour (the print copy has them too).
void drawIdealPointWeightLines(int y, int figureColour);
