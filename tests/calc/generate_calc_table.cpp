// Writes the held table of wild inputs (tests/fixtures/calc/wild_cases.txt)
// from the x87 reference: the calculations in long double as the desktop
// program has always worked them. Half of each kind's cases are ones on
// which IEEE binary128 (the web page's long double once) gives other
// results, so the table shows an arithmetic that is not the x87's.
//
//   generate_calc_table > tests/fixtures/calc/wild_cases.txt
//   generate_calc_table compare N   the reference against src/calc on N
//                                   wild cases of each kind
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "calc_cases.h"
#include "reference_case.h"
#include "x87_long_double.h"

namespace {

// The long double result, which is what gets printed, and whether the binary128 run of the same
// inputs differed from it.
struct Candidate {
    CalcCase x87;
    bool partsFromBinary128 = false;
};

// Candidates first..first+count of a kind, worked on several threads; the
// same index always gives the same inputs.
std::vector<Candidate> candidates(CalcKind kind, uint64_t first, int count) {
    // Sized in advance so that each worker writes its own elements and no lock is needed.
    std::vector<Candidate> out(static_cast<size_t>(count));
    const int threads = 8;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop goes on changing it; the rest is shared by
        // reference and outlives the workers, which are joined before the return.
        workers.emplace_back([&, t] {
            // Worker t takes t, t + 8, t + 16 and so on, which spreads the slow cases over the
            // threads.
            for (int i = t; i < count; i += threads) {
                // The seed depends on index and kind alone, so neither the number of threads nor
                // the batch size affects a case.
                CaseRandom random{(first + static_cast<uint64_t>(i)) * 0x100000001B3ull + static_cast<uint64_t>(kind)};
                float inputs[15];
                wildInputs(kind, random, inputs);
                out[static_cast<size_t>(i)].x87 = runReference<long double>(kind, inputs);
                const CalcCase quad = runReference<__float128>(kind, inputs);
                // An empty text from caseDifference means that the two runs agree.
                out[static_cast<size_t>(i)].partsFromBinary128 =
                    !caseDifference(out[static_cast<size_t>(i)].x87, quad).empty();
            }
        });
    }
    for (std::thread& w : workers) w.join();
    return out;
}

// Cases that must be in the table whatever the draw: the worked example,
// a bare shaft, nothing at all, and inputs that could keep the solver busy.
std::vector<CalcCase> namedCases() {
    const float inf = __builtin_inff();
    const float nan = __builtin_nanf("");
    const float worked[15] = {9, 29, 12, 1, 0.5f, 1, 18, 4, 1.5f, 1.25f, 3, 10, 0.9f, 0.6f, 0.3f};
    const float slow[15] = {10.1f, 28.14f, 24.3f, 1, 0.53f, 1, 19.1f, 4, 1.45f, 1.35f, 3.8f, 7.5f, 0.9f, 0.6f, 0.3f};
    std::vector<std::vector<float>> makes;
    makes.emplace_back(worked, worked + 15);
    makes.emplace_back(slow, slow + 15);
    makes.emplace_back(15, 0.0f);
    for (float length : {29.0f, 300.0f, 327.67f, 327.68f, 99999999.0f, inf, -inf, nan}) {
        std::vector<float> v(worked, worked + 15);
        v[1] = length;
        makes.push_back(v);
    }
    // Field numbers count from 1, hence the index field - 1. Each of these four fields is replaced
    // in turn by infinity, NaN and a huge negative number, with the other fourteen left as worked.
    for (int field : {1, 3, 5, 12}) {
        for (float value : {inf, nan, -99999999.0f}) {
            std::vector<float> v(worked, worked + 15);
            v[field - 1] = value;
            makes.push_back(v);
        }
    }
    std::vector<CalcCase> cases;
    const float defaults[6] = {8, 14.5625f, 27.45f, 394, 0.875f, 0.125f};
    cases.push_back(runReference<long double>(CalcKind::BALANCE, defaults));
    // With nothing entered the lever arm is zero, so the ideal point weight is 0 / 0, a NaN. The
    // table holds that result like any other.
    const float zeros[15] = {};
    cases.push_back(runReference<long double>(CalcKind::BALANCE, zeros));
    const float weight[4] = {100, 15, 12, 0.5f};
    cases.push_back(runReference<long double>(CalcKind::WEIGHT, weight));
    // Equal balances make the divisor zero: 12.5 * 100 / (12.5 - 12.5) is infinity.
    const float equalArms[4] = {100, 12, 12, 0.5f};
    cases.push_back(runReference<long double>(CalcKind::WEIGHT, equalArms));
    for (const std::vector<float>& v : makes) cases.push_back(runReference<long double>(CalcKind::MAKE, v.data()));
    return cases;
}

