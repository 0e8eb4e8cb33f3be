// The set-up records: the six main quantities and the fifteen Make components.
#pragma once

// The six main quantities, in storage order (pointBalance before pointLength).
struct ArrowSetup {
    float focPercent = 8.0f;               // wanted front of centre, percent (field 1)
    float balanceWithoutPoint = 14.5625f;  // inches from the point's seat toward the nock (field 2)
    float lengthWithoutPoint = 27.45f;     // inches (field 3)
    float weightWithoutPoint = 394.0f;     // grains (field 4)
    float pointBalance = 0.125f;           // inches from the seating shoulder toward the tip (field 6)
    float pointLength = 0.875f;            // inches, shoulder to tip (field 5)
};

// The Make screen's component quantities, in its field order 1..15.
struct MakeSetup {
    float shaftWeightPerInch = 0.0f;  // grains per inch (1)
    float shaftLength = 0.0f;         // inches (2)
    float insertWeight = 0.0f;        // grains (3)
    float insertLength = 0.0f;        // inches (4)
    float insertBalance = 0.0f;       // inches from the shaft's front end (5)
    float insertPlacement = 0.0f;     // inches of insert inside the shaft (6)
    float fletchingWeight = 0.0f;     // grains (7)
    float fletchingLength = 0.0f;     // inches, not used by the solver (8)
    float fletchingBalance = 0.0f;    // inches (9)
    float fletchingPlacement = 0.0f;  // inches from the shaft's rear end (10)
    float glueWeight = 0.0f;          // grains, acts with the fletching (11)
    float nockWeight = 0.0f;          // grains (12)
    float nockLength = 0.0f;          // inches (13)
    float nockBalance = 0.0f;         // inches (14)
    float nockPlacement = 0.0f;       // inches of nock inside the shaft (15)
};

inline constexpr int ARROW_FIELD_COUNT = 6;
inline constexpr int MAKE_FIELD_COUNT = 15;

// ArrowSetup's members in the main screen's field order 1..6 (index 0..5),
// which is also the library file's order.
inline constexpr float ArrowSetup::*ARROW_MEMBERS[ARROW_FIELD_COUNT] = {
    &ArrowSetup::focPercent,         &ArrowSetup::balanceWithoutPoint, &ArrowSetup::lengthWithoutPoint,
    &ArrowSetup::weightWithoutPoint, &ArrowSetup::pointLength,         &ArrowSetup::pointBalance,
};
// MakeSetup's members in the Make screen's field order 1..15 (index 0..14).
inline constexpr float MakeSetup::*MAKE_MEMBERS[MAKE_FIELD_COUNT] = {
    &MakeSetup::shaftWeightPerInch, &MakeSetup::shaftLength,     &MakeSetup::insertWeight,
    &MakeSetup::insertLength,       &MakeSetup::insertBalance,   &MakeSetup::insertPlacement,
    &MakeSetup::fletchingWeight,    &MakeSetup::fletchingLength, &MakeSetup::fletchingBalance,
    &MakeSetup::fletchingPlacement, &MakeSetup::glueWeight,      &MakeSetup::nockWeight,
    &MakeSetup::nockLength,         &MakeSetup::nockBalance,     &MakeSetup::nockPlacement,
};

// A field number outside a record's table is a fault of the caller: the
// program ends (status 1) with "internal error: <record> has no field <n>"
// on standard error instead of touching other memory.
[[noreturn]] void noSuchField(const char* record, int n);

// Field n (1..6) of an ArrowSetup; a number outside 1..6 ends the program.
float& arrowField(ArrowSetup& setup, int n);
// Field k (1..15) of a MakeSetup, likewise.
float& makeField(MakeSetup& setup, int k);

extern ArrowSetup arrowSetup;  // the current set-up (Edit, Weight, File's Open)
extern MakeSetup makeSetup;    // the Make screen's values, kept between Make commands (Make, File's Open)
