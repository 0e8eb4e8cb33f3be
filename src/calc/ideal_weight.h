// Calculate: the ideal point weight.
#pragma once

// The Calculate command.
void showIdealPointWeight();
// The result box with its four lines for balanceResults.idealPointWeight
// (also used by File's Open).
void drawIdealPointWeightPanel();
