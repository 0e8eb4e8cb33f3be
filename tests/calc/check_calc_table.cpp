// Runs the held table of wild inputs through the calculations and reports
// every case whose results are not the x87 ones: natively and, built by
// emscripten, under node (scripts/test.sh).
//
//   check_calc_table TABLE
#include <cstdio>

#include "calc_cases.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TABLE\n", argv[0]);
        return 2;
    }
    return checkCaseTable(argv[1], stdout) == 0 ? 0 : 1;
}
