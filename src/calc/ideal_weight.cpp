// Placeholder until Calculate lands.
#include "calc/ideal_weight.h"
void showIdealPointWeight() {}
void drawIdealPointWeightPanel() {}
