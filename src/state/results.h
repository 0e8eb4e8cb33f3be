// Derived values: the balance model's and the component solver's.
#pragma once

// Recomputed by computeBalance at every full draw of the main or print screen.
struct BalanceResults {
    float totalLength = 0.0f;         // whole arrow with point, inches
    float focDistance = 0.0f;         // F.O.C. position in front of the centre, inches
    float halfLength = 0.0f;          // half the whole arrow, inches
    float centreToBalance = 0.0f;     // balance without point behind the centre, inches
    float pointLeverArm = 0.0f;       // F.O.C. position forward to the point's balance, inches
    float idealPointWeight = 0.0f;    // point weight for the wanted F.O.C., grains
    float focBalancePosition = 0.0f;  // F.O.C. position from the point's seat, inches
};

// Written by solveMakeBalance.
struct MakeResults {
    float shaftBalance = 0.0f;       // balance from the shaft's front end, inches
    float makeTotalWeight = 0.0f;    // arrow without point, grains
    float makeOverallLength = 0.0f;  // arrow without point, inches
    float insertProtrusion = 0.0f;   // insert standing out of the shaft, inches
};

extern BalanceResults balanceResults;  // computeBalance's
extern MakeResults makeResults;        // solveMakeBalance's
