// Extended precision of the program's own: the 80-bit format (sign, 15-bit
// exponent, 64-bit mantissa with its integer bit) with the arithmetic of the
// x87 at 64-bit precision and round to nearest even, bit for bit: gradual
// underflow, infinities, and NaNs as the x87 makes and passes them on. It
// is worked in 64-bit integers only, so the desktop and the web page (whose
// compiler has no 80-bit type: its widest is another format, done in
// software) compute the same figures with the same code.
//
// Left out, as the program never meets them: the x87's other precisions
// (24 and 53 bits) and rounding modes (down, up, towards zero), its status
// flags and exceptions (results are always the masked ones), and its
// invalid encodings (pseudo-NaNs, pseudo-infinities, unnormals and
// pseudo-denormals, which only a value made bit by bit can hold; the
// operations assume the integer bit is set exactly when the exponent is
// not 0).
#pragma once

#include <cstdint>
#include <utility>

namespace extended {

struct Extended {
    uint64_t mantissa = 0;      // bit 63 is the integer bit
    uint16_t signExponent = 0;  // sign in bit 15, exponent biased by 16383
};

namespace detail {

constexpr int BIAS = 16383;
constexpr int MAX_EXPONENT = 0x7FFF;  // infinities and NaNs
constexpr uint16_t SIGN = 0x8000;
constexpr uint64_t INTEGER_BIT = 1ull << 63;
constexpr uint64_t QUIET_BIT = 1ull << 62;
constexpr uint64_t HALF = 1ull << 63;  // of the bits below the last kept one, in a 64-bit word

constexpr int exponentOf(Extended x) {
    return x.signExponent & MAX_EXPONENT;
}
constexpr bool isNegative(Extended x) {
    return (x.signExponent & SIGN) != 0;
}
constexpr bool isNaN(Extended x) {
    return exponentOf(x) == MAX_EXPONENT && (x.mantissa << 1) != 0;
}
constexpr bool isZero(Extended x) {
    return x.mantissa == 0 && exponentOf(x) == 0;
}
constexpr Extended make(bool negative, int exponent, uint64_t mantissa) {
    return {mantissa, static_cast<uint16_t>((negative ? SIGN : 0) | exponent)};
}
constexpr Extended zero(bool negative) {
    return make(negative, 0, 0);
}
constexpr Extended infinity(bool negative) {
    return make(negative, MAX_EXPONENT, INTEGER_BIT);
}
// What an invalid operation gives (0/0, inf - inf, 0 * inf).
constexpr Extended indefinite() {
    return make(true, MAX_EXPONENT, INTEGER_BIT | QUIET_BIT);
}
constexpr Extended quieted(Extended x) {
    return {x.mantissa | QUIET_BIT, x.signExponent};
}
// Of two operands one of which is a NaN: the NaN with the larger mantissa,
// made quiet (a quiet NaN's is always the larger), the positive one of two
// with the same.
constexpr Extended nanOf(Extended a, Extended b) {
    if (!isNaN(b)) return quieted(a);
    if (!isNaN(a)) return quieted(b);
    if (a.mantissa != b.mantissa) return quieted(a.mantissa > b.mantissa ? a : b);
    return quieted(isNegative(a) ? b : a);
}

// Whether the kept bits go up by one, given the lowest kept bit and the
// dropped ones, rest, against half of the lowest kept bit's weight. Test
// builds can plant the faults that the bit-for-bit comparison must find.
constexpr bool roundsUp(uint64_t lowestKept, uint64_t rest, uint64_t half) {
#if defined(FLETCHWISE_EXTENDED_FAULT_TIES_AWAY)
    (void)lowestKept;
    return rest >= half;
#elif defined(FLETCHWISE_EXTENDED_FAULT_NO_STICKY)
    return (rest & half) != 0 && (lowestKept & 1) != 0;
#else
    return rest > half || (rest == half && (lowestKept & 1) != 0);
#endif
}

constexpr int leadingZeros(uint64_t x) {
    return x == 0 ? 64 : __builtin_clzll(x);
}

// hi:lo shifted right by shift (1..), the bits shifted out kept as a sticky
// lowest bit of lo.
constexpr void shiftRightJamming(uint64_t& hi, uint64_t& lo, int shift) {
    if (shift < 64) {
        lo = (hi << (64 - shift)) | (lo >> shift) | ((lo << (64 - shift)) != 0 ? 1 : 0);
        hi >>= shift;
    } else if (shift == 64) {
        lo = hi | (lo != 0 ? 1 : 0);
        hi = 0;
    } else if (shift < 128) {
        lo = (hi >> (shift - 64)) | (((hi << (128 - shift)) | lo) != 0 ? 1 : 0);
        hi = 0;
    } else {
        lo = (hi | lo) != 0 ? 1 : 0;
        hi = 0;
    }
}

// The value hi:lo / 2^127 * 2^(exponent - BIAS), hi normalised (bit 63 set)
// unless exponent is 1, rounded to the format: subnormal below the smallest
// normal exponent, infinite above the largest.
constexpr Extended roundAndPack(bool negative, int exponent, uint64_t hi, uint64_t lo) {
    if (exponent < 1) {
        shiftRightJamming(hi, lo, 1 - exponent);
        exponent = 1;
    }
    if (roundsUp(hi, lo, HALF)) {
        if (++hi == 0) {
            hi = INTEGER_BIT;
            ++exponent;
        }
    }
    if (exponent >= MAX_EXPONENT) return infinity(negative);
    return make(negative, (hi & INTEGER_BIT) != 0 ? exponent : 0, hi);
}

// The exponent to work with: subnormals are scaled as the smallest normals.
constexpr int workingExponent(Extended x) {
    return exponentOf(x) == 0 ? 1 : exponentOf(x);
}

// Mantissa with its integer bit set and the exponent to go with it, for a
// finite non-zero value (subnormals to below the smallest exponent).
constexpr void normalise(Extended x, uint64_t& mantissa, int& exponent) {
    mantissa = x.mantissa;
    exponent = workingExponent(x);
    if ((mantissa & INTEGER_BIT) != 0) return;
    const int shift = leadingZeros(mantissa);
    mantissa <<= shift;
    exponent -= shift;
}

// The usual case of add: both normal, the smaller one's exponent 2 to 63
// below, so a difference needs at most one bit of normalising. False when
// the general path must take it. Inlined where it is used, as the solver's
// sums spend their time here.
[[gnu::always_inline]] constexpr bool addNearby(Extended a, Extended b, bool negateB, Extended& result) {
    int exponentA = exponentOf(a);
    int exponentB = exponentOf(b);
    if (exponentA < 1 || exponentA >= MAX_EXPONENT || exponentB < 1 || exponentB >= MAX_EXPONENT) return false;
    bool negativeA = isNegative(a);
    bool negativeB = isNegative(b) != negateB;
    uint64_t mantissaA = a.mantissa;
    uint64_t mantissaB = b.mantissa;
    if (exponentA < exponentB) {
        std::swap(exponentA, exponentB);
        std::swap(mantissaA, mantissaB);
        std::swap(negativeA, negativeB);
    }
    const int shift = exponentA - exponentB;
    if (shift < 2 || shift > 63 || exponentA < 3) return false;
    uint64_t lo = mantissaB << (64 - shift);
    uint64_t hi = 0;
    int exponent = exponentA;
    if (negativeA == negativeB) {
        hi = mantissaA + (mantissaB >> shift);
        if (hi < mantissaA) {
            lo = (hi << 63) | (lo >> 1) | (lo & 1);
            hi = (hi >> 1) | INTEGER_BIT;
            ++exponent;
        }
    } else {
        hi = mantissaA - (mantissaB >> shift) - (lo != 0 ? 1 : 0);
        lo = 0 - lo;
        if ((hi & INTEGER_BIT) == 0) {
            hi = (hi << 1) | (lo >> 63);
            lo <<= 1;
            --exponent;
        }
    }
    if (roundsUp(hi, lo, HALF)) {
        if (++hi == 0) {
            hi = INTEGER_BIT;
            ++exponent;
        }
    }
    result = exponent >= MAX_EXPONENT ? infinity(negativeA) : make(negativeA, exponent, hi);
    return true;
}

// Every other case of add: specials, zeros, subnormals, operands close in
// exponent or far apart.
[[gnu::noinline]] constexpr Extended addGeneral(Extended a, Extended b, bool negateB) {
    bool negativeA = isNegative(a);
    bool negativeB = isNegative(b) != negateB;
    if (exponentOf(a) == MAX_EXPONENT || exponentOf(b) == MAX_EXPONENT) {
        if (isNaN(a) || isNaN(b)) return nanOf(a, b);
        if (exponentOf(a) != MAX_EXPONENT) return infinity(negativeB);
        if (exponentOf(b) == MAX_EXPONENT && negativeA != negativeB) return indefinite();
        return a;
    }
    if (b.mantissa == 0) {
        // Round to nearest: -0 only for -0 + -0.
        if (a.mantissa == 0) return zero(negativeA && negativeB);
        return a;
    }
    if (a.mantissa == 0) return make(negativeB, exponentOf(b), b.mantissa);

    int exponentA = workingExponent(a);
    int exponentB = workingExponent(b);
    uint64_t mantissaA = a.mantissa;
    uint64_t mantissaB = b.mantissa;
    if (exponentA < exponentB || (exponentA == exponentB && mantissaA < mantissaB)) {
        std::swap(exponentA, exponentB);
        std::swap(mantissaA, mantissaB);
        std::swap(negativeA, negativeB);
    }
    // The smaller operand lined up under the larger one's bits.
    uint64_t hiB = mantissaB;
    uint64_t loB = 0;
    const int shift = exponentA - exponentB;
    if (shift > 0) shiftRightJamming(hiB, loB, shift);

    uint64_t hi = 0;
    uint64_t lo = 0;
    int exponent = exponentA;
    if (negativeA == negativeB) {
        lo = loB;
        hi = mantissaA + hiB;
        if (hi < mantissaA) {
            lo = (hi << 63) | (lo >> 1) | (lo & 1);
            hi = (hi >> 1) | INTEGER_BIT;
            ++exponent;
        }
    } else {
        lo = 0 - loB;
        hi = mantissaA - hiB - (loB != 0 ? 1 : 0);
        if (hi == 0 && lo == 0) return zero(false);
        // Normalise, but not below the smallest exponent.
        int leading = hi != 0 ? leadingZeros(hi) : 64 + leadingZeros(lo);
        if (leading > exponent - 1) leading = exponent - 1;
        if (leading >= 64) {
            hi = lo << (leading - 64);
            lo = 0;
        } else if (leading > 0) {
            hi = (hi << leading) | (lo >> (64 - leading));
            lo <<= leading;
        }
        exponent -= leading;
    }
    return roundAndPack(negativeA, exponent, hi, lo);
}

[[gnu::always_inline]] constexpr Extended add(Extended a, Extended b, bool negateB) {
    Extended nearby;
    if (addNearby(a, b, negateB, nearby)) return nearby;
    return addGeneral(a, b, negateB);
}

// The 128-bit product of two 64-bit numbers: the compiler's where the
// target multiplies so natively, else in 32-bit halves (the web page's
// wasm32, whose 128-bit product is a call into the runtime). Test builds
// can ask for the halves to check them against the x87 too.
#if defined(__SIZEOF_INT128__) && (defined(__x86_64__) || defined(__aarch64__)) && \
    !defined(FLETCHWISE_EXTENDED_PORTABLE)
#define FLETCHWISE_EXTENDED_WIDE_PRODUCT 1
#endif

#if defined(FLETCHWISE_EXTENDED_WIDE_PRODUCT)
__extension__ typedef unsigned __int128 Uint128;

constexpr void multiplyWide(uint64_t a, uint64_t b, uint64_t& hi, uint64_t& lo) {
    const Uint128 product = static_cast<Uint128>(a) * b;
    hi = static_cast<uint64_t>(product >> 64);
    lo = static_cast<uint64_t>(product);
}
#else
constexpr void multiplyWide(uint64_t a, uint64_t b, uint64_t& hi, uint64_t& lo) {
    const uint64_t aLow = a & 0xFFFFFFFFu;
    const uint64_t aHigh = a >> 32;
    const uint64_t bLow = b & 0xFFFFFFFFu;
    const uint64_t bHigh = b >> 32;
    const uint64_t lowLow = aLow * bLow;
    const uint64_t lowHigh = aLow * bHigh;
    const uint64_t highLow = aHigh * bLow;
    const uint64_t highHigh = aHigh * bHigh;
    const uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    lo = (middle << 32) | (lowLow & 0xFFFFFFFFu);
    hi = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
}
#endif

constexpr Extended multiply(Extended a, Extended b) {
    const bool negative = isNegative(a) != isNegative(b);
    if (exponentOf(a) == MAX_EXPONENT || exponentOf(b) == MAX_EXPONENT) {
        if (isNaN(a) || isNaN(b)) return nanOf(a, b);
        if (isZero(a) || isZero(b)) return indefinite();
        return infinity(negative);
    }
    if (a.mantissa == 0 || b.mantissa == 0) return zero(negative);
    uint64_t mantissaA = 0, mantissaB = 0;
    int exponentA = 0, exponentB = 0;
    normalise(a, mantissaA, exponentA);
    normalise(b, mantissaB, exponentB);
    uint64_t hi = 0, lo = 0;
    multiplyWide(mantissaA, mantissaB, hi, lo);
    int exponent = exponentA + exponentB - BIAS + 1;
    if ((hi & INTEGER_BIT) == 0) {
        hi = (hi << 1) | (lo >> 63);
        lo <<= 1;
        --exponent;
    }
    return roundAndPack(negative, exponent, hi, lo);
}

#if defined(FLETCHWISE_EXTENDED_WIDE_PRODUCT)
// Division by a normalised divisor (bit 63 set) through its reciprocal,
// floor((2^128 - 1) / divisor) - 2^64, so that each 64-bit quotient word
// takes two products and at most two corrections and no divide
// instruction. The reciprocal starts from an 11-bit table value and is
// refined by Newton steps to the exact word (Moller and Granlund, "Improved
// division by invariant integers", 2011).
struct ReciprocalTable {
    uint16_t start[256];
};
constexpr ReciprocalTable makeReciprocalTable() {
    ReciprocalTable table{};
    for (int k = 0; k < 256; ++k) table.start[k] = static_cast<uint16_t>(((1u << 19) - 3 * (1u << 8)) / (256u + k));
    return table;
}
constexpr ReciprocalTable RECIPROCAL_TABLE = makeReciprocalTable();

constexpr uint64_t reciprocalOf(uint64_t divisor) {
    const uint64_t odd = divisor & 1;
    const uint64_t top40 = (divisor >> 24) + 1;
    const uint64_t halfUp = (divisor >> 1) + odd;
    const uint64_t v0 = RECIPROCAL_TABLE.start[(divisor >> 55) - 256];
    const uint64_t v1 = (v0 << 11) - ((v0 * v0 * top40) >> 40) - 1;
    const uint64_t v2 = (v1 << 13) + ((v1 * ((1ull << 60) - v1 * top40)) >> 47);
    const uint64_t error = ((v2 >> 1) & (0 - odd)) - v2 * halfUp;
    uint64_t hi = 0, lo = 0;
    multiplyWide(v2, error, hi, lo);
    const uint64_t v3 = (v2 << 31) + (hi >> 1);
    multiplyWide(v3, divisor, hi, lo);
    hi += (lo + divisor < lo) ? 1 : 0;
    return v3 - hi - divisor;
}

// high:low / divisor for high < divisor, given the divisor's reciprocal;
// the remainder in remainder.
constexpr uint64_t divideWide(uint64_t high, uint64_t low, uint64_t divisor, uint64_t reciprocal, uint64_t& remainder) {
    const Uint128 estimate = static_cast<Uint128>(reciprocal) * high + ((static_cast<Uint128>(high + 1) << 64) | low);
    uint64_t quotient = static_cast<uint64_t>(estimate >> 64);
    uint64_t rest = low - quotient * divisor;
    if (rest > static_cast<uint64_t>(estimate)) {
        --quotient;
        rest += divisor;
    }
    if (rest >= divisor) {
        ++quotient;
        rest -= divisor;
    }
    remainder = rest;
    return quotient;
}

// hi:lo = high:low:0 / divisor, the bits below lo's last folded into it
// (sticky).
constexpr void divideMantissas(uint64_t high, uint64_t low, uint64_t divisor, uint64_t& hi, uint64_t& lo) {
    const uint64_t reciprocal = reciprocalOf(divisor);
    uint64_t remainder = 0;
    hi = divideWide(high, low, divisor, reciprocal, remainder);
    lo = divideWide(remainder, 0, divisor, reciprocal, remainder);
    if (remainder != 0) lo |= 1;
}
#else
// high:low / divisor for high < divisor and divisor with bit 63 set, in
// 64-bit steps of 32-bit digits; the remainder in remainder.
constexpr uint64_t divideWide(uint64_t high, uint64_t low, uint64_t divisor, uint64_t& remainder) {
    const uint64_t digit = 1ull << 32;
    const uint64_t divisorHigh = divisor >> 32;
    const uint64_t divisorLow = divisor & 0xFFFFFFFFu;
    const uint64_t lowHigh = low >> 32;
    const uint64_t lowLow = low & 0xFFFFFFFFu;

    uint64_t q1 = high / divisorHigh;
    uint64_t rest = high - q1 * divisorHigh;
    while (q1 >= digit || q1 * divisorLow > digit * rest + lowHigh) {
        --q1;
        rest += divisorHigh;
        if (rest >= digit) break;
    }
    const uint64_t partial = high * digit + lowHigh - q1 * divisor;
    uint64_t q0 = partial / divisorHigh;
    rest = partial - q0 * divisorHigh;
    while (q0 >= digit || q0 * divisorLow > digit * rest + lowLow) {
        --q0;
        rest += divisorHigh;
        if (rest >= digit) break;
    }
    remainder = partial * digit + lowLow - q0 * divisor;
    return q1 * digit + q0;
}

// hi:lo = high:low:0 / divisor, the bits below lo's last folded into it
// (sticky).
constexpr void divideMantissas(uint64_t high, uint64_t low, uint64_t divisor, uint64_t& hi, uint64_t& lo) {
    uint64_t remainder = 0;
    hi = divideWide(high, low, divisor, remainder);
    lo = divideWide(remainder, 0, divisor, remainder);
    if (remainder != 0) lo |= 1;
}
#endif

constexpr Extended divide(Extended a, Extended b) {
    const bool negative = isNegative(a) != isNegative(b);
    if (exponentOf(a) == MAX_EXPONENT || exponentOf(b) == MAX_EXPONENT) {
        if (isNaN(a) || isNaN(b)) return nanOf(a, b);
        if (exponentOf(a) != MAX_EXPONENT) return zero(negative);
        if (exponentOf(b) == MAX_EXPONENT) return indefinite();
        return infinity(negative);
    }
    if (b.mantissa == 0) return a.mantissa == 0 ? indefinite() : infinity(negative);
    if (a.mantissa == 0) return zero(negative);
    // By a power of two (the halvings): exact while the result stays normal.
    if (b.mantissa == INTEGER_BIT && exponentOf(a) != 0 && exponentOf(b) != 0) {
        const int exponent = exponentOf(a) - exponentOf(b) + BIAS;
        if (exponent >= 1 && exponent < MAX_EXPONENT) return make(negative, exponent, a.mantissa);
    }
    uint64_t mantissaA = 0, mantissaB = 0;
    int exponentA = 0, exponentB = 0;
    normalise(a, mantissaA, exponentA);
    normalise(b, mantissaB, exponentB);
    // A quotient of 64 bits with its top bit set, then 64 more, and whether
    // anything remains.
    int exponent = exponentA - exponentB + BIAS;
    uint64_t high = mantissaA >> 1;
    uint64_t low = mantissaA << 63;
    if (mantissaA < mantissaB) {
        high = mantissaA;
        low = 0;
        --exponent;
    }
    uint64_t hi = 0, lo = 0;
    divideMantissas(high, low, mantissaB, hi, lo);
    return roundAndPack(negative, exponent, hi, lo);
}

constexpr bool less(Extended a, Extended b) {
    if (isNaN(a) || isNaN(b)) return false;
    if (a.mantissa == 0 && b.mantissa == 0) return false;
    if (isNegative(a) != isNegative(b)) return isNegative(a);
    const bool smaller = exponentOf(a) < exponentOf(b) || (exponentOf(a) == exponentOf(b) && a.mantissa < b.mantissa);
    const bool larger = exponentOf(a) > exponentOf(b) || (exponentOf(a) == exponentOf(b) && a.mantissa > b.mantissa);
    return isNegative(a) ? larger : smaller;
}

constexpr bool equal(Extended a, Extended b) {
    if (isNaN(a) || isNaN(b)) return false;
    if (a.mantissa == 0 && b.mantissa == 0) return true;
    return a.mantissa == b.mantissa && a.signExponent == b.signExponent;
}

// A binary floating-point value's fields widened exactly; a signalling NaN
// becomes quiet, as the x87 loads one.
constexpr Extended widen(bool negative, int exponent, uint64_t fraction, int fractionBits, int bias) {
    const int maxExponent = bias * 2 + 1;
    if (exponent == maxExponent) {
        if (fraction == 0) return infinity(negative);
        return make(negative, MAX_EXPONENT, INTEGER_BIT | QUIET_BIT | (fraction << (63 - fractionBits)));
    }
    if (exponent == 0) {
        if (fraction == 0) return zero(negative);
        const int shift = leadingZeros(fraction);
        // fraction * 2^(1 - bias - fractionBits)
        return make(negative, 63 - shift + 1 - bias - fractionBits + BIAS, fraction << shift);
    }
    return make(negative, exponent - bias + BIAS, INTEGER_BIT | (fraction << (63 - fractionBits)));
}

}  // namespace detail

constexpr Extended toExtended(float value) {
    const uint32_t bits = __builtin_bit_cast(uint32_t, value);
    return detail::widen((bits >> 31) != 0, static_cast<int>((bits >> 23) & 0xFF), bits & 0x7FFFFF, 23, 127);
}

constexpr Extended toExtended(double value) {
    const uint64_t bits = __builtin_bit_cast(uint64_t, value);
    return detail::widen((bits >> 63) != 0, static_cast<int>((bits >> 52) & 0x7FF), bits & ((1ull << 52) - 1), 52,
                         1023);
}

constexpr Extended toExtended(int value) {
    using namespace detail;
    if (value == 0) return zero(false);
    const bool negative = value < 0;
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(static_cast<int64_t>(value)) : static_cast<uint64_t>(value);
    const int shift = leadingZeros(magnitude);
    return make(negative, 63 - shift + BIAS, magnitude << shift);
}

// Rounded to nearest even as the x87 stores a float: subnormal floats where
// the value is that small, infinity beyond the largest float; a NaN keeps
// its sign and the top of its payload and is quiet.
constexpr float toFloat(Extended x) {
    using namespace detail;
    const uint32_t sign = isNegative(x) ? 0x80000000u : 0;
    if (exponentOf(x) == MAX_EXPONENT) {
        if (!isNaN(x)) return __builtin_bit_cast(float, sign | 0x7F800000u);
        return __builtin_bit_cast(float, sign | 0x7FC00000u | static_cast<uint32_t>((x.mantissa >> 40) & 0x3FFFFF));
    }
    if (x.mantissa == 0) return __builtin_bit_cast(float, sign);
    uint64_t mantissa = 0;
    int exponent = 0;
    normalise(x, mantissa, exponent);
    int floatExponent = exponent - BIAS + 127;
    // Below the smallest normal float, fewer bits are kept.
    const int dropped = floatExponent >= 1 ? 40 : 40 + 1 - floatExponent;
    if (dropped > 64) return __builtin_bit_cast(float, sign);
    uint64_t kept = dropped == 64 ? 0 : mantissa >> dropped;
    const uint64_t rest = dropped == 64 ? mantissa : mantissa & ((1ull << dropped) - 1);
    if (roundsUp(kept, rest, 1ull << (dropped - 1))) ++kept;
    if (floatExponent < 1) {
        // A subnormal, or the smallest normal when rounding carried into it.
        return __builtin_bit_cast(float, sign | static_cast<uint32_t>(kept));
    }
    if (kept >> 24) {
        kept >>= 1;
        ++floatExponent;
    }
    if (floatExponent >= 0xFF) return __builtin_bit_cast(float, sign | 0x7F800000u);
    return __builtin_bit_cast(
        float, sign | static_cast<uint32_t>(floatExponent) << 23 | static_cast<uint32_t>(kept & 0x7FFFFF));
}

// Towards zero, as a C cast; a NaN, an infinity or a value out of range
// gives the x87's integer indefinite, the smallest int.
constexpr int toInt(Extended x) {
    using namespace detail;
    if (exponentOf(x) == MAX_EXPONENT) return INT32_MIN;
    const int exponent = exponentOf(x) - BIAS;
    if (x.mantissa == 0 || exponent < 0) return 0;
    if (exponent >= 31) return INT32_MIN;
    const int64_t magnitude = static_cast<int64_t>(x.mantissa >> (63 - exponent));
    return static_cast<int>(isNegative(x) ? -magnitude : magnitude);
}

// The largest whole number not above x; zeros, infinities and whole
// numbers are themselves, a NaN comes back quiet.
constexpr Extended floor(Extended x) {
    using namespace detail;
    if (isNaN(x)) return quieted(x);
    if (exponentOf(x) == MAX_EXPONENT || x.mantissa == 0) return x;
    const int exponent = exponentOf(x) - BIAS;
    if (exponent >= 63) return x;
    if (exponent < 0) return isNegative(x) ? make(true, BIAS, INTEGER_BIT) : zero(false);
    const uint64_t fraction = x.mantissa & ((INTEGER_BIT >> exponent) - 1);
    if (fraction == 0) return x;
    uint64_t mantissa = x.mantissa - fraction;
    int biased = exponentOf(x);
    if (isNegative(x)) {
        mantissa += INTEGER_BIT >> exponent;
        if (mantissa == 0) {
            mantissa = INTEGER_BIT;
            ++biased;
        }
    }
    return make(isNegative(x), biased, mantissa);
}

constexpr bool isFinite(Extended x) {
    return detail::exponentOf(x) != detail::MAX_EXPONENT;
}

constexpr Extended operator-(Extended x) {
    return {x.mantissa, static_cast<uint16_t>(x.signExponent ^ detail::SIGN)};
}
[[gnu::always_inline]] constexpr Extended operator+(Extended a, Extended b) {
    return detail::add(a, b, false);
}
[[gnu::always_inline]] constexpr Extended operator-(Extended a, Extended b) {
    return detail::add(a, b, true);
}
constexpr Extended operator*(Extended a, Extended b) {
    return detail::multiply(a, b);
}
constexpr Extended operator/(Extended a, Extended b) {
    return detail::divide(a, b);
}
// A float operand is widened first, as C++ widens a float for a wider type.
[[gnu::always_inline]] constexpr Extended operator+(Extended a, float b) {
    return a + toExtended(b);
}
[[gnu::always_inline]] constexpr Extended operator-(Extended a, float b) {
    return a - toExtended(b);
}
constexpr Extended operator*(Extended a, float b) {
    return a * toExtended(b);
}
constexpr Extended operator/(Extended a, float b) {
    return a / toExtended(b);
}
[[gnu::always_inline]] constexpr Extended& operator+=(Extended& a, Extended b) {
    return a = a + b;
}
constexpr Extended& operator/=(Extended& a, float b) {
    return a = a / b;
}

// Ordered comparisons: false whenever a NaN takes part; -0 equals +0.
constexpr bool operator<(Extended a, Extended b) {
    return detail::less(a, b);
}
constexpr bool operator>(Extended a, Extended b) {
    return detail::less(b, a);
}
constexpr bool operator<=(Extended a, Extended b) {
    return detail::less(a, b) || detail::equal(a, b);
}
constexpr bool operator>=(Extended a, Extended b) {
    return detail::less(b, a) || detail::equal(a, b);
}
constexpr bool operator==(Extended a, Extended b) {
    return detail::equal(a, b);
}
constexpr bool operator!=(Extended a, Extended b) {
    return !detail::equal(a, b);
}

}  // namespace extended
