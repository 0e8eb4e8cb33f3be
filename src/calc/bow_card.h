// The figures archers look up for an arrow shot from a bow: total weight,
// balance, F.O.C. as this program and as AMO/ATA take it, grains per pound,
// speed, kinetic energy and momentum, for one point weight and for a table
// of stock points. Plain double arithmetic over the set-up's values; a
// figure that cannot be formed from the values is NaN.
#pragma once

#include "state/arrow_setup.h"

// Exact conversions.
inline constexpr double GRAIN_GRAMS = 0.06479891;
inline constexpr double INCH_MM = 25.4;
inline constexpr double FOOT_METRES = 0.3048;
// Grain ft^2/s^2 in a foot-pound, as archery tables take it (2 g, 7000 gr a pound).
inline constexpr double ENERGY_DIVISOR = 450240.0;
// Grain ft/s in a slug-ft/s, as most arrow calculators take it.
inline constexpr double MOMENTUM_DIVISOR = 225400.0;
// The least grains per pound of draw weight most bow makers allow.
inline constexpr double GRAINS_PER_POUND_FLOOR = 5.0;

// The bow's values, in the card's field order 2..6.
enum BowValue {
    BOW_DRAW_WEIGHT,     // peak draw weight, lb
    BOW_DRAW_LENGTH,     // in
    BOW_SPEED_RATING,    // IBO/ATA rating, ft/s; 0: none
    BOW_STRING_WEIGHT,   // grains on the string: peep, loop, silencers
    BOW_MEASURED_SPEED,  // ft/s; 0: use the estimate
    BOW_VALUE_COUNT,
};

struct BowSetup {
    double drawWeight = 50.0;
    double drawLength = 28.0;
    double speedRating = 0.0;
    double stringWeight = 0.0;
    double measuredSpeed = 0.0;
};
// BowSetup's members in BowValue order.
inline constexpr double BowSetup::*BOW_MEMBERS[BOW_VALUE_COUNT] = {
    &BowSetup::drawWeight,   &BowSetup::drawLength,    &BowSetup::speedRating,
    &BowSetup::stringWeight, &BowSetup::measuredSpeed,
};
// One of BowSetup's values by BowValue; a number out of range is a fault of
// the caller and ends the program, as arrowField does.
double& bowValue(BowSetup& bow, int which);
double bowValue(const BowSetup& bow, int which);

// The values a card forms figures from, each value's range: above `low`
// (or from it, when lowIncluded) up to `high`.
struct ValueRange {
    double low;
    bool lowIncluded;
    double high;
};
extern const ValueRange BOW_RANGES[BOW_VALUE_COUNT];
inline constexpr ValueRange POINT_WEIGHT_RANGE{0.0, true, 5000.0};
bool inRange(const ValueRange& range, double value);
bool bowValueInRange(int which, double value);

// True when the set-up's six values can give card figures: all finite,
// the arrow without point longer and heavier than nothing, the point no
// shorter than nothing, none beyond sizes an arrow can have.
bool arrowGivesFigures(const ArrowSetup& arrow);

enum SpeedSource {
    SPEED_NONE,      // no rating and no measured speed, or a bad bow value
    SPEED_MEASURED,  // the measured speed
    SPEED_ESTIMATE,  // the rule of thumb (for other arrows: from the measured one)
};

// Every figure of the card for one point weight.
struct ArrowFigures {
    double pointWeight;       // gr
    double totalWeight;       // gr: arrow without point + point
    double totalGrams;        // g
    double balanceFromFront;  // in, from the front end of the shaft toward the nock
    double balanceFromFrontMm;
    double balanceFromNock;  // in, from the nock end toward the front
    double balanceFromNockMm;
    double focProgram;      // percent, on the whole length with the point
    double focAmo;          // percent, 100 (A - L/2) / L on the length without point
    double grainsPerPound;  // total weight / draw weight
    SpeedSource speedSource;
    double speed;  // ft/s
    double speedMetres;
    double energyFootPounds;  // m v^2 / 450240
    double energyJoules;      // 1/2 m v^2
    double momentumSlugs;     // m v / 225400, slug-ft/s
    double momentumSi;        // m v, kg m/s
};

// The card's figures for the arrow with a point of pointWeight grains.
ArrowFigures arrowFigures(const ArrowSetup& arrow, const BowSetup& bow, double pointWeight);

// The F.O.C. as this program takes it, for a point of pointWeight grains.
double programFoc(const ArrowSetup& arrow, double pointWeight);
// The rule-of-thumb speed of an arrow of totalWeight grains from the bow's
// rating: rating - 10 (30 - draw length) - (total weight - 5 draw weight) / 3
// - string weight / 3. NaN without a rating, with a bad bow value, or when
// the rule leaves no speed.
double estimatedSpeed(const BowSetup& bow, double totalWeight);
// The rule's loss of speed with weight: 1 ft/s for every 3 grains.
inline constexpr double GRAINS_PER_FOOT_PER_SECOND = 3.0;
// The speed of an arrow of totalWeight grains from the same bow as the one
// whose figures are first: first's speed moved by the rule's 1 ft/s for
// every 3 grains the arrow is heavier or lighter (an estimate). NaN where
// first has no speed or the rule leaves none.
double speedMovedByWeight(const ArrowFigures& first, double totalWeight);

// The table of stock points.
inline constexpr int STOCK_POINT_COUNT = 9;
inline constexpr double STOCK_POINTS[STOCK_POINT_COUNT] = {75, 85, 100, 125, 150, 175, 200, 250, 300};
struct StockPointTable {
    ArrowFigures rows[STOCK_POINT_COUNT];
    int nearest;  // the row whose F.O.C. lies nearest the wanted one; -1 for none
};
// With a measured speed, each row's speed is the measured one moved by the
// rule's 1 ft/s for every 3 grains the row's arrow is heavier or lighter
// than the arrow with the chosen point (an estimate).
StockPointTable stockPointTable(const ArrowSetup& arrow, const BowSetup& bow, double chosenPointWeight);