// Runs the same inputs through the reference and the program's own calculation, prints the first
// five differences of each kind, and returns the exit status: 0 only if no case differed.
int compare(int count) {
    int failures = 0;
    for (CalcKind kind : {CalcKind::BALANCE, CalcKind::WEIGHT, CalcKind::MAKE}) {
        // A fixed seed for each kind, so a reported difference comes back on the next run.
        CaseRandom random{0x5EED0000u + static_cast<uint64_t>(kind)};
        int differing = 0;
        for (int i = 0; i < count; ++i) {
            float inputs[15];
            wildInputs(kind, random, inputs);
            const std::string difference =
                caseDifference(runReference<long double>(kind, inputs), runCalculation(kind, inputs));
            // The order of the two conditions matters: differing goes up only for a real
            // difference, and goes on counting after the printing stops.
            if (!difference.empty() && ++differing <= 5) std::printf("%s\n", difference.c_str());
        }
        std::printf("%d of %d differ\n", differing, count);
        failures += differing;
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "compare") == 0) return compare(std::atoi(argv[2]));
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s [compare N]\n", argv[0]);
        return 2;
    }
    struct Quota {
        CalcKind kind;
        int cases;
    };
    // Totals for the drawn cases, half of them parting from binary128. The named cases are printed
    // on top of these.
    const Quota quotas[] = {{CalcKind::BALANCE, 1200}, {CalcKind::WEIGHT, 1200}, {CalcKind::MAKE, 400}};

    std::printf("# The calculations on wild inputs, as x87 long double works them.\n");
    std::printf("# Written by tests/calc/generate_calc_table.cpp; each line is one run:\n");
    std::printf("#   balance FOC BALANCE LENGTH WEIGHT POINT_LENGTH POINT_BALANCE : the seven balance results\n");
    std::printf("#   weight POINT_WEIGHT WITHOUT WITH POINT_ONLY : the weight without point\n");
    std::printf("#   make FIFTEEN_VALUES : ITERATIONS SHAFT_BALANCE WEIGHT LENGTH PROTRUSION SHOWN_BALANCE\n");
    std::printf("# every float as the hex digits of its bits.\n");
    for (const CalcCase& c : namedCases()) std::printf("%s\n", formatCase(c).c_str());
    for (const Quota& quota : quotas) {
        int parting = 0, other = 0, scanned = 0;
        const int half = quota.cases / 2;
        // Goes on until both halves are full, so a kind whose results never parted, or always did,
        // would keep it scanning.
        while (parting < half || other < quota.cases - half) {
            const int batch = 4096;
            for (const Candidate& c : candidates(quota.kind, static_cast<uint64_t>(scanned), batch)) {
                // Refers to the counter of the half this candidate belongs to, so the increment
                // below updates the right one. Surplus candidates of a full half are passed over.
                int& kept = c.partsFromBinary128 ? parting : other;
                const int limit = c.partsFromBinary128 ? half : quota.cases - half;
                if (kept >= limit) continue;
                ++kept;
                std::printf("%s\n", formatCase(c.x87).c_str());
            }
            // The next batch starts at the next unused index, so no candidate is drawn twice.
            // Printing follows index order, which keeps the table the same from run to run.
            scanned += batch;
        }
        // Goes to stderr because stdout is the table itself.
        std::fprintf(stderr, "%d cases, %d of them parting from binary128, from %d candidates\n", quota.cases, parting,
                     scanned);
    }
    return 0;
}
