// Placeholder until Weight lands.
#include "calc/weight.h"
void weighWithoutPoint() {}
