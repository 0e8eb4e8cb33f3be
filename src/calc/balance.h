// The balance model.
#pragma once

// Derives balanceResults from arrowSetup, each step rounded to 32 bits.
void computeBalance();
