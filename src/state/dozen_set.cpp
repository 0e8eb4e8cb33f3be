// A fresh set of arrows, and its typed values by name.
#include "state/dozen_set.h"

DozenSet newDozenSet(const std::string& name) {
    DozenSet set;
    set.name = name;
    // The number is stored in the row because a sort moves rows, after which the index no longer
    // gives it.
    for (int i = 0; i < DOZEN_MAX_ARROWS; ++i) set.rows[i].number = i + 1;
    return set;
}

std::string* typedSetValue(DozenSet& set, DozenSetValue which) {
    // The cast to const picks the other overload; without it this one would call itself. Casting
    // const away is sound because set came in as non-const.
    return const_cast<std::string*>(typedSetValue(static_cast<const DozenSet&>(set), which));
}

const std::string* typedSetValue(const DozenSet& set, DozenSetValue which) {
    switch (which) {
        case SET_ARROWS:
            return &set.arrows;
        case SET_TOLERANCE:
            return &set.tolerance;
        case SET_SPREAD:
            return &set.spread;
        case SET_DISTANCE:
            return &set.distance;
        default:
            return nullptr;
    }
}
