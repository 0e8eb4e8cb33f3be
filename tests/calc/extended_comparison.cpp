/*
 * Draws operands from a seeded generator, works each operation once in the x87's long double and
 * once in Extended, and counts the results whose bits differ. Values cross between the two forms
 * as raw bytes, so a NaN's payload and a zero's sign survive the crossing. The drawing functions
 * build on one another: shaped mantissas go into finite values, these and the special values into
 * operands, and a second operand is often derived from the first. The three comparing functions at
 * the end share nothing between calls; each fills its own Comparison through record or by counting
 * directly.
 */
#include "extended_comparison.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "calc/extended.h"
#include "calc/slice_sums.h"
#include "x87_long_double.h"

using extended::Extended;
using extended::toExtended;

namespace {

// The x87 format has ten bytes in memory: the mantissa in the first eight, sign and exponent in
// the next two. A long double is stored larger than that, and the array starts as zeros so that
// the padding is defined.
long double toLongDouble(Extended x) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &x.mantissa, 8);
    std::memcpy(bytes + 8, &x.signExponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Reads back only the ten bytes that carry the value; the padding after them may hold anything and
// must not reach a comparison.
Extended fromLongDouble(long double value) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    Extended x;
    std::memcpy(&x.mantissa, bytes, 8);
    std::memcpy(&x.signExponent, bytes + 8, 2);
    return x;
}

// Equality of bits, not of values: +0 and -0 differ here, and a NaN matches only a NaN of the same
// sign and payload. The == operator could show neither.
bool same(Extended a, Extended b) {
    return a.mantissa == b.mantissa && a.signExponent == b.signExponent;
}

// Sign and exponent in four digits, then the mantissa in sixteen: 1.0 reads 3fff:8000000000000000.
std::string hexOf(Extended x) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, static_cast<unsigned>(x.signExponent), x.mantissa);
    return text;
}

struct Random {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // From 0 to n - 1; n must be above zero, as it is the divisor.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // Both ends are included, so between(1, 3) can give 1, 2 or 3.
    int between(int low, int high) { return low + below(high - low + 1); }
};

// The format stores the leading 1 of its mantissa: the bit is set in normal numbers, infinities
// and NaNs, and clear in zeros and subnormals.
constexpr uint64_t INTEGER_BIT = 1ull << 63;
// The stored exponent of 1.0; a stored BIAS + 3 means values from 8 up to 16.
constexpr int BIAS = 16383;

// Mantissa bits in the shapes that reach rounding's corners: random, a few
// bits (products and sums that land exactly halfway), runs of ones
// (carries), and the extremes.
uint64_t mantissaBits(Random& random) {
    switch (random.below(6)) {
        case 0:
        case 1:
            return random.next();
        case 2: {
            uint64_t bits = 0;
            // The same position may be drawn twice, so one to three bits end up set.
            for (int n = random.between(1, 3); n > 0; --n) bits |= 1ull << random.below(64);
            return bits;
        }
        case 3: {
            const int low = random.below(64);
            const int high = random.between(low, 64);
            // A run of ones from bit low up to but not including bit high: 4 and 8 give 0xF0,
            // equal ends give 0. The full width is taken apart because shifting a 64-bit value by
            // 64 is undefined.
            const uint64_t ones = high - low >= 64 ? ~0ull : ((1ull << (high - low)) - 1) << low;
            return ones;
        }
        case 4:
            return random.next() & (random.next() | random.next() << 40);
        default:
            break;
    }
    static const uint64_t EXTREMES[] = {0, 1, ~0ull, ~0ull << 1, 1ull << 62, (1ull << 62) | 1, ~0ull >> 1, 3};
    return EXTREMES[random.below(8)];
}

// The exponent is the stored one, and callers may pass one outside the range: zero or less gives a
// subnormal, and anything above 32766 is held there, since 32767 would mean infinity or NaN.
Extended finiteWithExponent(Random& random, int exponent, bool negative) {
    if (exponent <= 0) {
        // A subnormal: no integer bit, and not zero.
        uint64_t bits = mantissaBits(random) & ~INTEGER_BIT;
        // Positions 0 to 62 only, so that the integer bit stays clear.
        if (bits == 0) bits = 1ull << random.below(63);
        return {bits, static_cast<uint16_t>((negative ? 0x8000 : 0) | 0)};
    }
    if (exponent > 32766) exponent = 32766;
    // The x87 treats a nonzero exponent without the integer bit as an invalid operand, so the bit
    // is forced on whatever shape was drawn.
    return {mantissaBits(random) | INTEGER_BIT, static_cast<uint16_t>((negative ? 0x8000 : 0) | exponent)};
}

