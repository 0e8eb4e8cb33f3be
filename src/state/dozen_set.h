// A set of arrows built together (a dozen, or up to 24): each arrow's
// weighed and measured values and the set's own values, every one kept as
// the user typed it, so nothing is rounded on its way to the file. What the
// texts mean and which of them are good is the calculations' business.
#pragma once

#include <string>

inline constexpr int DOZEN_MAX_ARROWS = 24;
inline constexpr int DOZEN_DEFAULT_ARROWS = 12;

// An arrow's typed values, in the table's column order.
enum DozenCell {
    DOZEN_SHAFT,    // grains: the arrow without its point, as weighed
    DOZEN_POINT,    // grains; empty: the set-up's point
    DOZEN_SPINE,    // inches of deflection on the set's test; empty: not measured
    DOZEN_BALANCE,  // inches from the front end of the shaft; empty: not measured
    DOZEN_CELL_COUNT,
};

// The static spine test the deflections were measured on.
enum SpineTest {
    SPINE_ASTM,  // 1.94 lb at the middle of a 28 in span
    SPINE_AMO,   // 2 lb at the middle of a 26 in span
};

struct DozenRow {
    int number = 0;                       // the arrow's own number, 1..DOZEN_MAX_ARROWS
    std::string cells[DOZEN_CELL_COUNT];  // as typed; empty when not given
};

struct DozenSet {
    std::string name;           // 1..DESCRIPTION_MAX characters from space to '}'
    std::string arrows = "12";  // how many rows the table has, as typed
    SpineTest test = SPINE_ASTM;
    std::string tolerance;        // grains, as typed; empty: worked out from spread and distance
    std::string spread = "2";     // inches of vertical spread allowed ...
    std::string distance = "40";  // ... at this many yards
    // Every number 1..DOZEN_MAX_ARROWS once, in the order the table shows
    // them (a sort moves rows, each keeping its number).
    DozenRow rows[DOZEN_MAX_ARROWS];
};

// The set's own values, in the order its file and its panel give them.
enum DozenSetValue { SET_NAME, SET_ARROWS, SET_TEST, SET_TOLERANCE, SET_SPREAD, SET_DISTANCE, DOZEN_SET_VALUE_COUNT };
// The typed text of one of them; null for the name and the test, which are
// not typed numbers.
std::string* typedSetValue(DozenSet& set, DozenSetValue which);
const std::string* typedSetValue(const DozenSet& set, DozenSetValue which);

// A fresh set of that name: rows 1..DOZEN_MAX_ARROWS in order, all empty.
DozenSet newDozenSet(const std::string& name);
