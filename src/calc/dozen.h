// Matching the arrows of a set: each arrow's total weight, F.O.C. and
// spine in three forms; each column's count, mean, lowest, highest, spread
// and sample deviation; the weight tolerance, typed or worked out from the
// spread of impacts a set may have; the pairing of the lightest points with
// the heaviest shafts; and the rows sorted. Plain double arithmetic over
// the set's typed texts; a figure that cannot be formed is NaN.
#pragma once

#include <string>

#include "calc/bow_card.h"
#include "state/arrow_setup.h"
#include "state/dozen_set.h"

// The static spine tests: a load (lb) hung at the middle of a span (in).
inline constexpr double ASTM_LOAD_LB = 1.94;
inline constexpr double ASTM_SPAN_IN = 28.0;
inline constexpr double AMO_LOAD_LB = 2.0;
inline constexpr double AMO_SPAN_IN = 26.0;
// A beam's deflection grows with the load and the cube of the span, so an
// ASTM deflection is the AMO one times (1.94 / 2) (28 / 26)^3 = 1.2115.
inline constexpr double ASTM_PER_AMO = ASTM_LOAD_LB / AMO_LOAD_LB * (ASTM_SPAN_IN / AMO_SPAN_IN) *
                                       (ASTM_SPAN_IN / AMO_SPAN_IN) * (ASTM_SPAN_IN / AMO_SPAN_IN);
// The wood archer's pound spine is this over the AMO deflection in inches.
inline constexpr double POUND_SPINE_INCHES = 26.0;
// Standard gravity, 9.80665 m/s^2, in ft/s^2 (32.174).
inline constexpr double GRAVITY_FEET = 9.80665 / FOOT_METRES;
inline constexpr double INCHES_PER_FOOT = 12.0;
inline constexpr double FEET_PER_YARD = 3.0;

// The ranges of the typed values (ValueRange: above or from low, up to high).
inline constexpr ValueRange SHAFT_WEIGHT_RANGE{0.0, false, 5000.0};  // gr
inline constexpr ValueRange DOZEN_POINT_RANGE{0.0, false, 5000.0};   // gr
inline constexpr ValueRange DEFLECTION_RANGE{0.0, false, 10.0};      // in
inline constexpr ValueRange TOLERANCE_RANGE{0.0, false, 1000.0};     // gr
inline constexpr ValueRange SPREAD_RANGE{0.0, false, 120.0};         // in
inline constexpr ValueRange DISTANCE_RANGE{0.0, false, 200.0};       // yd

// A typed text as a value.
enum TypedState {
    TYPED_EMPTY,  // nothing typed
    TYPED_GOOD,   // a number in its range
    TYPED_BAD,    // not a number, or out of its range
};
struct TypedValue {
    TypedState state;
    double value;  // NaN unless good
};
// A decimal number (a sign, digits, at most one point) in range; anything
// else typed is bad, so "1.2.3" or "-" is never taken for a number.
TypedValue typedValue(const std::string& text, const ValueRange& range);
// The set's number of arrows: a whole number from 1 to DOZEN_MAX_ARROWS.
TypedValue typedArrowCount(const std::string& text);

// The static spine in its three forms; all NaN for a bad deflection.
struct SpineForms {
    double astm;    // in, on the ASTM test
    double amo;     // in, on the AMO test
    double pounds;  // POUND_SPINE_INCHES / AMO deflection
};
SpineForms spineForms(double deflection, SpineTest test);

// A column's figures over its good values. The deviation is the sample's
// (divided by count - 1), NaN for fewer than two values; all NaN for none.
struct ColumnFigures {
    int count;
    double mean, lowest, highest, spread, deviation;
};
// Over the finite values of values[0..count-1]; NaNs are left out.
ColumnFigures columnFigures(const double* values, int count);

// The weight spread a set may have for arrows shot with the same energy to
// part by at most spreadInches at distanceYards: 2 m H v^2 / (g L^2), m the
// mean total weight (gr), v the speed (ft/s). NaN when a value is bad.
double toleranceFromSpread(double meanWeight, double speed, double spreadInches, double distanceYards);

