// The figures of a set of arrows. The typed texts are taken as numbers only
// when they are plainly numbers in their ranges, so a slip at the keyboard
// shows as a bad value instead of a figure made from part of it.
#include "calc/dozen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Turns a set's typed texts into figures and rearranges the set by them. dozenFigures reads the
// cells of the shown rows, works out each arrow's total, F.O.C. and spine, gathers these into
// columns, and then judges the totals against a tolerance that is typed or worked out from speed
// and spread. NaN carries "no figure" through the sums, and the column and pairing steps leave it
// out, so one bad cell spoils only what depends on it. pairDozen, applyPairing and sortDozen work
// from those figures and find the set's rows by the stored positions, so the figures must come
// from the set in its present order.
constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

// Figures that differ by less than this part of their size are taken as
// equal, so a total typed to lie exactly on the tolerance's edge is inside
// it whatever the binary fractions make of it.
constexpr double EDGE = 1e-9;

// Refuses what strtod would accept or stop short at: spaces, a plus sign, exponents, "inf", or
// "12x" read as 12.
bool plainNumber(const std::string& text) {
    size_t at = 0, digits = 0, points = 0;
    if (at < text.size() && text[at] == '-') ++at;
    for (; at < text.size(); ++at) {
        if (text[at] >= '0' && text[at] <= '9')
            ++digits;
        else if (text[at] == '.' && points == 0)
            ++points;
        else
            return false;
    }
    // "-" and "." hold no digit and fail here, while ".5" and "5." pass.
    return digits > 0;
}

TypedValue good(double value) {
    return {TYPED_GOOD, value};
}

const TypedValue BAD{TYPED_BAD, NONE};

// The margin grows with scale: for totals near 400 gr it is 4e-7 gr. A NaN difference or limit
// gives false.
bool beyond(double difference, double limit, double scale) {
    return difference - limit > EDGE * std::fmax(1.0, std::fabs(scale));
}

// Balance is measured from the shaft's front end, so the middle of the whole arrow lies at
// totalLength / 2 - pointLength on that scale. With a 29 in shaft, a 1 in point and the balance at
// 11 in, the middle is at 14, and 3 of 30 in gives 10 percent.
double focFromBalance(const ArrowSetup& arrow, double balance) {
    const double length = arrow.lengthWithoutPoint, pointLength = arrow.pointLength;
    const double totalLength = length + pointLength;
    return 100.0 * (totalLength / 2.0 - pointLength - balance) / totalLength;
}

// The shown rows: those whose number the count takes in, all when the count
// is bad; in the set's order.
bool shown(const DozenRow& row, const TypedValue& count) {
    // The cast loses nothing, as typedArrowCount lets only whole numbers through as good.
    return count.state != TYPED_GOOD || row.number <= static_cast<int>(count.value);
}

}  // namespace

TypedValue typedValue(const std::string& text, const ValueRange& range) {
    if (text.empty()) return {TYPED_EMPTY, NONE};
    if (!plainNumber(text)) return BAD;
    const double value = std::strtod(text.c_str(), nullptr);
    return inRange(range, value) ? good(value) : BAD;
}

TypedValue typedArrowCount(const std::string& text) {
    TypedValue count = typedValue(text, ValueRange{1.0, true, static_cast<double>(DOZEN_MAX_ARROWS)});
    // "12.5" lies in the range but names no number of arrows; "12.0" is accepted.
    if (count.state == TYPED_GOOD && count.value != std::floor(count.value)) return BAD;
    return count;
}

SpineForms spineForms(double deflection, SpineTest test) {
    // The range leaves out zero, so the division for the pound spine always has a divisor above
    // zero.
    if (!inRange(DEFLECTION_RANGE, deflection)) return {NONE, NONE, NONE};
    // The form that was measured is passed on unchanged and only the other is converted. An AMO
    // deflection of 0.5 in gives about 0.606 in ASTM and 52 pounds.
    const double amo = test == SPINE_AMO ? deflection : deflection / ASTM_PER_AMO;
    const double astm = test == SPINE_ASTM ? deflection : deflection * ASTM_PER_AMO;
    return {astm, amo, POUND_SPINE_INCHES / amo};
}

