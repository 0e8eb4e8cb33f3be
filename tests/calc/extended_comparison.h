// The program's Extended against the x87's long double, operation by
// operation on operands drawn to reach every corner of the format: zeros,
// subnormals, infinities, quiet and signalling NaNs, both ends of the
// exponent range, operands a few bits apart, and mantissas of few bits whose
// results fall exactly halfway between two neighbours. Compiled once for
// each way extended.h is built (as it is, and with each planted fault).
#pragma once

#include <cstdint>
#include <string>

enum class Operation {
    ADD,
    SUBTRACT,
    MULTIPLY,
    DIVIDE,
    COMPARE,  // <, >, <=, >=, ==, != at once
    FLOOR,
    TO_FLOAT,  // narrowing an extended value
    FROM_DOUBLE,
    FROM_INT,
    TO_INT,  // of values within int's range
};

struct Comparison {
    uint64_t operations = 0;
    uint64_t differences = 0;
    std::string firstDifference;  // the operands and both results
};

// count operations with operands drawn from seed.
Comparison compareOperation(Operation operation, uint64_t count, uint64_t seed);

// count sums of k * weight for k = 1..n added one by one (addMultiples
// against the x87 loop), with sums and weights of every size relative to
// each other and n up to 32767.
Comparison compareAddMultiples(uint64_t count, uint64_t seed);

// Every stride-th float from bits first to first + count - 1: widened,
// compared with the x87's widening, and narrowed back, compared with the
// x87's.
Comparison compareFloats(uint64_t first, uint64_t count, uint64_t stride);