// The speed of an arrow of totalWeight grains from the bow: the measured
// one when there is one (NaN when it is out of its range), else the bow
// card's estimate for that weight.
struct DozenSpeed {
    SpeedSource source;
    double speed;  // ft/s; NaN for none
};
DozenSpeed dozenSpeed(const BowSetup& bow, double totalWeight);

// One arrow of the table, with its figures.
struct DozenArrow {
    int position;  // in set.rows
    int number;
    TypedValue cells[DOZEN_CELL_COUNT];
    bool setupPoint;   // its point cell is empty: it carries the set-up's point
    double point;      // the point it carries, gr; NaN
    double total;      // shaft + point, gr; NaN
    double foc;        // percent on the whole length, from its balance; NaN
    SpineForms spine;  // NaN when not measured or bad
    bool outside;      // its total lies outside the mean +- half the tolerance
};

enum ToleranceSource {
    TOLERANCE_NONE,    // nothing to work it out from, or a bad value
    TOLERANCE_TYPED,   // as typed, in grains
    TOLERANCE_WORKED,  // from the spread at the distance and the speed
};

// Columns with figures: the four typed ones, then the total and the F.O.C.
enum DozenColumn { COLUMN_SHAFT, COLUMN_POINT, COLUMN_SPINE, COLUMN_BALANCE, COLUMN_TOTAL, COLUMN_FOC, COLUMN_COUNT };

struct DozenFigures {
    TypedValue arrowCount;
    int rowCount;                       // arrows shown: the count when good, else DOZEN_MAX_ARROWS
    DozenArrow rows[DOZEN_MAX_ARROWS];  // the first rowCount, in the set's order
    // All NaN (count 0) while the arrow count is bad: it names no set.
    ColumnFigures columns[COLUMN_COUNT];  // the point column over typed points only
    TypedValue toleranceTyped, spread, distance;
    ToleranceSource toleranceSource;
    double tolerance;  // gr; NaN
    DozenSpeed speed;  // for the mean total weight, when the tolerance is worked out
    bool spreadOver;   // the totals' spread exceeds the tolerance
};
// setupPoint: the point weight of an arrow whose point cell is empty (the
// set-up's, in grains). F.O.C. needs the set-up's lengths; a balance must
// lie inside the arrow, from the point's tip to the nock end.
DozenFigures dozenFigures(const DozenSet& set, const ArrowSetup& arrow, const BowSetup& bow, double setupPoint);
// True when a balance position (in from the front end of the shaft) lies
// inside the set-up's arrow.
bool balanceInsideArrow(const ArrowSetup& arrow, double balance);

// The lightest points on the heaviest shafts.
struct PointPair {
    int shaftIndex, pointIndex;  // into the arrays paired
    double shaft, point, total;
};
struct Pairing {
    int count;  // pairs, heaviest shaft first; 0 when fewer than two arrows pair
    PointPair pairs[DOZEN_MAX_ARROWS];
    ColumnFigures before, after;  // the paired arrows' totals as they are, and paired
};
// Pairs the arrows whose shaft and point are both finite (at most
// DOZEN_MAX_ARROWS of count): shafts heaviest first onto points lightest
// first; equal weights keep their order.
Pairing pairPoints(const double* shafts, const double* points, int count);
// The pairing of the set's shown arrows with a typed shaft and point.
Pairing pairDozen(const DozenFigures& figures);
// Moves the typed points of set as pairing (from pairDozen) says.
void applyPairing(DozenSet& set, const DozenFigures& figures, const Pairing& pairing);

enum DozenSort { SORT_NUMBER, SORT_TOTAL, SORT_SPINE, SORT_FOC };
// Sorts the shown rows by the key, smallest first (the spine by its ASTM
// deflection); rows without one follow in number order, and the rows the
// count hides stay after them.
void sortDozen(DozenSet& set, const DozenFigures& figures, DozenSort key);
