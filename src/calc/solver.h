// The component balance solver.
#pragma once

// Reads makeSetup, writes makeResults; at most 150 iterations.
void solveMakeBalance();
// Iterations the last solveMakeBalance ran.
extern int makeSolverIterations;
