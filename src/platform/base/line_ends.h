// Line ends (LF bytes) in a buffer, counted many bytes at a time rather than
// looked for one by one: the library's records are found by counting lines,
// and its files run to millions of them.
#pragma once

#include <cstddef>
#include <cstdint>

// The number of LF bytes in data[0, size).
size_t countLineEnds(const char* data, size_t size);

// The offset just after the count-th LF of data[0, size), count then 0; with
// fewer LFs there, size, count lowered by those there were. count >= 1.
size_t skipLineEnds(const char* data, size_t size, int64_t& count);
