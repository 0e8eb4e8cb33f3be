// The arrow in flight: a point mass under gravity with air drag along its
// path, a deceleration k v^2 against its speed through the air, integrated
// step by step (fourth-order Runge-Kutta, steps of FLIGHT_STEP_S) in the
// plane of the line of sight, gravity turned by the shot's slope and a
// steady wind across the range. Distances are along the line of sight.
// Plain double arithmetic; a figure that cannot be formed is NaN.
#pragma once

#include "calc/bow_card.h"

// Standard gravity, 9.80665 m/s^2.
inline constexpr double GRAVITY_FPS2 = 32.174;
// Air of the standard atmosphere at sea level (1.225 kg/m^3), lb/ft^3, and
// its fall with altitude: rho0 (1 - LAPSE h)^EXPONENT, h in metres.
inline constexpr double SEA_LEVEL_AIR_LB_FT3 = 0.07647;
inline constexpr double ATMOSPHERE_LAPSE_PER_M = 2.25577e-5;
inline constexpr double ATMOSPHERE_EXPONENT = 4.2559;
// Exact conversions.
inline constexpr double GRAINS_PER_POUND = 7000.0;
inline constexpr double YARD_FEET = 3.0;
inline constexpr double MILE_FEET = 5280.0;
inline constexpr double INCH_FEET = 1.0 / 12.0;
// The integration's step, s, and the steepest launch that counts as a shot.
inline constexpr double FLIGHT_STEP_S = 0.001;
inline constexpr double STEEPEST_LAUNCH_DEG = 45.0;
// Drag coefficients of fletched arrows measured in wind tunnels and free
// flight lie about 1.5 to 3; outside these the card warns.
inline constexpr double PLAUSIBLE_DRAG_LOW = 1.0;
inline constexpr double PLAUSIBLE_DRAG_HIGH = 4.0;

enum DistanceUnit {
    UNIT_YARDS,
    UNIT_METRES,
};
// Feet in one unit.
double unitFeet(DistanceUnit unit);

// The flight's values besides the bow's, in their bow.cfg order after the
// distance unit.
enum FlightValue {
    FLIGHT_CHRONO1_DISTANCE,  // where the measured speed was taken, unit; 0: at the bow
    FLIGHT_CHRONO2_SPEED,     // a second chronograph reading, ft/s; 0: none
    FLIGHT_CHRONO2_DISTANCE,  // where it was taken, unit
    FLIGHT_SHAFT_DIAMETER,    // outside diameter, in
    FLIGHT_DRAG_COEFFICIENT,  // on the shaft's cross-section
    FLIGHT_ALTITUDE,          // ft above sea level
    FLIGHT_CROSSWIND,         // mph across the range
    FLIGHT_EYE_ABOVE_ARROW,   // in, at full draw
    FLIGHT_MARK1_DISTANCE,    // unit; 0: no mark
    FLIGHT_MARK1,             // on the sight's scale
    FLIGHT_MARK2_DISTANCE,
    FLIGHT_MARK2,
    FLIGHT_MARKS_PER_INCH,  // of the sight's scale
    FLIGHT_SHOT_ANGLE,      // degrees, up the slope positive
    FLIGHT_VALUE_COUNT,
};

struct FlightSetup {
    DistanceUnit unit = UNIT_YARDS;
    double chrono1Distance = 0.0;
    double chrono2Speed = 0.0;
    double chrono2Distance = 0.0;
    double shaftDiameter = 0.300;
    double dragCoefficient = 2.6;
    double altitude = 0.0;
    double crosswind = 10.0;
    double eyeAboveArrow = 3.5;
    double mark1Distance = 0.0;
    double mark1 = 0.0;
    double mark2Distance = 0.0;
    double mark2 = 0.0;
    double marksPerInch = 25.4;
    double shotAngle = 0.0;
};
// FlightSetup's values in FlightValue order.
inline constexpr double FlightSetup::*FLIGHT_MEMBERS[FLIGHT_VALUE_COUNT] = {
    &FlightSetup::chrono1Distance, &FlightSetup::chrono2Speed,    &FlightSetup::chrono2Distance,
    &FlightSetup::shaftDiameter,   &FlightSetup::dragCoefficient, &FlightSetup::altitude,
    &FlightSetup::crosswind,       &FlightSetup::eyeAboveArrow,   &FlightSetup::mark1Distance,
    &FlightSetup::mark1,           &FlightSetup::mark2Distance,   &FlightSetup::mark2,
    &FlightSetup::marksPerInch,    &FlightSetup::shotAngle,
};
extern const ValueRange FLIGHT_RANGES[FLIGHT_VALUE_COUNT];
// One of the values by FlightValue; a number out of range is the caller's
// fault and ends the program.
double& flightValue(FlightSetup& flight, int which);
double flightValue(const FlightSetup& flight, int which);
bool flightValueInRange(int which, double value);