ColumnFigures columnFigures(const double* values, int count) {
    ColumnFigures f{0, NONE, NONE, NONE, NONE, NONE};
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const double v = values[i];
        if (!std::isfinite(v)) continue;
        // The count is still 0 at the first finite value, which therefore replaces the NaN that no
        // comparison could displace.
        if (f.count == 0 || v < f.lowest) f.lowest = v;
        if (f.count == 0 || v > f.highest) f.highest = v;
        sum += v;
        ++f.count;
    }
    if (f.count == 0) return f;
    f.mean = sum / f.count;
    f.spread = f.highest - f.lowest;
    if (f.count < 2) return f;
    // About the mean, so large weights lose no digits of their small spread.
    double squares = 0.0;
    for (int i = 0; i < count; ++i)
        if (std::isfinite(values[i])) squares += (values[i] - f.mean) * (values[i] - f.mean);
    // For 400, 402 and 404 the mean is 402 and the squares sum to 8; divided by 2 that is 4, a
    // deviation of 2.
    f.deviation = std::sqrt(squares / (f.count - 1));
    return f;
}

double toleranceFromSpread(double meanWeight, double speed, double spreadInches, double distanceYards) {
    if (!inRange(SHAFT_WEIGHT_RANGE, meanWeight) || !std::isfinite(speed) || !(speed > 0.0) ||
        !inRange(SPREAD_RANGE, spreadInches) || !inRange(DISTANCE_RANGE, distanceYards))
        return NONE;
    const double spreadFeet = spreadInches / INCHES_PER_FOOT, distanceFeet = distanceYards * FEET_PER_YARD;
    // A flat shot drops g L^2 / (2 v^2), and at equal energy v^2 goes as 1 / m, so the drop grows
    // in proportion to the weight; solving for the weight difference gives this. For 400 gr at 250
    // ft/s, 3 in at 50 yd allows 2 * 400 * 0.25 * 62500 / (32.174 * 150^2), about 17.3 gr.
    return 2.0 * meanWeight * spreadFeet * speed * speed / (GRAVITY_FEET * distanceFeet * distanceFeet);
}

DozenSpeed dozenSpeed(const BowSetup& bow, double totalWeight) {
    if (bow.measuredSpeed != 0.0) {
        // A measured speed out of its range is not replaced by the estimate.
        const bool good = bowValueInRange(BOW_MEASURED_SPEED, bow.measuredSpeed);
        return {SPEED_MEASURED, good ? bow.measuredSpeed : NONE};
    }
    if (bow.speedRating != 0.0) return {SPEED_ESTIMATE, estimatedSpeed(bow, totalWeight)};
    return {SPEED_NONE, NONE};
}

bool balanceInsideArrow(const ArrowSetup& arrow, double balance) {
    // As the set-up's lengths are kept, so a balance typed as the nock end's
    // figure is at the nock end.
    const float kept = static_cast<float>(balance);
    // Both ends are excluded. The negative lower bound admits a balance within the point, ahead of
    // the shaft's front end.
    return arrowGivesFigures(arrow) && std::isfinite(kept) && kept > -arrow.pointLength &&
           kept < arrow.lengthWithoutPoint;
}

