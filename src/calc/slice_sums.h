// The solver's slice sums: sum + 1 * weight + 2 * weight + ... + n * weight
// in extended precision, each product and each addition rounded in turn,
// with the result of that loop bit for bit but most of its additions taken
// in runs. A header of its own so that test builds can plant the faults that
// the comparison with the x87's loop must find.
#pragma once

#include <cstdint>

#include "calc/extended.h"

namespace slice_sums {

using extended::Extended;

// x is a whole multiple of 2 to this power (x finite, not zero).
constexpr int lowestBitExponent(Extended x) {
    return extended::detail::workingExponent(x) - extended::detail::BIAS - 63 + __builtin_ctzll(x.mantissa);
}

// 1 + 2 + ... + n, for n below 2^16.
constexpr uint64_t triangle(uint64_t n) {
    return n * (n + 1) / 2;
}

// magnitude * 2^exponent, which the format holds exactly.
constexpr Extended exactly(bool negative, uint64_t magnitude, int exponent) {
    using namespace extended::detail;
    if (magnitude == 0) return zero(false);
    const int shift = leadingZeros(magnitude);
    return roundAndPack(negative, exponent + 63 - shift + BIAS, magnitude << shift, 0);
}

// Adds terms k * weightBits * 2^weightLow for k = first.. to a normal sum as
// long as each result keeps the sum's exponent, so that every addition
// rounds to the sum's own last bit: the mantissa is a count of those bits,
// and each term adds its own share rounded to nearest even. The terms' last
// bit lies 1 to 63 places below the sum's (drop). Returns the first k not
// added (last + 1 when all were); sum holds the result so far.
constexpr uint64_t addRoundedRun(Extended& sum, uint64_t weightBits, bool negativeWeight, int drop, uint64_t first,
                                 uint64_t last) {
    using namespace extended::detail;
    const uint64_t mask = (1ull << drop) - 1;
    const uint64_t half = 1ull << (drop - 1);
    uint64_t mantissa = sum.mantissa;
    uint64_t term = first * weightBits;
    uint64_t k = first;
    if (isNegative(sum) == negativeWeight) {
        for (; k <= last; ++k, term += weightBits) {
            const uint64_t rest = term & mask;
            uint64_t next = mantissa + (term >> drop);
            // A carry out of the top bit moves the exponent: the general add's.
            if (next < mantissa) break;
#if defined(FLETCHWISE_SLICE_SUMS_FAULT_TIES_UP)
            next += rest >= half ? 1 : 0;
#else
            next += roundsUp(next, rest, half) ? 1 : 0;
#endif
            if (next == 0) break;
            mantissa = next;
        }
    } else {
        for (; k <= last; ++k, term += weightBits) {
            const uint64_t rest = term & mask;
            const uint64_t whole = mantissa - (term >> drop);
            // Below the sum's lowest power of two the last bit is finer: the
            // general add's.
#if defined(FLETCHWISE_SLICE_SUMS_FAULT_PAST_BINADE)
            if (whole < INTEGER_BIT) break;
#else
            if (whole < INTEGER_BIT + (rest != 0 ? 1 : 0)) break;
#endif
            if (rest == 0) {
                mantissa = whole;
                continue;
            }
            // The exact result lies between whole - 1 and whole, above the
            // first by the part of a last bit the term left.
            const uint64_t above = (mask - rest) + 1;
            const uint64_t below = whole - 1;
            mantissa = roundsUp(below, above, half) ? whole : below;
        }
    }
    sum.mantissa = mantissa;
    return k;
}

}  // namespace slice_sums

