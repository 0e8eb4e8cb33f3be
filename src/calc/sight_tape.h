// The sight tape: the mark for a distance is mark(x) = m0 + S tan(a(x)),
// a(x) the launch above the line of sight that brings the arrow to the
// eye's line at x (flight.h's aimAt), m0 and S fitted exactly through the
// two marks the archer shot in on level ground. |S| / (marks per inch) is the distance from
// the eye to the sight those marks imply.
#pragma once

#include "calc/flight.h"

// Eye-to-sight distances of real bows and archers, in; outside them the
// speed or the marks are wrong.
inline constexpr double EYE_TO_SIGHT_LOW_IN = 18.0;
inline constexpr double EYE_TO_SIGHT_HIGH_IN = 42.0;

enum TapeTrouble {
    TAPE_FINE,
    TAPE_NO_FLIGHT,          // the flight gives no figures
    TAPE_NO_MARKS,           // fewer than two marks shot in
    TAPE_BAD_VALUE,          // a mark, its distance, the eye height or the scale out of range
    TAPE_SAME_DISTANCE,      // both marks at one distance
    TAPE_MARK_OUT_OF_REACH,  // a mark's distance lies beyond the arrow's reach
};

struct TapeFit {
    TapeTrouble trouble = TAPE_NO_FLIGHT;
    double m0 = 0.0;
    double scale = 0.0;                            // S, marks; negative on a scale numbered the other way
    double nearDistance = 0.0, farDistance = 0.0;  // the shot-in distances, unit, nearest first
    double nearMark = 0.0, farMark = 0.0;
    double nearAngle = 0.0, farAngle = 0.0;  // their launches, radians
    double eyeToSight = 0.0;                 // in
    bool eyeToSightPlausible = false;
};
// The fit for the card's marks, shot in on the level whatever the
// conditions' slope; flightGood false when the conditions give no figures.
TapeFit fitSightTape(const FlightConditions& conditions, bool flightGood, const FlightSetup& flight);
// The mark for a launch angle (radians above the line of sight).
double tapeMark(const TapeFit& fit, double launchAngle);
// The mark for a distance (unit) and its launch: at a shot-in distance on
// the level, the shot-in mark itself.
double tapeMarkAt(const TapeFit& fit, double distance, double launchAngle, double shotAngle);
// True for a distance (unit) outside the shot-in ones.
bool tapeExtrapolated(const TapeFit& fit, double distance);

// A mark of the tape.
struct TapeMark {
    double distance = 0.0;  // unit
    RowReach reach = ROW_NO_FIGURES;
    double mark = 0.0;  // NaN when not reached or the fit failed
    bool extrapolated = false;
};
// A mark every TAPE_STEP units from TAPE_FIRST to TAPE_LAST.
inline constexpr int TAPE_FIRST = 10, TAPE_LAST = 100, TAPE_STEP = 5;
inline constexpr int TAPE_MARK_COUNT = (TAPE_LAST - TAPE_FIRST) / TAPE_STEP + 1;
struct SightTape {
    TapeFit fit;
    TapeMark marks[TAPE_MARK_COUNT];
};
SightTape sightTape(const FlightConditions& conditions, bool flightGood, const FlightSetup& flight);
