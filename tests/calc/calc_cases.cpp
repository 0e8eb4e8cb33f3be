/*
 * Runs the three calculations on given inputs, writes each run as a line of float bits, and checks
 * a table of such lines by working every case again. A check reads and parses the whole table
 * first, then passes each case's inputs to runCalculation and compares the result bits. The
 * balance and solver runs go through the program's shared set-up and result records, so each run
 * overwrites the last and two must not overlap. Generated inputs come from a small random
 * generator whose state alone decides the sequence.
 */
#include "calc_cases.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "calc/balance.h"
#include "calc/solver.h"
#include "calc/weight.h"
#include "state/state.h"

namespace {

// The words must stay those parseCase accepts, or written lines could not be read back.
const char* kindName(CalcKind kind) {
    switch (kind) {
        case CalcKind::BALANCE:
            return "balance";
        case CalcKind::WEIGHT:
            return "weight";
        case CalcKind::MAKE:
            break;
    }
    return "make";
}

bool readHexFloat(std::istringstream& in, float& value) {
    std::string word;
    // Exactly eight characters are required: "3f800000" reads as 1.0, while "3f8" is refused.
    if (!(in >> word) || word.size() != 8) return false;
    char* end = nullptr;
    const unsigned long bits = std::strtoul(word.c_str(), &end, 16);
    // strtoul stops at the first character that is no hex digit, so "3f80000g" leaves end on the g
    // and fails here.
    if (*end != '\0') return false;
    value = __builtin_bit_cast(float, static_cast<uint32_t>(bits));
    return true;
}

// Comparing bits keeps 0.0 and -0.0 apart, which == would call equal. NaNs are matched first,
// because their bits may differ without meaning a different result.
bool sameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return __builtin_bit_cast(uint32_t, a) == __builtin_bit_cast(uint32_t, b);
}

std::string hexOf(float value) {
    char text[16];
    // Padded with zeros, since readHexFloat takes only eight digits: 0.0 becomes "00000000".
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(__builtin_bit_cast(uint32_t, value)));
    return text;
}

constexpr float INF = std::numeric_limits<float>::infinity();

// What eight typed characters of digits, '.' and '-' read as.
float typedValue(CaseRandom& random) {
    char text[9];
    const int length = 1 + random.below(8);
    int at = 0;
    // The minus counts towards the length, so a length of 1 can give "-" alone, which strtod reads
    // as 0.
    if (random.below(4) == 0) text[at++] = '-';
    // With length 5, a minus and point 3, the text has the form "-12.4". A point at 0 is passed
    // over when a minus stands there.
    const int point = random.below(length + 2);  // beyond the end: none
    while (at < length) {
        text[at] = at == point ? '.' : static_cast<char>('0' + random.below(10));
        ++at;
    }
    text[at] = '\0';
    return static_cast<float>(std::strtod(text, nullptr));
}

// Sizes far from any arrow's, in the library file's exponent notation:
// float subnormals up to the overflow to infinity.
float extremeValue(CaseRandom& random) {
    const double mantissa = 1.0 + random.below(900000) / 100000.0;
    // Exponents run from -46 to 39. The product is worked in double, which holds them all;
    // narrowing then turns 1e-46 into zero and 1e39 into infinity.
    const int exponent = -46 + random.below(86);
    const double value = mantissa * std::pow(10.0, exponent);
    return static_cast<float>(random.below(3) == 0 ? -value : value);
}

float specialValue(CaseRandom& random) {
    static const float SPECIALS[] = {0.0f,
                                     -0.0f,
                                     INF,
                                     -INF,
                                     std::numeric_limits<float>::quiet_NaN(),
                                     std::numeric_limits<float>::max(),
                                     -std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::denorm_min(),
                                     99999999.0f,
                                     -9999999.0f,
                                     0.0000001f,
                                     -0.000001f,
                                     1.0f,
                                     0.5f,
                                     -1.0f};
    return SPECIALS[random.below(static_cast<int>(std::size(SPECIALS)))];
}

// An arrow's figure: a few inches or grains with up to four decimals.
float ordinaryValue(CaseRandom& random) {
    const int scale = 1 + random.below(4);
    // The divisor is a power of ten from 1 to 10000, so 23456 may come out as 23.456 or stay
    // whole.
    const double value = random.below(scale * 10000) / std::pow(10.0, random.below(5));
    return static_cast<float>(random.below(8) == 0 ? -value : value);
}

