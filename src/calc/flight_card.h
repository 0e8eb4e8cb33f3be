// The bow card's flight figures: the table of distances (speed, energy,
// momentum and time of flight of the shot aimed there, drop and drift of a
// launch along the line of sight, the sight mark) and the sight tape, for
// the card's arrow.
#pragma once

#include "calc/bow_card.h"
#include "calc/flight.h"
#include "calc/sight_tape.h"

// The table's distances in each unit.
inline constexpr int FLIGHT_ROW_COUNT = 10;
inline constexpr double YARD_ROWS[FLIGHT_ROW_COUNT] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
inline constexpr double METRE_ROWS[FLIGHT_ROW_COUNT] = {10, 18, 20, 25, 30, 40, 50, 60, 70, 90};
const double* flightRowDistances(DistanceUnit unit);

struct FlightRow {
    double distance = 0.0;  // unit
    RowReach reach = ROW_NO_FIGURES;
    // NaN where a figure cannot be formed. Speed to time: the shot aimed
    // at the distance (flight.h's aimAt), as it gets there.
    double speed, speedMetres;  // ft/s, m/s
    double energyFootPounds, energyJoules;
    double momentumSlugs, momentumSi;  // slug-ft/s, kg m/s
    double time;                       // s
    // Drop and drift: a launch along the line of sight.
    double dropInches, dropCm;    // below the line of departure
    double driftInches, driftCm;  // downwind
    double mark;                  // on the sight's scale
    bool extrapolated = false;    // the mark lies outside the shot-in distances
};

struct FlightCard {
    DragFactor drag;
    double airDensity;        // lb/ft^3; NaN out of range
    bool dragCoefficientOdd;  // estimated drag with a coefficient outside 1 to 4
    bool flightGood;          // conditions formed
    FlightConditions conditions;
    FlightRow rows[FLIGHT_ROW_COUNT];
    SightTape tape;
};

// The table's rows alone for conditions already formed (flightGood) and a
// fit (for the marks).
void flightRows(const FlightConditions& conditions, bool flightGood, const FlightSetup& flight, double totalWeight,
                const TapeFit& fit, FlightRow* rows);
// What to work out: the table (with the fit for its marks), the tape (with
// its fit), or both.
enum FlightParts {
    FLIGHT_TABLE = 1,
    FLIGHT_TAPE = 2,
    FLIGHT_TABLE_AND_TAPE = 3,
};
// Everything pages 3 and 4 show for the arrow with the card's figures; the
// parts left out are rows and marks of no figures.
FlightCard flightCard(const ArrowFigures& figures, const FlightSetup& flight,
                      FlightParts parts = FLIGHT_TABLE_AND_TAPE);
