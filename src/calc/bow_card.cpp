// The bow card's figures. The balance of the whole arrow comes from the
// moments of its two parts about the front end of the shaft: the arrow
// without point at its balance position behind it, the point at its own
// balance position in front of it.
#include "calc/bow_card.h"

#include <cmath>
#include <limits>

namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

// Beyond these the values are no arrow's, and their figures would not fit
// any column of the card.
constexpr double LONGEST_ARROW = 1000.0;   // in
constexpr double HEAVIEST_ARROW = 1.0e5;   // gr
constexpr double LONGEST_POINT = 100.0;    // in
constexpr double FARTHEST_BALANCE = 1000;  // in, either way from the front end

// The rule of thumb's figures: the rating is for 30 in of draw and 5 gr a
// pound; 10 ft/s an inch of draw, 1 ft/s every 3 gr.
constexpr double RATED_DRAW_LENGTH = 30.0;
constexpr double SPEED_PER_INCH = 10.0;
constexpr double RATED_GRAINS_PER_POUND = 5.0;

void setSpeed(ArrowFigures& f, SpeedSource source, double speed) {
    f.speedSource = source;
    f.speed = speed;
    f.speedMetres = NONE;
    f.energyFootPounds = f.energyJoules = NONE;
    f.momentumSlugs = f.momentumSi = NONE;
    if (!std::isfinite(speed) || !std::isfinite(f.totalWeight)) {
        f.speed = NONE;
        return;
    }
    const double kilograms = f.totalWeight * GRAIN_GRAMS / 1000.0;
    const double metres = speed * FOOT_METRES;
    f.speedMetres = metres;
    f.energyFootPounds = f.totalWeight * speed * speed / ENERGY_DIVISOR;
    f.energyJoules = 0.5 * kilograms * metres * metres;
    f.momentumSlugs = f.totalWeight * speed / MOMENTUM_DIVISOR;
    f.momentumSi = kilograms * metres;
}

ArrowFigures noFigures(double pointWeight) {
    ArrowFigures f;
    f.pointWeight = pointWeight;
    f.totalWeight = f.totalGrams = NONE;
    f.balanceFromFront = f.balanceFromFrontMm = f.balanceFromNock = f.balanceFromNockMm = NONE;
    f.focProgram = f.focAmo = f.grainsPerPound = NONE;
    setSpeed(f, SPEED_NONE, NONE);
    return f;
}

bool within(double value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
}

}  // namespace

const ValueRange BOW_RANGES[BOW_VALUE_COUNT] = {
    {0.0, false, 300.0},  // draw weight: above 0 to 300 lb
    {0.0, false, 40.0},   // draw length: above 0 to 40 in
    {0.0, true, 500.0},   // speed rating: 0 (none) to 500 ft/s
    {0.0, true, 500.0},   // string weight: 0 to 500 gr
    {0.0, true, 1000.0},  // measured speed: 0 (none) to 1000 ft/s
};

double& bowValue(BowSetup& bow, int which) {
    if (which < 0 || which >= BOW_VALUE_COUNT) noSuchField("the bow", which);
    return bow.*BOW_MEMBERS[which];
}

double bowValue(const BowSetup& bow, int which) {
    if (which < 0 || which >= BOW_VALUE_COUNT) noSuchField("the bow", which);
    return bow.*BOW_MEMBERS[which];
}

bool inRange(const ValueRange& range, double value) {
    if (!std::isfinite(value) || value > range.high) return false;
    return range.lowIncluded ? value >= range.low : value > range.low;
}

bool bowValueInRange(int which, double value) {
    if (which < 0 || which >= BOW_VALUE_COUNT) return false;
    return inRange(BOW_RANGES[which], value);
}

bool arrowGivesFigures(const ArrowSetup& arrow) {
    return within(arrow.lengthWithoutPoint, 0.0, LONGEST_ARROW) && arrow.lengthWithoutPoint > 0.0f &&
           within(arrow.weightWithoutPoint, 0.0, HEAVIEST_ARROW) && arrow.weightWithoutPoint > 0.0f &&
           within(arrow.pointLength, 0.0, LONGEST_POINT) && within(arrow.pointBalance, -LONGEST_POINT, LONGEST_POINT) &&
           within(arrow.balanceWithoutPoint, -FARTHEST_BALANCE, FARTHEST_BALANCE);
}

