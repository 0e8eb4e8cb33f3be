// Placeholder until the solver lands.
#include "calc/solver.h"
int makeSolverIterations = 0;
void solveMakeBalance() {}
