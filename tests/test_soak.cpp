// Long seeded random key scripts over every command of the real program,
// with a library, the help file and a file printer present. A run that is
// not asked to quit must end by its script running out (status 2), one that
// ends with Quit keys by Quit (status 1); each leaves the library made of
// whole 22-line records whose number lines read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "e2e.h"
#include "library/library_file.h"

namespace {

struct WeightedKey {
    const char* token;
    int weight;
};

// Digits and Enter feed every entry field; Esc leaves every screen; the
// command letters, arrows and page keys reach every screen and its lists.
const WeightedKey KEYS[] = {
    {"0", 3},      {"1", 6},       {"2", 6},      {"3", 4},      {"4", 3},       {"5", 3},        {"6", 2},
    {"7", 2},      {"8", 2},       {"9", 2},      {".", 3},      {"-", 1},       {"<Enter>", 14}, {"<Esc>", 10},
    {"<Bksp>", 2}, {"<Up>", 4},    {"<Down>", 4}, {"<Left>", 1}, {"<Right>", 1}, {"<PgUp>", 3},   {"<PgDn>", 3},
    {"<Tab>", 2},  {"<Space>", 2}, {"<Home>", 1}, {"<End>", 1},  {"<F1>", 1},    {"h", 2},        {"e", 4},
    {"E", 1},      {"c", 3},       {"w", 3},      {"m", 3},      {"f", 5},       {"p", 4},        {"a", 2},
    {"s", 3},      {"o", 3},       {"d", 3},      {"S", 1},      {"O", 1},       {"D", 1},        {"q", 1},
    {"x", 1},      {"z", 1},
};

bool isQuitKey(const std::string& token) {
    return token == "<Esc>" || token == "q" || token == "Q";
}

// Quitting takes two quit keys in a row; they never follow each other here,
// so a run goes on to the end of its keys unless asked to quit.
std::string randomScript(uint32_t seed, int keyCount, bool quitAtEnd) {
    std::vector<int> weights;
    for (const WeightedKey& key : KEYS) weights.push_back(key.weight);
    std::mt19937 random(seed);
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    std::string script;
    std::string last;
    for (int i = 0; i < keyCount;) {
        std::string token = KEYS[pick(random)].token;
        if (isQuitKey(token) && isQuitKey(last)) continue;
        script += token;
        script += (++i % 32 == 0) ? "\n" : " ";
        last = token;
    }
    // The shot before the Quit keys shows that the run got that far.
    if (quitAtEnd) script += "<shot before-quit> <Esc><Esc><Esc><Esc><Esc><Esc><Esc><Esc>";
    return script;
}

std::string record(const std::string& description, int seed) {
    std::string text = description + "\n";
    for (int i = 0; i < 21; ++i) text += std::to_string((seed * 5 + i * 3) % 30) + ".5\n";
    return withCrLf(text);
}

// The lines of the library without their line ends; false when a line end
// other than CR LF is found or the last line has none.
bool splitLines(const std::string& bytes, std::vector<std::string>& lines) {
    lines.clear();
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) return false;
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return true;
}

struct SoakCase {
    const char* name;
    uint32_t seed;
    int keys;
    bool quitAtEnd;  // the script ends with Quit keys: status 1, else 2
};
void PrintTo(const SoakCase& c, std::ostream* out) {
    *out << c.name;
}

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, EndsCleanlyAndKeepsTheLibraryWhole) {
    const SoakCase& c = GetParam();
    std::string dir = makeScratchDir(std::string("soak_") + c.name);
    writeFile(dir + "/SAVEFWS.DTA",
              record("First arrow", 1) + record("12 digits first", 2) + record("   ", 3) + record("Last one", 4));
    writeFile(dir + "/fws.hlp", readFile(std::string(FLETCHWISE_SOURCE_DIR) + "/data/fws.hlp"));
    RunResult run =
        runFletchwise(dir, randomScript(c.seed, c.keys, c.quitAtEnd), {{"FLETCHWISE_LPT1_STATUS", "0x90"}}, 120000);
    // An early Quit ends with 1 before the keys run out; a missed one with 2.
    ASSERT_EQ(run.status, c.quitAtEnd ? 1 : 2) << run.err;
    EXPECT_EQ(run.err.find("key script ended") != std::string::npos, !c.quitAtEnd) << run.err;
    if (c.quitAtEnd) {
        EXPECT_TRUE(fileExists(dir + "/before-quit.png")) << "quit before the end of the random keys";
    }
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;

    std::vector<std::string> lines;
    ASSERT_TRUE(splitLines(readFile(dir + "/SAVEFWS.DTA"), lines)) << "every line ends with CR LF";
    ASSERT_EQ(lines.size() % LIBRARY_RECORD_LINES, 0u) << lines.size() << " lines";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i % LIBRARY_RECORD_LINES == 0) {
            EXPECT_LE(lines[i].size(), 48u) << "description of record " << i / LIBRARY_RECORD_LINES + 1;
            continue;
        }
        float value = 0;
        EXPECT_TRUE(parseLibraryNumber(lines[i].c_str(), value)) << "line " << i + 1 << ": " << lines[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak,
                         ::testing::Values(SoakCase{"A", 20241, 15000, false}, SoakCase{"B", 777, 15000, false},
                                           SoakCase{"C", 31337, 15000, true}, SoakCase{"D", 5, 15000, false}),
                         [](const ::testing::TestParamInfo<SoakCase>& info) { return info.param.name; });

}  // namespace
