// Placeholder until the balance model lands.
#include "calc/balance.h"
void computeBalance() {}