// Air density at an altitude (ft), lb/ft^3; NaN outside the altitude range.
double airDensity(double altitudeFeet);

// Where the drag factor comes from.
enum DragSource {
    DRAG_NONE,       // no figures: see DragFactor::trouble
    DRAG_MEASURED,   // from two speeds: the card's and the second reading
    DRAG_ESTIMATED,  // from the shaft's diameter and the drag coefficient
};
enum DragTrouble {
    DRAG_FINE,
    DRAG_NO_SPEED,            // the card has no speed (or no weight) to start from
    DRAG_BAD_VALUE,           // a value it needs is out of its range
    DRAG_SECOND_NOT_SLOWER,   // the second reading is not slower than the first
    DRAG_SECOND_NOT_FARTHER,  // nor farther from the bow
};
struct DragFactor {
    DragSource source = DRAG_NONE;
    DragTrouble trouble = DRAG_NO_SPEED;
    double k = 0.0;           // 1/ft
    double speedAtBow = 0.0;  // ft/s
};
// The drag factor and the speed at the bow for an arrow of the card's
// figures (its total weight and speed, measured or estimated). A second
// reading v2 at x2 beside the speed v1 at x1 gives k = ln(v1 / v2) / (x2 - x1)
// and v0 = v1 e^(k x1); an estimated speed is taken at the bow. Without a
// second reading, k = rho Cd (pi D^2 / 4) / (2 m).
DragFactor dragFactor(const ArrowFigures& figures, const FlightSetup& flight);

// What a shot flies through.
struct FlightConditions {
    double speedAtBow;  // ft/s
    double k;           // 1/ft
    double gravity;     // ft/s^2
    double shotAngle;   // degrees, up the slope positive
    double crosswind;   // ft/s across the range
};
// The conditions of the card's arrow; false when any figure they take
// cannot be formed (the shot angle or wind out of range, no drag factor).
bool flightConditions(const DragFactor& drag, const FlightSetup& flight, FlightConditions& conditions);

// Where a shot crosses the plane square to the line of sight at a distance.
struct Crossing {
    bool reached = false;
    double time = 0.0;    // s
    double speed = 0.0;   // ft/s
    double height = 0.0;  // ft above the line of sight
    double drift = 0.0;   // ft downwind
};
// A shot leaving startHeight (ft above the line of sight; below is
// negative) at launchAngle (radians above the line of sight), crossing
// each of count distances (ft, ascending). A distance is not reached when
// the arrow stops gaining ground along the line, falls more than
// FLIGHT_FLOOR_FT below it, or flies past FLIGHT_LONGEST_S.
inline constexpr double FLIGHT_FLOOR_FT = 1000.0;
inline constexpr double FLIGHT_LONGEST_S = 30.0;
void flyShot(const FlightConditions& conditions, double launchAngle, double startHeight, const double* distances,
             int count, Crossing* crossings);

// The launch that brings an arrow leaving eyeAbove (ft) below the eye to
// the eye's line at a distance (ft): the lowest angle up to
// STEEPEST_LAUNCH_DEG. reached is false when none does.
struct Aim {
    bool reached = false;
    double angle = 0.0;  // radians above the line of sight
    Crossing at;
};
Aim aimAt(const FlightConditions& conditions, double distance, double eyeAbove);

// Whether a distance of the table or the tape is reached.
enum RowReach {
    ROW_NO_FIGURES,  // the flight gives none, or no eye height to aim from
    ROW_REACHED,
    ROW_OUT_OF_REACH,  // no launch up to the steepest brings the arrow there
};
// aimAt for each of count distances (ft, ascending), with one level launch
// to start them all from.
void aimAtEach(const FlightConditions& conditions, const double* distances, int count, double eyeAbove, Aim* aims);