DozenFigures dozenFigures(const DozenSet& set, const ArrowSetup& arrow, const BowSetup& bow, double setupPoint) {
    DozenFigures f{};
    f.arrowCount = typedArrowCount(set.arrows);
    const bool usablePoint = inRange(DOZEN_POINT_RANGE, setupPoint);
    f.rowCount = 0;
    for (int position = 0; position < DOZEN_MAX_ARROWS; ++position) {
        const DozenRow& row = set.rows[position];
        // Skipped rows leave no gap in f.rows, so an index there can differ from the index in
        // set.rows; position keeps the way back.
        if (!shown(row, f.arrowCount)) continue;
        DozenArrow& a = f.rows[f.rowCount++];
        a.position = position;
        a.number = row.number;
        a.cells[DOZEN_SHAFT] = typedValue(row.cells[DOZEN_SHAFT], SHAFT_WEIGHT_RANGE);
        a.cells[DOZEN_POINT] = typedValue(row.cells[DOZEN_POINT], DOZEN_POINT_RANGE);
        a.cells[DOZEN_SPINE] = typedValue(row.cells[DOZEN_SPINE], DEFLECTION_RANGE);
        // The wide range only sorts numbers from other text; balanceInsideArrow sets the real
        // limits, which depend on the arrow.
        a.cells[DOZEN_BALANCE] = typedValue(row.cells[DOZEN_BALANCE], ValueRange{-1e9, true, 1e9});
        TypedValue& balance = a.cells[DOZEN_BALANCE];
        if (balance.state == TYPED_GOOD && !balanceInsideArrow(arrow, balance.value)) balance = BAD;

        a.setupPoint = a.cells[DOZEN_POINT].state == TYPED_EMPTY;
        // Only an empty cell takes the set-up's point. A bad one stays NaN, so the total becomes
        // NaN too instead of resting on a weight the user did not type.
        a.point = a.setupPoint ? (usablePoint ? setupPoint : NONE) : a.cells[DOZEN_POINT].value;
        a.total = a.cells[DOZEN_SHAFT].value + a.point;
        a.foc = balance.state == TYPED_GOOD ? focFromBalance(arrow, balance.value) : NONE;
        a.spine = spineForms(a.cells[DOZEN_SPINE].value, set.test);
        a.outside = false;
    }

    f.toleranceTyped = typedValue(set.tolerance, TOLERANCE_RANGE);
    f.spread = typedValue(set.spread, SPREAD_RANGE);
    f.distance = typedValue(set.distance, DISTANCE_RANGE);
    f.toleranceSource = TOLERANCE_NONE;
    f.tolerance = NONE;
    f.speed = {SPEED_NONE, NONE};
    f.spreadOver = false;
    // Blank columns first, so that the early return below leaves count 0 and NaN figures in each.
    for (ColumnFigures& column : f.columns) column = columnFigures(nullptr, 0);
    if (f.arrowCount.state != TYPED_GOOD) return f;

    double values[COLUMN_COUNT][DOZEN_MAX_ARROWS];
    for (int i = 0; i < f.rowCount; ++i) {
        const DozenArrow& a = f.rows[i];
        values[COLUMN_SHAFT][i] = a.cells[DOZEN_SHAFT].value;
        // Uses the cell, not a.point: an arrow with the set-up's point counts in the totals but
        // not in the point column.
        values[COLUMN_POINT][i] = a.cells[DOZEN_POINT].value;
        values[COLUMN_SPINE][i] = a.cells[DOZEN_SPINE].value;
        values[COLUMN_BALANCE][i] = a.cells[DOZEN_BALANCE].value;
        values[COLUMN_TOTAL][i] = a.total;
        values[COLUMN_FOC][i] = a.foc;
    }
    for (int c = 0; c < COLUMN_COUNT; ++c) f.columns[c] = columnFigures(values[c], f.rowCount);

    const ColumnFigures& totals = f.columns[COLUMN_TOTAL];
    // A bad typed tolerance matches neither branch, so it is not replaced by a worked one.
    if (f.toleranceTyped.state == TYPED_GOOD) {
        f.toleranceSource = TOLERANCE_TYPED;
        f.tolerance = f.toleranceTyped.value;
    } else if (f.toleranceTyped.state == TYPED_EMPTY && totals.count > 0) {
        f.speed = dozenSpeed(bow, totals.mean);
        // An empty or bad spread or distance is NaN here and makes the tolerance NaN, so the
        // source stays TOLERANCE_NONE although the speed has been filled in.
        f.tolerance = toleranceFromSpread(totals.mean, f.speed.speed, f.spread.value, f.distance.value);
        if (std::isfinite(f.tolerance)) f.toleranceSource = TOLERANCE_WORKED;
    }
    if (!std::isfinite(f.tolerance) || totals.count == 0) return f;
    for (int i = 0; i < f.rowCount; ++i) {
        DozenArrow& a = f.rows[i];
        if (std::isfinite(a.total))
            a.outside = beyond(std::fabs(a.total - totals.mean), f.tolerance / 2.0, totals.mean);
    }
    // A separate test from the one for each arrow. Totals of 400, 400, 400 and 406 with a
    // tolerance of 8 have a mean of 401.5, so the last is outside by lying 4.5 off, yet their
    // spread of 6 is not over.
    f.spreadOver = beyond(totals.spread, f.tolerance, totals.mean);
    return f;
}

