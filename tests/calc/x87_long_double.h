// The tests that hold the calculations to the x87 take the compiler's long
// double for it: the build refuses any other format (a double, IEEE
// binary128, a double-double), whatever its size in memory.
#pragma once

#include <cfloat>

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381,
              "the x87's 80-bit long double is the reference: 64 mantissa digits, 15 exponent bits");
