// Runs of the calculations in one form, for the held table of wild inputs,
// the native tests and the checker that runs under node: the inputs and the
// result bits of the balance model, the weight formula, or the solver with
// the balance Make shows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "state/state.h"

enum class CalcKind { BALANCE, WEIGHT, MAKE };

// BALANCE: the six main quantities in field order in, the seven balance
// results in their record's order out. WEIGHT: pointWeight,
// balanceWithoutPoint, balanceWithPoint, pointOnlyBalance in, the weight out.
// MAKE: the fifteen Make values in field order in; shaftBalance,
// makeTotalWeight, makeOverallLength, insertProtrusion and the shown balance
// out, with the iterations the solver ran.
struct CalcCase {
    CalcKind kind = CalcKind::BALANCE;
    float inputs[15] = {};
    float results[7] = {};
    int iterations = 0;
};

int inputCount(CalcKind kind);
int resultCount(CalcKind kind);

// Through the program's own calculations (src/calc).
CalcCase runCalculation(CalcKind kind, const float* inputs);

// The parts of a case every way of working it shares: the case of a kind
// with its inputs, and the results of each kind in the case's order.
CalcCase caseOf(CalcKind kind, const float* inputs);
void putBalanceResults(CalcCase& c, const BalanceResults& r);
void putMakeResults(CalcCase& c, const MakeResults& r, float shownBalance);

// One line: "balance|weight|make INPUTS : [ITERATIONS] RESULTS", every float
// as the eight hex digits of its bits.
std::string formatCase(const CalcCase& c);
// False on a line that is not one case.
bool parseCase(const std::string& line, CalcCase& c);
// The cases of a table file; lines starting with # and blank lines are
// skipped. Empty with error set when the file cannot be read or a line is
// not a case.
std::vector<CalcCase> readCaseTable(const std::string& path, std::string& error);

// Empty when actual has expected's results (bit for bit; any NaN matches any
// NaN), else what differs.
std::string caseDifference(const CalcCase& expected, const CalcCase& actual);

// Runs every case of the table and writes each difference to report, then
// a summary line. The number of cases that differ, or -1 when the table
// cannot be read or holds no case.
int checkCaseTable(const std::string& path, std::FILE* report);

// Inputs drawn from far beyond what an archer types: what eight typed
// characters can say, huge, tiny and negative values, zeros, infinities and
// NaNs, beside ordinary ones. The same state gives the same inputs.
struct CaseRandom {
    uint64_t state;
    uint64_t next();
    int below(int n);
};
void wildInputs(CalcKind kind, CaseRandom& random, float* inputs);