// Two draws in seven take the whole range, one each goes to the bottom and the top, and three stay
// within 2^70 of 1.0 either way, where two independent operands are close enough to affect each
// other's last bits.
int randomExponent(Random& random) {
    switch (random.below(7)) {
        case 0:
        case 1:
            return random.between(1, 32766);
        case 2:
            return random.between(0, 80);  // subnormals and the smallest normals
        case 3:
            return random.between(32690, 32766);  // towards overflow
        default:
            break;
    }
    return BIAS + random.between(-70, 70);
}

Extended special(Random& random) {
    const bool negative = random.below(2) == 0;
    const uint16_t sign = negative ? 0x8000 : 0;
    switch (random.below(8)) {
        case 0:
            return {0, sign};
        case 1:
            return {INTEGER_BIT, static_cast<uint16_t>(sign | 0x7FFF)};
        // Bit 62 marks the NaN as quiet; the shift by two keeps the random payload clear of it and
        // of the integer bit.
        case 2: {
            // Quiet NaN with a random payload.
            return {INTEGER_BIT | (1ull << 62) | (random.next() >> 2), static_cast<uint16_t>(sign | 0x7FFF)};
        }
        case 3: {
            uint64_t payload = random.next() >> 2;
            // With no payload and bit 62 clear the pattern would be an infinity.
            if (payload == 0) payload = 1;
            return {INTEGER_BIT | payload, static_cast<uint16_t>(sign | 0x7FFF)};  // signalling
        }
        case 4:
            return {1, sign};  // the smallest subnormal
        case 5:
            return {~0ull, static_cast<uint16_t>(sign | 0x7FFE)};  // the largest finite
        case 6:
            return {INTEGER_BIT, static_cast<uint16_t>(sign | 1)};  // the smallest normal
        default:
            break;
    }
    return {~0ull >> 1, sign};  // the largest subnormal
}

Extended operand(Random& random) {
    if (random.below(10) == 0) return special(random);
    return finiteWithExponent(random, randomExponent(random), random.below(2) == 0);
}

// A second operand: unrelated, close to the first in exponent (sums that
// cancel or need their last bits), the first itself nearly, or a NaN with
// the first one's payload.
Extended partner(Random& random, Extended a) {
    // The exponent without the sign bit; 0x7FFF marks an infinity or a NaN. For such a first
    // operand the two middle branches are skipped, and their share of the picks goes to the
    // special values below.
    const int exponentA = a.signExponent & 0x7FFF;
    const int pick = random.below(20);
    if (pick < 7) return operand(random);
    if (pick < 15 && exponentA != 0x7FFF) {
        // The mantissa is 64 bits wide. At a distance of 63 the smaller operand's top bit still
        // meets the larger one's last bit, at 64 it is worth half of that last bit, and from 65 on
        // the smaller operand can only influence rounding.
        static const int OFFSETS[] = {0, 1, 2, 3, 62, 63, 64, 65, 66, 127, 128, 129};
        int offset = random.below(3) == 0 ? random.between(-140, 140) : OFFSETS[random.below(12)];
        if (random.below(2) == 0) offset = -offset;
        return finiteWithExponent(random, exponentA + offset, random.below(2) == 0);
    }
    if (pick < 18 && exponentA != 0x7FFF && a.mantissa != 0) {
        Extended b = a;
        // A negative step becomes a huge unsigned number, and the addition wraps round to the
        // intended subtraction.
        b.mantissa += static_cast<uint64_t>(random.between(-2, 2));
        // Stepping across the top or bottom of the mantissa can lose the integer bit: all ones
        // plus 2 wraps to 1, which becomes the smallest mantissa plus 1.
        if ((a.signExponent & 0x7FFF) != 0) b.mantissa |= INTEGER_BIT;
        if (b.mantissa == 0) b.mantissa = 1;
        // A subnormal may not gain the integer bit either: the largest subnormal plus 1 turns into
        // a zero here.
        if ((b.signExponent & 0x7FFF) == 0) b.mantissa &= ~INTEGER_BIT;
        if (random.below(2) == 0) b.signExponent ^= 0x8000;
        return b;
    }
    if (pick < 19) {
        Extended b = special(random);
        // The shift drops the integer bit, so what remains is nonzero for a NaN and zero for an
        // infinity.
        if ((a.signExponent & 0x7FFF) == 0x7FFF && (a.mantissa << 1) != 0 && random.below(2) == 0) {
            b = a;
            b.signExponent ^= 0x8000;  // the same NaN payload, other sign
            // Flipping the quiet bit lets a quiet NaN meet a signalling one with the same lower
            // payload bits.
            if (random.below(2) == 0) b.mantissa ^= 1ull << 62;
        }
        return b;
    }
    return special(random);
}

