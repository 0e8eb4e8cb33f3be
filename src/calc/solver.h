// The component balance solver.
#pragma once

// Reads makeSetup, writes makeResults; at most 150 iterations.
void solveMakeBalance();
// Iterations the last solveMakeBalance ran.
extern int makeSolverIterations;
// The balance position of the entire arrow without a point that Make shows
// and places: shaftBalance + insertProtrusion of makeResults, worked in
// extended precision and stored as a float.
float entireArrowBalance();