// sum + 1 * weight + 2 * weight + ... + count * weight, each product and
// each addition rounded in turn, so the result is that of the loop. For a
// weight widened from a float and fewer than 2^16 terms every product is
// exact; runs of additions that are exact too (all partial sums whole
// multiples of the finer of the two last bits, below 2^63 of them), that
// leave the sum as it is (terms below a quarter of its last bit) or that
// keep its exponent (each rounding to its last bit) are taken at once.
constexpr extended::Extended addMultiples(extended::Extended sum, extended::Extended weight, int count) {
    using namespace extended;
    using namespace extended::detail;
    using namespace slice_sums;
    if (count < 1) return sum;
    // A zero, infinite or NaN weight, or an infinite or NaN sum with terms
    // too small to overflow: the first term gives what the later ones keep.
    if (!isFinite(weight) || weight.mantissa == 0) return sum + toExtended(1) * weight;
    if (!isFinite(sum) && exponentOf(weight) < MAX_EXPONENT - 17) return sum + toExtended(1) * weight;
    if (!isFinite(sum) || (weight.mantissa << 24) != 0 || count >= (1 << 16)) {
        for (int k = 1; k <= count; ++k) sum = sum + toExtended(k) * weight;
        return sum;
    }
    const bool negativeWeight = isNegative(weight);
    const int weightLow = lowestBitExponent(weight);
    const uint64_t weightBits = weight.mantissa >> __builtin_ctzll(weight.mantissa);
    const uint64_t last = static_cast<uint64_t>(count);
    constexpr uint64_t LIMIT = (1ull << 63) - 1;
    int triedExponent = -1;
    uint64_t k = 1;
    while (k <= last) {
        // Shortcuts are looked for again once the sum's exponent has moved.
        if (exponentOf(sum) != triedExponent) {
            triedExponent = exponentOf(sum);
            // Terms below a quarter of the sum's last bit leave it as it is.
            if (sum.mantissa != 0) {
                const int room = workingExponent(sum) - BIAS - 63 - 2 - weightLow;  // k * weightBits < 2^room
                uint64_t unchanged = 0;
                if (room >= 63)
                    unchanged = last;
                else if (room > 0)
                    unchanged = ((1ull << room) - 1) / weightBits;
                if (unchanged >= k) {
                    k = unchanged < last ? unchanged + 1 : last + 1;
                    continue;
                }
            }
            // An exact run: everything counted in units of the finer last bit.
            const int unit = sum.mantissa == 0
                                 ? weightLow
                                 : (lowestBitExponent(sum) < weightLow ? lowestBitExponent(sum) : weightLow);
            const int sumShift = sum.mantissa == 0 ? 0 : lowestBitExponent(sum) - unit;
            const uint64_t sumBits = sum.mantissa == 0 ? 0 : sum.mantissa >> __builtin_ctzll(sum.mantissa);
            const int weightShift = weightLow - unit;
            if (unit < MAX_EXPONENT - BIAS - 64 && sumShift < 63 && (sumBits >> (63 - sumShift)) == 0 &&
                weightShift < 63 && (weightBits >> (63 - weightShift)) == 0) {
                const uint64_t sumUnits = sumBits << sumShift;
                const uint64_t termUnits = weightBits << weightShift;
                const bool sameDirection = sum.mantissa == 0 || isNegative(sum) == negativeWeight;
                const uint64_t room = sameDirection ? LIMIT - sumUnits : LIMIT;
                const uint64_t most = triangle(k - 1) + room / termUnits;
                // The last j whose triangle fits, by bisection.
                uint64_t low = k - 1;
                uint64_t high = last;
                while (low < high) {
                    const uint64_t middle = low + (high - low + 1) / 2;
                    if (triangle(middle) <= most)
                        low = middle;
                    else
                        high = middle - 1;
                }
                if (low >= k) {
                    const uint64_t added = (triangle(low) - triangle(k - 1)) * termUnits;
                    if (sameDirection)
                        sum = exactly(negativeWeight, sumUnits + added, unit);
                    else if (added > sumUnits)
                        sum = exactly(negativeWeight, added - sumUnits, unit);
                    else
                        sum = exactly(!negativeWeight, sumUnits - added, unit);
                    k = low + 1;
                    triedExponent = -1;
                    if (k > last) break;
                }
            }
            // A rounding run: terms finer than a normal sum's last bit, while
            // its exponent stays.
            const int drop = exponentOf(sum) - BIAS - 63 - weightLow;
            if (exponentOf(sum) == triedExponent && exponentOf(sum) >= 1 && exponentOf(sum) < MAX_EXPONENT &&
                drop >= 1 && drop <= 63) {
                k = addRoundedRun(sum, weightBits, negativeWeight, drop, k, last);
                if (k > last) break;
            }
        }
        const uint64_t term = k * weightBits;
        const int shift = leadingZeros(term);
        const int termExponent = weightLow + 63 - shift + BIAS;
        const Extended added = termExponent >= 1 && termExponent < MAX_EXPONENT
                                   ? make(negativeWeight, termExponent, term << shift)
                                   : exactly(negativeWeight, term, weightLow);
        if (!addNearby(sum, added, false, sum)) sum = sum + added;
        ++k;
    }
    return sum;
}