// Around the range of floats, where narrowing rounds to subnormal floats
// or overflows.
Extended narrowingOperand(Random& random) {
    if (random.below(10) == 0) return special(random);
    if (random.below(4) == 0) return operand(random);
    // Floats run from 2^-149, the smallest subnormal, to just under 2^128; the exponents drawn
    // pass both ends.
    return finiteWithExponent(random, BIAS + random.between(-155, 130), random.below(2) == 0);
}

// Each value must fit an int after truncation, because C++ leaves other conversions undefined.
// Exponents up to 30 keep the size below 2^31, and those below 0 give fractions that truncate to
// zero. The one value of size 2^31 is the negative one, which fits.
Extended truncatingOperand(Random& random) {
    if (random.below(1000) == 0) return {INTEGER_BIT, static_cast<uint16_t>(0x8000 | (BIAS + 31))};  // INT_MIN
    if (random.below(20) == 0) return {0, static_cast<uint16_t>(random.below(2) == 0 ? 0x8000 : 0)};
    return finiteWithExponent(random, BIAS + random.between(-3, 30), random.below(2) == 0);
}

double randomDouble(Random& random) {
    uint64_t bits = random.next();
    switch (random.below(5)) {
        case 0:
            bits &= ~(0x7FFull << 52);  // subnormal or zero
            break;
        case 1:
            bits |= 0x7FFull << 52;  // infinity or NaN
            // Keeps sign and exponent and thins out the fraction. A shaped mantissa often has
            // nothing left after the shift, which leaves an infinity; a purely random fraction
            // would almost always be a NaN.
            if (random.below(2) == 0) bits &= ~((1ull << 52) - 1) | (mantissaBits(random) >> 12);
            break;
        case 2:
            // Sign and exponent stay random, while the 52 fraction bits take one of the shapes.
            bits = (bits & (0xFFFull << 52)) | (mantissaBits(random) >> 12);
            break;
        default:
            break;
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int randomInt(Random& random) {
    // INT32_MIN matters most: its size, 2^31, does not fit an int, so a conversion that negates it
    // as an int would overflow.
    static const int EDGES[] = {0, 1, -1, INT32_MAX, INT32_MIN, INT32_MIN + 1, 1 << 30, -(1 << 30), 32767, -32768};
    switch (random.below(4)) {
        case 0:
            return EDGES[random.below(10)];
        case 1:
            return random.between(-40000, 40000);
        default:
            break;
    }
    return static_cast<int>(static_cast<uint32_t>(random.next() >> random.below(32)));
}

// Only the first difference keeps its text. Callers pass an empty one for a match, which spares
// them the formatting on most operations.
void record(Comparison& c, bool differs, const std::string& what) {
    ++c.operations;
    if (!differs) return;
    if (c.differences++ == 0) c.firstDifference = what;
}

// Takes the four arithmetic operations only; any other value would fall through to the division.
Extended x87Binary(Operation operation, long double a, long double b) {
    switch (operation) {
        case Operation::ADD:
            return fromLongDouble(a + b);
        case Operation::SUBTRACT:
            return fromLongDouble(a - b);
        case Operation::MULTIPLY:
            return fromLongDouble(a * b);
        default:
            break;
    }
    return fromLongDouble(a / b);
}

Extended ownBinary(Operation operation, Extended a, Extended b) {
    switch (operation) {
        case Operation::ADD:
            return a + b;
        case Operation::SUBTRACT:
            return a - b;
        case Operation::MULTIPLY:
            return a * b;
        default:
            break;
    }
    return a / b;
}

// One bit for each relation, from < in bit 0 to != in bit 5, which is how to read the numbers in a
// reported difference. 1 against 2 gives 1 + 4 + 32 = 37, equal values give 4 + 8 + 16 = 28, and a
// NaN on either side gives 32.
unsigned x87Relations(long double a, long double b) {
    return (a < b) | (a > b) << 1 | (a <= b) << 2 | (a >= b) << 3 | (a == b) << 4 | (a != b) << 5;
}

unsigned ownRelations(Extended a, Extended b) {
    return (a < b) | (a > b) << 1 | (a <= b) << 2 | (a >= b) << 3 | (a == b) << 4 | (a != b) << 5;
}

}  // namespace

Comparison compareOperation(Operation operation, uint64_t count, uint64_t seed) {
    Comparison c;
    // The operation is added to the start, so that one seed gives the operations different
    // sequences.
    Random random{seed * 0x2545F4914F6CDD1Dull + static_cast<uint64_t>(operation)};
    for (uint64_t i = 0; i < count; ++i) {
        switch (operation) {
            case Operation::ADD:
            case Operation::SUBTRACT:
            case Operation::MULTIPLY:
            case Operation::DIVIDE: {
                const Extended a = operand(random);
                const Extended b = partner(random, a);
                const Extended expected = x87Binary(operation, toLongDouble(a), toLongDouble(b));
                const Extended actual = ownBinary(operation, a, b);
                const bool differs = !same(expected, actual);
                record(
                    c, differs,
                    differs ? hexOf(a) + " " + hexOf(b) + ": x87 " + hexOf(expected) + ", own " + hexOf(actual) : "");
                break;
            }
            case Operation::COMPARE: {
                const Extended a = operand(random);
                // Exactly equal operands are rare otherwise; a NaN drawn this way must also come
                // out unequal to itself.
                const Extended b = random.below(8) == 0 ? a : partner(random, a);
                const unsigned expected = x87Relations(toLongDouble(a), toLongDouble(b));
                const unsigned actual = ownRelations(a, b);
                const bool differs = expected != actual;
                record(c, differs,
                       differs ? hexOf(a) + " " + hexOf(b) + ": x87 " + std::to_string(expected) + ", own " +
                                     std::to_string(actual)
                               : "");
                break;
            }
            case Operation::FLOOR: {
                // Only exponents from 0 to 62 can leave bits on both sides of the point. Most wide
                // draws are whole already or smaller than 1, so half the operands come from the
                // narrower range.
                const Extended a = random.below(2) == 0 ? operand(random) : truncatingOperand(random);
                const Extended expected = fromLongDouble(std::floor(toLongDouble(a)));
                const Extended actual = floor(a);
                const bool differs = !same(expected, actual);
                record(c, differs, differs ? hexOf(a) + ": x87 " + hexOf(expected) + ", own " + hexOf(actual) : "");
                break;
            }
            case Operation::TO_FLOAT: {
                const Extended a = narrowingOperand(random);
                const float expected = static_cast<float>(toLongDouble(a));
                const float actual = toFloat(a);
                // Compares bits, since == would call two equal NaNs different and +0 and -0 the
                // same.
                const bool differs = std::memcmp(&expected, &actual, sizeof expected) != 0;
                char text[96] = "";
                if (differs) std::snprintf(text, sizeof text, ": x87 %a, own %a", expected, actual);
                record(c, differs, differs ? hexOf(a) + text : "");
                break;
            }
            case Operation::FROM_DOUBLE: {
                const double value = randomDouble(random);
                // Widening rounds nothing, as each finite double fits the larger format; a
                // subnormal double becomes a normal number there, and a signalling NaN comes out
                // quiet.
                const Extended expected = fromLongDouble(static_cast<long double>(value));
                const Extended actual = toExtended(value);
                const bool differs = !same(expected, actual);
                char text[64] = "";
                if (differs) std::snprintf(text, sizeof text, "%a", value);
                record(c, differs,
                       differs ? std::string(text) + ": x87 " + hexOf(expected) + ", own " + hexOf(actual) : "");
                break;
            }
            case Operation::FROM_INT: {
                const int value = randomInt(random);
                const Extended expected = fromLongDouble(static_cast<long double>(value));
                const Extended actual = toExtended(value);
                const bool differs = !same(expected, actual);
                record(c, differs,
                       differs ? std::to_string(value) + ": x87 " + hexOf(expected) + ", own " + hexOf(actual) : "");
                break;
            }
            case Operation::TO_INT: {
                const Extended a = truncatingOperand(random);
                const int expected = static_cast<int>(toLongDouble(a));
                const int actual = toInt(a);
                const bool differs = expected != actual;
                record(
                    c, differs,
                    differs ? hexOf(a) + ": x87 " + std::to_string(expected) + ", own " + std::to_string(actual) : "");
                break;
            }
        }
    }
    return c;
}

Comparison compareAddMultiples(uint64_t count, uint64_t seed) {
    Comparison c;
    Random random{seed * 0x9E3779B97F4A7C15ull + 77};
    for (uint64_t i = 0; i < count; ++i) {
        // Mostly a weight widened from a float, as the solver's slices are.
        Extended weight = operand(random);
        if (random.below(10) != 0) {
            float value;
            // Half are any bit pattern, infinities and NaNs included; the others are ratios of
            // ordinary size, with a divisor of at least 1.
            if (random.below(2) == 0) {
                const uint32_t bits = static_cast<uint32_t>(random.next());
                std::memcpy(&value, &bits, sizeof value);
            } else {
                value =
                    static_cast<float>(random.between(-100000, 100000)) / static_cast<float>(random.between(1, 4096));
            }
            weight = toExtended(value);
        }
        const int pick = random.below(10);
        // The reference takes n steps, so half the runs are short. With n = 0 no term is added and
        // the sum must come back bit for bit.
        const int n = pick < 5   ? random.between(0, 100)
                      : pick < 8 ? random.between(100, 5000)
                                 : random.between(5000, 32767);
        // A sum near the weight's size scaled by up to 2^+-80, an unrelated
        // one, or minus the sum of the first j terms exactly, so the running
        // sum meets zero.
        Extended sum = operand(random);
        const int form = random.below(4);
        // An infinite or NaN weight has no size to scale from, so the unrelated sum stays.
        if (form < 2 && (weight.signExponent & 0x7FFF) != 0x7FFF) {
            sum = finiteWithExponent(random, (weight.signExponent & 0x7FFF) + random.between(-80, 80),
                                     random.below(2) == 0);
        } else if (form == 2) {
            const int j = random.between(0, n);
            // The terms 1 to j add up to j * (j + 1) / 2 weights: for j = 3 the start is -6
            // weights, and adding 1, 2 and 3 of them brings it to zero at the third step.
            sum = fromLongDouble(-static_cast<long double>(j) * (j + 1) / 2 * toLongDouble(weight));
        }
        long double expected = toLongDouble(sum);
        const long double wide = toLongDouble(weight);
        // The order is part of the result: each addition rounds to 64 bits before the next one, so
        // a single product with n * (n + 1) / 2 could end in other bits.
        for (int k = 1; k <= n; ++k) expected += static_cast<long double>(k) * wide;
        const Extended actual = addMultiples(sum, weight, n);
        const bool differs = !same(fromLongDouble(expected), actual);
        record(c, differs,
               differs ? hexOf(sum) + " + 1.." + std::to_string(n) + " * " + hexOf(weight) + ": x87 " +
                             hexOf(fromLongDouble(expected)) + ", own " + hexOf(actual)
                       : "");
    }
    return c;
}

Comparison compareFloats(uint64_t first, uint64_t count, uint64_t stride) {
    Comparison c;
    // The counter has 64 bits so that a range can end at 2^32, past the last float, without
    // wrapping. The stride must be above zero, or the loop would not end.
    for (uint64_t bits = first; bits < first + count; bits += stride) {
        const uint32_t pattern = static_cast<uint32_t>(bits);
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        // Through memory, so that the compiler cannot drop the round trip.
        volatile long double widenedByX87 = value;
        const long double wide = widenedByX87;
        const Extended widened = toExtended(value);
        const float expected = static_cast<float>(wide);
        const float actual = toFloat(widened);
        const bool differs =
            !same(fromLongDouble(wide), widened) || std::memcmp(&expected, &actual, sizeof expected) != 0;
        // A float counts as one difference whether the widening, the narrowing or both are wrong,
        // and the text shows all four results. Matches skip record, so no string is built for them
        // in a run that may cover 2^32 floats.
        if (differs) {
            char text[128];
            std::snprintf(text, sizeof text, "float %08x: x87 %s %08x, own %s %08x", static_cast<unsigned>(pattern),
                          hexOf(fromLongDouble(wide)).c_str(),
                          static_cast<unsigned>(__builtin_bit_cast(uint32_t, expected)), hexOf(widened).c_str(),
                          static_cast<unsigned>(__builtin_bit_cast(uint32_t, actual)));
            record(c, true, text);
        } else {
            ++c.operations;
        }
    }
    return c;
}