float wildValue(CaseRandom& random) {
    // The bounds are running totals out of 100: 30 typed, 25 ordinary, 17 extreme, 12 special, 6
    // raw bit patterns and 10 small halves.
    const int pick = random.below(100);
    if (pick < 30) return typedValue(random);
    if (pick < 55) return ordinaryValue(random);
    if (pick < 72) return extremeValue(random);
    if (pick < 84) return specialValue(random);
    // Any 32 bits make some float, so this also reaches subnormals and NaNs with unusual bits.
    if (pick < 90) return __builtin_bit_cast(float, static_cast<uint32_t>(random.next()));
    // Thirteen values from -3 to 3 in steps of a half, so equal inputs and exact zeros turn up
    // easily.
    return static_cast<float>(random.below(13) - 6) / 2.0f;
}

// The shaft's length sets how many slices the solver sums: mostly lengths
// an archer might type or so long that the sums are worked in closed form,
// seldom the few hundred inches that sum the most slices one by one.
float shaftLengthValue(CaseRandom& random) {
    const int pick = random.below(100);
    // From 20 up to just under 35; the next band covers 0 up to just under 5.
    if (pick < 40) return 20.0f + static_cast<float>(random.below(150000)) / 10000.0f;
    if (pick < 55) return static_cast<float>(random.below(50000)) / 10000.0f;
    if (pick < 75) {
        const float huge = std::fabs(extremeValue(random));
        // Small draws are lifted past 1000 to keep this band long: 2.5 becomes 1002.5. Infinity
        // passes as it is.
        return huge > 1000.0f ? huge : 1000.0f + huge;
    }
    if (pick < 85) return -std::fabs(wildValue(random));
    if (pick < 97) return specialValue(random);
    // The rare band, 3 in 100: from 40 up to just under 340.
    return 40.0f + static_cast<float>(random.below(3000000)) / 10000.0f;
}

}  // namespace

// The state advances by a fixed step and only a mixed copy is returned, so a saved state repeats
// the same sequence. Overflow wraps, as unsigned arithmetic does.
uint64_t CaseRandom::next() {
    // splitmix64
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Gives 0 to n - 1. n must be positive: zero would divide by zero, and a negative n would turn
// into a huge divisor.
int CaseRandom::below(int n) {
    return static_cast<int>(next() % static_cast<uint64_t>(n));
}

// Parsing, writing and input drawing all loop to this count, so it must not exceed the 15 slots of
// CalcCase.
int inputCount(CalcKind kind) {
    switch (kind) {
        case CalcKind::BALANCE:
            return ARROW_FIELD_COUNT;
        case CalcKind::WEIGHT:
            return 4;
        case CalcKind::MAKE:
            break;
    }
    return MAKE_FIELD_COUNT;
}

// At most the 7 result slots of CalcCase. Changing a count changes the line format, and tables
// already written no longer parse.
int resultCount(CalcKind kind) {
    switch (kind) {
        case CalcKind::BALANCE:
            return 7;
        case CalcKind::WEIGHT:
            return 1;
        case CalcKind::MAKE:
            break;
    }
    return 5;
}

CalcCase caseOf(CalcKind kind, const float* inputs) {
    CalcCase c;
    c.kind = kind;
    // Slots past the kind's count keep their zero from the default initializer.
    for (int i = 0; i < inputCount(kind); ++i) c.inputs[i] = inputs[i];
    return c;
}

void putBalanceResults(CalcCase& c, const BalanceResults& r) {
    // The order sets the columns of the table, so moving a member here would make existing tables
    // differ.
    const float results[7] = {r.totalLength,   r.focDistance,      r.halfLength,        r.centreToBalance,
                              r.pointLeverArm, r.idealPointWeight, r.focBalancePosition};
    for (int i = 0; i < 7; ++i) c.results[i] = results[i];
}

void putMakeResults(CalcCase& c, const MakeResults& r, float shownBalance) {
    const float results[5] = {r.shaftBalance, r.makeTotalWeight, r.makeOverallLength, r.insertProtrusion, shownBalance};
    for (int i = 0; i < 5; ++i) c.results[i] = results[i];
}

CalcCase runCalculation(CalcKind kind, const float* inputs) {
    // The inputs are copied before anything runs, so the case records what was asked for whatever
    // happens to the shared records.
    CalcCase c = caseOf(kind, inputs);
    switch (kind) {
        case CalcKind::BALANCE:
            for (int i = 0; i < ARROW_FIELD_COUNT; ++i) arrowSetup.*ARROW_MEMBERS[i] = inputs[i];
            computeBalance();
            // computeBalance returns nothing here; its results are read from the shared record,
            // which is current only after the call.
            putBalanceResults(c, balanceResults);
            break;
        case CalcKind::WEIGHT:
            c.results[0] = weightWithoutPoint(inputs[0], inputs[1], inputs[2], inputs[3]);
            break;
        case CalcKind::MAKE:
            // Make fields count from 1 and the inputs from 0, hence k - 1.
            for (int k = 1; k <= MAKE_FIELD_COUNT; ++k) makeField(makeSetup, k) = inputs[k - 1];
            solveMakeBalance();
            c.iterations = makeSolverIterations;
            putMakeResults(c, makeResults, entireArrowBalance());
            break;
    }
    return c;
}

std::string formatCase(const CalcCase& c) {
    std::string line = kindName(c.kind);
    for (int i = 0; i < inputCount(c.kind); ++i) line += " " + hexOf(c.inputs[i]);
    line += " :";
    // The iteration count is decimal and appears only for MAKE; parseCase expects it at this same
    // spot.
    if (c.kind == CalcKind::MAKE) line += " " + std::to_string(c.iterations);
    for (int i = 0; i < resultCount(c.kind); ++i) line += " " + hexOf(c.results[i]);
    return line;
}

// The kind is settled first because it decides how many numbers follow. On failure c may already
// be partly filled, so callers must not use it.
bool parseCase(const std::string& line, CalcCase& c) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word)) return false;
    if (word == "balance")
        c.kind = CalcKind::BALANCE;
    else if (word == "weight")
        c.kind = CalcKind::WEIGHT;
    else if (word == "make")
        c.kind = CalcKind::MAKE;
    else
        return false;
    for (int i = 0; i < inputCount(c.kind); ++i)
        if (!readHexFloat(in, c.inputs[i])) return false;
    if (!(in >> word) || word != ":") return false;
    if (c.kind == CalcKind::MAKE && !(in >> c.iterations)) return false;
    for (int i = 0; i < resultCount(c.kind); ++i)
        if (!readHexFloat(in, c.results[i])) return false;
    // One more word means too many values, and the line is refused.
    return !(in >> word);
}

