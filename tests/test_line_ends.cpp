// Line ends counted and skipped many bytes at a time agree with looking at
// one byte after another: on buffers whose LFs sit at every place of the
// counting's words and vectors and their runs, between bytes that differ
// from an LF in one bit, and on long random text. Built again with the
// 64-bit words the web page counts in.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/line_ends.h"

namespace {

size_t lineEndsOneByOne(const std::string& text) {
    size_t count = 0;
    for (char c : text) count += c == '\n' ? 1 : 0;
    return count;
}

// The offset after the count-th LF, or the size with fewer.
size_t afterOneByOne(const std::string& text, int64_t count) {
    for (size_t at = 0; at < text.size(); ++at)
        if (text[at] == '\n' && --count == 0) return at + 1;
    return text.size();
}

struct TextCase {
    const char* name;
    std::string text;
};

std::vector<TextCase> texts() {
    std::vector<TextCase> cases;
    cases.push_back({"empty", ""});
    cases.push_back({"one LF", "\n"});
    cases.push_back({"no LF", std::string(5000, 'x')});
    cases.push_back({"all LFs", std::string(9000, '\n')});
    // A byte one bit from an LF, and bytes whose high bit is set (a word's
    // carries), all around lone LFs.
    std::string near;
    for (int k = 0; k < 3000; ++k)
        near += k % 7 == 0 ? '\n' : static_cast<char>("\x0b\x08\x8a\x0e\xff\x00\x2a\x0a"[k % 8]);
    cases.push_back({"bytes near an LF", near});
    // An LF at each place of the first 600 bytes in turn, so every place of
    // a word, a vector and the runs of them holds one.
    std::string places;
    for (size_t at = 0; at < 600; ++at) {
        std::string text(600, 'a');
        text[at] = '\n';
        places += text;
    }
    cases.push_back({"an LF at each place", places});
    // Runs of LFs longer than a byte lane can count (255).
    std::string runs = std::string(255 * 16 + 3, '\n') + "x" + std::string(256 * 8 + 1, '\n');
    cases.push_back({"long runs", runs});
    std::string crlf;
    for (int k = 0; k < 4000; ++k) crlf += "line " + std::to_string(k) + (k % 3 == 0 ? "\r\n" : "\n");
    cases.push_back({"library lines", crlf});
    uint64_t state = 7;
    std::string random;
    for (int k = 0; k < 300000; ++k) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        random += static_cast<char>(state >> 60 == 0 ? '\n' : static_cast<char>(state >> 33));
    }
    cases.push_back({"random", random});
    return cases;
}

TEST(LineEnds, CountAgreesWithOneByOneFromEveryStart) {
    for (const TextCase& c : texts()) {
        // Starts and ends off every alignment.
        for (size_t skip = 0; skip < 40; ++skip) {
            for (size_t trim = 0; trim < 3 && skip + trim <= c.text.size(); ++trim) {
                const std::string part = c.text.substr(skip, c.text.size() - skip - trim);
                EXPECT_EQ(countLineEnds(part.data(), part.size()), lineEndsOneByOne(part))
                    << c.name << " from " << skip << ", " << trim << " short of the end";
            }
        }
    }
}

TEST(LineEnds, SkipEndsJustAfterTheCountedLineEnd) {
    for (const TextCase& c : texts()) {
        const int64_t total = static_cast<int64_t>(lineEndsOneByOne(c.text));
        const int64_t step = total > 3000 ? total / 997 : 1;
        for (int64_t count = 1; count <= total + 2; count += step) {
            int64_t left = count;
            const size_t after = skipLineEnds(c.text.data(), c.text.size(), left);
            EXPECT_EQ(after, afterOneByOne(c.text, count)) << c.name << ", " << count << " line ends";
            EXPECT_EQ(left, count <= total ? 0 : count - total) << c.name << ", " << count << " line ends";
        }
    }
}

}  // namespace