double programFoc(const ArrowSetup& arrow, double pointWeight) {
    if (!arrowGivesFigures(arrow) || !inRange(POINT_WEIGHT_RANGE, pointWeight)) return NONE;
    const double weight = arrow.weightWithoutPoint, length = arrow.lengthWithoutPoint;
    const double pointLength = arrow.pointLength;
    const double balance =
        (weight * arrow.balanceWithoutPoint - pointWeight * arrow.pointBalance) / (weight + pointWeight);
    const double totalLength = length + pointLength;
    const double centre = totalLength / 2.0 - pointLength;  // from the front end of the shaft
    return 100.0 * (centre - balance) / totalLength;
}

double estimatedSpeed(const BowSetup& bow, double totalWeight) {
    for (int which = 0; which < BOW_VALUE_COUNT; ++which)
        if (which != BOW_MEASURED_SPEED && !bowValueInRange(which, bowValue(bow, which))) return NONE;
    if (!(bow.speedRating > 0.0) || !std::isfinite(totalWeight) || !(totalWeight > 0.0)) return NONE;
    const double speed = bow.speedRating - SPEED_PER_INCH * (RATED_DRAW_LENGTH - bow.drawLength) -
                         (totalWeight - RATED_GRAINS_PER_POUND * bow.drawWeight) / GRAINS_PER_FOOT_PER_SECOND -
                         bow.stringWeight / GRAINS_PER_FOOT_PER_SECOND;
    return speed > 0.0 ? speed : NONE;
}

double speedMovedByWeight(const ArrowFigures& first, double totalWeight) {
    const double speed = first.speed - (totalWeight - first.totalWeight) / GRAINS_PER_FOOT_PER_SECOND;
    return speed > 0.0 ? speed : NONE;
}

ArrowFigures arrowFigures(const ArrowSetup& arrow, const BowSetup& bow, double pointWeight) {
    ArrowFigures f = noFigures(pointWeight);
    if (!arrowGivesFigures(arrow) || !inRange(POINT_WEIGHT_RANGE, pointWeight)) return f;
    const double weight = arrow.weightWithoutPoint, length = arrow.lengthWithoutPoint;
    const double pointLength = arrow.pointLength;

    f.totalWeight = weight + pointWeight;
    f.totalGrams = f.totalWeight * GRAIN_GRAMS;
    f.balanceFromFront = (weight * arrow.balanceWithoutPoint - pointWeight * arrow.pointBalance) / f.totalWeight;
    f.balanceFromFrontMm = f.balanceFromFront * INCH_MM;
    f.balanceFromNock = length - f.balanceFromFront;
    f.balanceFromNockMm = f.balanceFromNock * INCH_MM;
    const double totalLength = length + pointLength;
    const double centre = totalLength / 2.0 - pointLength;
    f.focProgram = 100.0 * (centre - f.balanceFromFront) / totalLength;
    f.focAmo = 100.0 * (f.balanceFromNock - length / 2.0) / length;
    if (bowValueInRange(BOW_DRAW_WEIGHT, bow.drawWeight)) f.grainsPerPound = f.totalWeight / bow.drawWeight;

    if (bow.measuredSpeed != 0.0) {
        // A measured speed out of range is not replaced by the estimate.
        bool good = bowValueInRange(BOW_MEASURED_SPEED, bow.measuredSpeed);
        setSpeed(f, SPEED_MEASURED, good ? bow.measuredSpeed : NONE);
    } else if (bow.speedRating != 0.0) {
        setSpeed(f, SPEED_ESTIMATE, estimatedSpeed(bow, f.totalWeight));
    }
    return f;
}

StockPointTable stockPointTable(const ArrowSetup& arrow, const BowSetup& bow, double chosenPointWeight) {
    StockPointTable table;
    const ArrowFigures chosen = arrowFigures(arrow, bow, chosenPointWeight);
    for (int i = 0; i < STOCK_POINT_COUNT; ++i) {
        ArrowFigures& row = table.rows[i];
        row = arrowFigures(arrow, bow, STOCK_POINTS[i]);
        if (row.speedSource != SPEED_MEASURED) continue;
        // The measured speed belongs to the chosen point's arrow.
        setSpeed(row, SPEED_ESTIMATE, speedMovedByWeight(chosen, row.totalWeight));
    }
    table.nearest = -1;
    const double wanted = arrow.focPercent;
    if (!std::isfinite(wanted)) return table;
    double best = 0.0;
    for (int i = 0; i < STOCK_POINT_COUNT; ++i) {
        double off = std::fabs(table.rows[i].focProgram - wanted);
        if (!std::isfinite(off)) continue;
        if (table.nearest < 0 || off < best) {
            table.nearest = i;
            best = off;
        }
    }
    return table;
}