std::vector<CalcCase> readCaseTable(const std::string& path, std::string& error) {
    std::vector<CalcCase> cases;
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return {};
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Skipped lines are counted too, so an error names the true line of the file.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        CalcCase c;
        if (!parseCase(line, c)) {
            error = path + ":" + std::to_string(number) + ": not a case: " + line;
            // One bad line discards the cases already read, so a damaged table is not checked in
            // part.
            return {};
        }
        cases.push_back(c);
    }
    // An empty list with an empty error means a readable table without cases, which checkCaseTable
    // reports in its own words.
    error.clear();
    return cases;
}

// The expected kind decides what is compared, so both cases should be of the same kind.
std::string caseDifference(const CalcCase& expected, const CalcCase& actual) {
    std::string difference;
    if (expected.kind == CalcKind::MAKE && expected.iterations != actual.iterations) {
        difference +=
            " iterations " + std::to_string(expected.iterations) + " got " + std::to_string(actual.iterations);
    }
    for (int i = 0; i < resultCount(expected.kind); ++i) {
        if (!sameFloat(expected.results[i], actual.results[i])) {
            char text[96];
            // Nine significant digits tell any two finite floats apart; the hex beside them shows
            // the exact bits.
            std::snprintf(text, sizeof text, " result %d %.9g (%s) got %.9g (%s)", i + 1, expected.results[i],
                          hexOf(expected.results[i]).c_str(), actual.results[i], hexOf(actual.results[i]).c_str());
            difference += text;
        }
    }
    // An empty string is the sign of a match, so the case line is put in front only when something
    // differs.
    return difference.empty() ? difference : formatCase(expected) + ":" + difference;
}

int checkCaseTable(const std::string& path, std::FILE* report) {
    std::string error;
    const std::vector<CalcCase> cases = readCaseTable(path, error);
    if (cases.empty()) {
        std::fprintf(report, "%s\n", error.empty() ? "the table holds no case" : error.c_str());
        return -1;
    }
    int differing = 0;
    for (const CalcCase& expected : cases) {
        const std::string difference = caseDifference(expected, runCalculation(expected.kind, expected.inputs));
        if (difference.empty()) continue;
        // Counts cases, not values: a case with three wrong results adds one.
        ++differing;
        std::fprintf(report, "%s\n", difference.c_str());
    }
    std::fprintf(report, "%zu cases, %d differ\n", cases.size(), differing);
    return differing;
}

void wildInputs(CalcKind kind, CaseRandom& random, float* inputs) {
    for (int i = 0; i < inputCount(kind); ++i) inputs[i] = wildValue(random);
    // Input 1 is the shaft length, which sets the solver's work, so it is drawn again from its own
    // bands. The value drawn in the loop is still used up; skipping it would change all later
    // draws from the same state.
    if (kind == CalcKind::MAKE) inputs[1] = shaftLengthValue(random);
}
