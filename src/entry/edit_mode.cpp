// Placeholder until Edit mode lands.
#include "entry/edit_mode.h"
void editCurrentField() {}
void nextField() {}
void previousField() {}