// Opposite orders let heavy and light offset each other. Shafts of 300 and 310 with points of 100
// and 105 total 400 and 415 as they are; paired, 310 + 100 and 300 + 105 give 410 and 405.
Pairing pairPoints(const double* shafts, const double* points, int count) {
    Pairing p{};
    p.count = 0;
    p.before = p.after = columnFigures(nullptr, 0);
    count = std::min(count, DOZEN_MAX_ARROWS);
    int order[DOZEN_MAX_ARROWS];
    int paired = 0;
    for (int i = 0; i < count; ++i)
        if (std::isfinite(shafts[i]) && std::isfinite(points[i])) order[paired++] = i;
    if (paired < 2) return p;

    // The sorts move indices, not weights, so each pair can name the arrows its parts come from.
    int byShaft[DOZEN_MAX_ARROWS], byPoint[DOZEN_MAX_ARROWS];
    std::copy(order, order + paired, byShaft);
    std::copy(order, order + paired, byPoint);
    std::stable_sort(byShaft, byShaft + paired, [&](int a, int b) { return shafts[a] > shafts[b]; });
    std::stable_sort(byPoint, byPoint + paired, [&](int a, int b) { return points[a] < points[b]; });
    double before[DOZEN_MAX_ARROWS], after[DOZEN_MAX_ARROWS];
    for (int k = 0; k < paired; ++k) {
        PointPair& pair = p.pairs[k];
        pair.shaftIndex = byShaft[k];
        pair.pointIndex = byPoint[k];
        pair.shaft = shafts[pair.shaftIndex];
        pair.point = points[pair.pointIndex];
        pair.total = pair.shaft + pair.point;
        after[k] = pair.total;
        // Goes by the original order, so before[k] and after[k] need not concern the same shaft;
        // only their column figures are compared.
        before[k] = shafts[order[k]] + points[order[k]];
    }
    p.count = paired;
    p.before = columnFigures(before, paired);
    p.after = columnFigures(after, paired);
    return p;
}

Pairing pairDozen(const DozenFigures& figures) {
    double shafts[DOZEN_MAX_ARROWS], points[DOZEN_MAX_ARROWS];
    const bool counted = figures.arrowCount.state == TYPED_GOOD;
    for (int i = 0; i < figures.rowCount; ++i) {
        shafts[i] = figures.rows[i].cells[DOZEN_SHAFT].value;
        // With a bad arrow count every point is NaN, so nothing pairs and the count comes back 0.
        // Empty point cells are NaN as well, which keeps the set-up's point out of the pairing.
        points[i] = counted ? figures.rows[i].cells[DOZEN_POINT].value : NONE;
    }
    return pairPoints(shafts, points, figures.rowCount);
}

void applyPairing(DozenSet& set, const DozenFigures& figures, const Pairing& pairing) {
    // All texts are copied out before any is written back, since a row that receives a point may
    // be one whose own point is still to be moved.
    std::string moved[DOZEN_MAX_ARROWS];
    for (int k = 0; k < pairing.count; ++k) {
        const int from = figures.rows[pairing.pairs[k].pointIndex].position;
        moved[k] = set.rows[from].cells[DOZEN_POINT];
    }
    for (int k = 0; k < pairing.count; ++k) {
        const int to = figures.rows[pairing.pairs[k].shaftIndex].position;
        set.rows[to].cells[DOZEN_POINT] = moved[k];
    }
}

void sortDozen(DozenSet& set, const DozenFigures& figures, DozenSort key) {
    // Each row's key by position; NaN where it has none (and for the hidden).
    double keys[DOZEN_MAX_ARROWS];
    bool isShown[DOZEN_MAX_ARROWS] = {};
    std::fill(keys, keys + DOZEN_MAX_ARROWS, NONE);
    for (int i = 0; i < figures.rowCount; ++i) {
        const DozenArrow& a = figures.rows[i];
        isShown[a.position] = true;
        keys[a.position] = key == SORT_NUMBER  ? a.number
                           : key == SORT_TOTAL ? a.total
                           : key == SORT_SPINE ? a.spine.astm
                                               : a.foc;
    }
    int order[DOZEN_MAX_ARROWS];
    for (int i = 0; i < DOZEN_MAX_ARROWS; ++i) order[i] = i;
    // Compares by shown, then keyed, then key, then number. NaN keys must be set apart before the
    // keys are compared, or the order would be inconsistent, which std::sort does not allow.
    auto before = [&](int a, int b) {
        if (isShown[a] != isShown[b]) return isShown[a];
        const bool keyedA = std::isfinite(keys[a]), keyedB = std::isfinite(keys[b]);
        if (keyedA != keyedB) return keyedA;
        if (keyedA && keys[a] != keys[b]) return keys[a] < keys[b];
        return set.rows[a].number < set.rows[b].number;
    };
    std::sort(order, order + DOZEN_MAX_ARROWS, before);
    DozenRow sorted[DOZEN_MAX_ARROWS];
    // Built in a second array because order refers to the old places. Afterwards the positions in
    // figures no longer match the set, so the figures must be formed anew before further use.
    for (int i = 0; i < DOZEN_MAX_ARROWS; ++i) sorted[i] = set.rows[order[i]];
    std::copy(sorted, sorted + DOZEN_MAX_ARROWS, set.rows);
}
