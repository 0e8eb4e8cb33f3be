#include "platform/base/line_ends.h"

#include <cstring>

namespace {

// The sum of the byte lanes of a word.
inline uint64_t laneSum(uint64_t lanes) {
    uint64_t pairs = (lanes & 0x00FF00FF00FF00FFull) + ((lanes >> 8) & 0x00FF00FF00FF00FFull);
    uint64_t quads = (pairs & 0x0000FFFF0000FFFFull) + ((pairs >> 16) & 0x0000FFFF0000FFFFull);
    return (quads & 0xFFFFFFFFull) + (quads >> 32);
}

// Where the target has vectors of 16 bytes (x86-64's SSE2, AArch64's NEON,
// wasm's SIMD when built for it), each compare gives 0 or -1 a byte and up
// to 255 of them are summed in byte lanes; elsewhere (the web page's plain
// wasm32) the same is done in 64-bit words.
#if (defined(__SSE2__) || defined(__ARM_NEON) || defined(__wasm_simd128__)) && !defined(FLETCHWISE_LINE_ENDS_PORTABLE)
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
constexpr size_t STEP = 16;

// LFs in data[0, steps * STEP), steps <= 255.
size_t countSteps(const char* data, size_t steps) {
    const Bytes16 lf = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    Bytes16 first = {}, second = {};
    size_t k = 0;
    for (; k + 2 <= steps; k += 2) {
        Bytes16 a, b;
        std::memcpy(&a, data + k * STEP, STEP);
        std::memcpy(&b, data + k * STEP + STEP, STEP);
        first -= reinterpret_cast<Bytes16>(a == lf);
        second -= reinterpret_cast<Bytes16>(b == lf);
    }
    if (k < steps) {
        Bytes16 a;
        std::memcpy(&a, data + k * STEP, STEP);
        first -= reinterpret_cast<Bytes16>(a == lf);
    }
    uint64_t words[4];
    std::memcpy(words, &first, STEP);
    std::memcpy(words + 2, &second, STEP);
    return laneSum(words[0]) + laneSum(words[1]) + laneSum(words[2]) + laneSum(words[3]);
}
#else
constexpr size_t STEP = 8;

// LFs in data[0, steps * STEP), steps <= 255: a byte of the word xored
// with LFs is zero exactly where an LF was, and its lane gets a 1.
size_t countSteps(const char* data, size_t steps) {
    constexpr uint64_t ONES = 0x0101010101010101ull;
    constexpr uint64_t LOW7 = ONES * 0x7F;
    uint64_t lanes = 0;
    for (size_t k = 0; k < steps; ++k) {
        uint64_t word;
        std::memcpy(&word, data + k * STEP, STEP);
        const uint64_t x = word ^ (ONES * '\n');
        const uint64_t nonZero = ((x & LOW7) + LOW7) | x;
        lanes += (~nonZero >> 7) & ONES;
    }
    return laneSum(lanes);
}
#endif

constexpr size_t MOST_STEPS = 255;

}  // namespace

size_t countLineEnds(const char* data, size_t size) {
    size_t count = 0;
    size_t at = 0;
    while (size - at >= STEP) {
        size_t steps = (size - at) / STEP;
        if (steps > MOST_STEPS) steps = MOST_STEPS;
        count += countSteps(data + at, steps);
        at += steps * STEP;
    }
    for (; at < size; ++at) count += data[at] == '\n' ? 1 : 0;
    return count;
}

size_t skipLineEnds(const char* data, size_t size, int64_t& count) {
    // Counted a stretch at a time; the stretch that holds the count-th LF
    // is then searched for it.
    constexpr size_t STRETCH = 512;
    size_t at = 0;
    while (at < size) {
        const size_t length = size - at < STRETCH ? size - at : STRETCH;
        const size_t found = countLineEnds(data + at, length);
        if (static_cast<int64_t>(found) < count) {
            count -= static_cast<int64_t>(found);
            at += length;
            continue;
        }
        for (const char* from = data + at;; ++from) {
            from = static_cast<const char*>(std::memchr(from, '\n', static_cast<size_t>(data + size - from)));
            if (--count == 0) return static_cast<size_t>(from - data) + 1;
        }
    }
    return size;
}
