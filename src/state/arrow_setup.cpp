/*
 * Turns field numbers into references to the set-up records' members, through the member tables.
 */
#include "state/arrow_setup.h"

#include <cstdio>

#include "platform/base/program_end.h"

void noSuchField(const char* record, int n) {
    std::fprintf(stderr, "internal error: %s has no field %d\n", record, n);
    endProgram(1);
}

float& arrowField(ArrowSetup& setup, int n) {
    if (n < 1 || n > ARROW_FIELD_COUNT) noSuchField("the set-up", n);
    // Field 5 is ARROW_MEMBERS[4], pointLength, though pointBalance comes before it in storage.
    return setup.*ARROW_MEMBERS[n - 1];
}

float& makeField(MakeSetup& setup, int k) {
    if (k < 1 || k > MAKE_FIELD_COUNT) noSuchField("the Make set-up", k);
    return setup.*MAKE_MEMBERS[k - 1];
}
