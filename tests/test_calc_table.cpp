// The calculations give the x87's figures: on the held table of wild inputs
// (tests/fixtures/calc, written from the long double code they replace) and
// on fresh wild inputs against that code, kept as the x87 reference.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "calc_cases.h"
#include "reference_case.h"
#include "scratch.h"
#include "x87_long_double.h"

namespace {

// Holds the calculations to long double results in three ways: over the whole held table, over a
// copy of it altered in two places, and on freshly drawn inputs. The table tests go through
// checkCaseTable, which returns the number of differing cases, or -1 for a table it will not take,
// and writes what it finds to a temporary stream. The fresh draws need no file: each kind seeds
// its own generator, and the two runs are compared in memory.
const std::string TABLE = std::string(FLETCHWISE_SOURCE_DIR) + "/tests/fixtures/calc/wild_cases.txt";

TEST(CalcTable, EveryCaseGivesTheX87Results) {
    std::string error;
    const std::vector<CalcCase> cases = readCaseTable(TABLE, error);
    ASSERT_TRUE(error.empty()) << error;
    int kinds[3] = {};
    int solverStops[2] = {};  // after 1 iteration, after all 150
    for (const CalcCase& c : cases) {
        ++kinds[static_cast<int>(c.kind)];
        if (c.kind == CalcKind::MAKE && c.iterations == 1) ++solverStops[0];
        if (c.kind == CalcKind::MAKE && c.iterations == 150) ++solverStops[1];
    }
    // The zero expected below says little about a thin table, so these floors make sure each kind,
    // and both ends of the solver's iteration count, are well represented.
    EXPECT_GE(kinds[0], 1000);
    EXPECT_GE(kinds[1], 1000);
    EXPECT_GE(kinds[2], 300);
    EXPECT_GE(solverStops[0], 100);
    EXPECT_GE(solverStops[1], 100);

    std::FILE* report = std::tmpfile();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(checkCaseTable(TABLE, report), 0);
    std::fclose(report);
}

// The checker that runs under node reports what differs and does not pass
// a table it cannot read.
TEST(CalcTable, CheckerReportsEveryDifference) {
    std::string error;
    std::vector<CalcCase> cases = readCaseTable(TABLE, error);
    ASSERT_GE(cases.size(), 3u);
    const std::string dir = makeScratchDir("calc_table_changed");
    std::string text = "# changed\n";
    int changedBalance = -1, changedMake = -1;
    for (size_t i = 0; i < cases.size(); ++i) {
        CalcCase c = cases[i];
        // A NaN is unequal to itself, so the self-comparison passes over cases whose result 5 is
        // NaN. Flipping the lowest bit of a finite float gives its neighbour: 125.0, 0x42FA0000,
        // becomes 0x42FA0001.
        if (changedBalance < 0 && c.kind == CalcKind::BALANCE && c.results[5] == c.results[5]) {
            // One bit of the ideal point weight.
            c.results[5] = __builtin_bit_cast(float, __builtin_bit_cast(uint32_t, c.results[5]) ^ 1u);
            changedBalance = static_cast<int>(i);
        } else if (changedMake < 0 && c.kind == CalcKind::MAKE && c.iterations == 1) {
            c.iterations = 2;
            changedMake = static_cast<int>(i);
        }
        text += formatCase(c) + "\n";
    }
    ASSERT_GE(changedBalance, 0);
    ASSERT_GE(changedMake, 0);
    writeFile(dir + "/changed.txt", text);

    std::FILE* report = std::tmpfile();
    ASSERT_NE(report, nullptr);
    // Two altered cases give exactly two differences, so the other lines must also survive
    // formatCase and reading back unchanged.
    EXPECT_EQ(checkCaseTable(dir + "/changed.txt", report), 2);
    // C requires a reposition between writing a stream and reading it.
    std::rewind(report);
    std::string written;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, report)) > 0;) written.append(buffer, n);
    std::fclose(report);
    EXPECT_NE(written.find(formatCase(cases[changedBalance]).substr(0, 40)), std::string::npos) << written;
    EXPECT_NE(written.find("iterations 2 got 1"), std::string::npos) << written;

    writeFile(dir + "/broken.txt", "balance 1 2 3\n");
    report = std::tmpfile();
    EXPECT_EQ(checkCaseTable(dir + "/broken.txt", report), -1);
    EXPECT_EQ(checkCaseTable(dir + "/missing.txt", report), -1);
    writeFile(dir + "/empty.txt", "# nothing\n");
    // With no cases there is nothing to differ, so a result of 0 would pass an empty table.
    EXPECT_EQ(checkCaseTable(dir + "/empty.txt", report), -1);
    std::fclose(report);
}

struct FreshCase {
    const char* name;
    CalcKind kind;
    int count;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const FreshCase& c, std::ostream* out) {
    *out << c.name;
}

class FreshWildInputs : public ::testing::TestWithParam<FreshCase> {};

// Fewer in the slow builds (sanitizers, no optimisation).
#ifdef FLETCHWISE_SLOW_BUILD
constexpr int SCALE = 10;
#else
// Divides each kind's count: at 10, the 1500 make cases become 150.
constexpr int SCALE = 1;
#endif

TEST_P(FreshWildInputs, GiveTheX87Results) {
    const FreshCase& fresh = GetParam();
    // Other draws than the table's.
    CaseRandom random{0xF2E5000u + static_cast<uint64_t>(fresh.kind)};
    int differing = 0;
    for (int i = 0; i < fresh.count / SCALE; ++i) {
        float inputs[15];
        wildInputs(fresh.kind, random, inputs);
        const std::string difference =
            caseDifference(runReference<long double>(fresh.kind, inputs), runCalculation(fresh.kind, inputs));
        // The count grows with every difference, but only the first five are printed.
        if (!difference.empty() && ++differing <= 5) ADD_FAILURE() << difference;
    }
    EXPECT_EQ(differing, 0);
}

// GoogleTest wants these name suffixes unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Kinds, FreshWildInputs,
                         ::testing::Values(FreshCase{"Balance", CalcKind::BALANCE, 300000},
                                           FreshCase{"Weight", CalcKind::WEIGHT, 300000},
                                           FreshCase{"Make", CalcKind::MAKE, 1500}),
                         [](const ::testing::TestParamInfo<FreshCase>& info) { return std::string(info.param.name); });

}  // namespace
