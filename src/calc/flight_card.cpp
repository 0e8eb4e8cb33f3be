// The bow card's flight figures.
#include "calc/flight_card.h"

#include <cmath>
#include <limits>

namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
constexpr double INCH_CM = 2.54;

FlightRow emptyRow(double distance, RowReach reach) {
    FlightRow row;
    row.distance = distance;
    row.reach = reach;
    row.speed = row.speedMetres = row.energyFootPounds = row.energyJoules = NONE;
    row.momentumSlugs = row.momentumSi = row.time = NONE;
    row.dropInches = row.dropCm = row.driftInches = row.driftCm = row.mark = NONE;
    return row;
}

}  // namespace

const double* flightRowDistances(DistanceUnit unit) {
    return unit == UNIT_METRES ? METRE_ROWS : YARD_ROWS;
}

void flightRows(const FlightConditions& conditions, bool flightGood, const FlightSetup& flight, double totalWeight,
                const TapeFit& fit, FlightRow* rows) {
    const double* distances = flightRowDistances(flight.unit);
    for (int i = 0; i < FLIGHT_ROW_COUNT; ++i) rows[i] = emptyRow(distances[i], ROW_NO_FIGURES);
    if (!flightGood) return;
    double feet[FLIGHT_ROW_COUNT];
    for (int i = 0; i < FLIGHT_ROW_COUNT; ++i) feet[i] = distances[i] * unitFeet(flight.unit);
    Crossing level[FLIGHT_ROW_COUNT];
    flyShot(conditions, 0.0, 0.0, feet, FLIGHT_ROW_COUNT, level);
    // Whether the arrow gets there at all, and what it brings there, is
    // asked of the aimed shot; with no eye height to aim from, of a shot
    // back to the line it left.
    const bool eyeGood = flightValueInRange(FLIGHT_EYE_ABOVE_ARROW, flight.eyeAboveArrow);
    Aim aims[FLIGHT_ROW_COUNT];
    aimAtEach(conditions, feet, FLIGHT_ROW_COUNT, eyeGood ? flight.eyeAboveArrow * INCH_FEET : 0.0, aims);
    const bool weightGood = std::isfinite(totalWeight) && totalWeight > 0.0;
    const double kilograms = totalWeight * GRAIN_GRAMS / 1000.0;
    for (int i = 0; i < FLIGHT_ROW_COUNT; ++i) {
        FlightRow& row = rows[i];
        if (!aims[i].reached) {
            row.reach = ROW_OUT_OF_REACH;
            continue;
        }
        row.reach = ROW_REACHED;
        if (eyeGood) {
            row.mark = tapeMarkAt(fit, row.distance, aims[i].angle, conditions.shotAngle);
            row.extrapolated = std::isfinite(row.mark) && tapeExtrapolated(fit, row.distance);
        }
        // What the arrow brings to the distance is the aimed shot's: the
        // level launch has long fallen below the line at the far rows, and
        // gravity has sped it up there.
        const Crossing& aimed = aims[i].at;
        row.speed = aimed.speed;
        row.speedMetres = aimed.speed * FOOT_METRES;
        row.time = aimed.time;
        if (weightGood) {
            const double metres = row.speedMetres;
            row.energyFootPounds = totalWeight * aimed.speed * aimed.speed / ENERGY_DIVISOR;
            row.energyJoules = 0.5 * kilograms * metres * metres;
            row.momentumSlugs = totalWeight * aimed.speed / MOMENTUM_DIVISOR;
            row.momentumSi = kilograms * metres;
        }
        // Drop and drift are the level launch's, from the line of departure.
        const Crossing& c = level[i];
        if (!c.reached) continue;
        row.dropInches = -c.height * 12.0;
        row.dropCm = row.dropInches * INCH_CM;
        row.driftInches = c.drift * 12.0;
        row.driftCm = row.driftInches * INCH_CM;
    }
}

FlightCard flightCard(const ArrowFigures& figures, const FlightSetup& flight, FlightParts parts) {
    FlightCard card;
    card.drag = dragFactor(figures, flight);
    card.airDensity = airDensity(flight.altitude);
    card.dragCoefficientOdd = card.drag.source == DRAG_ESTIMATED && (flight.dragCoefficient < PLAUSIBLE_DRAG_LOW ||
                                                                     flight.dragCoefficient > PLAUSIBLE_DRAG_HIGH);
    card.conditions = FlightConditions{};
    card.flightGood = flightConditions(card.drag, flight, card.conditions);
    if (parts & FLIGHT_TAPE) {
        card.tape = sightTape(card.conditions, card.flightGood, flight);
    } else {
        card.tape.fit = fitSightTape(card.conditions, card.flightGood, flight);
        for (int i = 0; i < TAPE_MARK_COUNT; ++i) {
            card.tape.marks[i].distance = TAPE_FIRST + TAPE_STEP * i;
            card.tape.marks[i].mark = NONE;
        }
    }
    // Without the table, its rows have no flight to show.
    flightRows(card.conditions, card.flightGood && (parts & FLIGHT_TABLE), flight, figures.totalWeight, card.tape.fit,
               card.rows);
    return card;
}
