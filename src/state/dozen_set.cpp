// A fresh set of arrows.
#include "state/dozen_set.h"

DozenSet newDozenSet(const std::string& name) {
    DozenSet set;
    set.name = name;
    for (int i = 0; i < DOZEN_MAX_ARROWS; ++i) set.rows[i].number = i + 1;
    return set;
}
