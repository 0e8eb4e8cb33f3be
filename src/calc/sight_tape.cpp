// The sight tape's fit through the two marks shot in, and its marks.
#include "calc/sight_tape.h"

#include <cmath>
#include <limits>

namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

bool inRangeAll(const FlightSetup& flight, const int* which, int count) {
    for (int i = 0; i < count; ++i)
        if (!flightValueInRange(which[i], flightValue(flight, which[i]))) return false;
    return true;
}

}  // namespace

// Fits mark = m0 + scale * tan(launch angle) through the two marks. Each early return leaves its
// reason in trouble, and tapeMark gives NaN unless that is TAPE_FINE.
TapeFit fitSightTape(const FlightConditions& conditions, bool flightGood, const FlightSetup& flight) {
    TapeFit fit;
    if (!flightGood) return fit;
    // Set ahead of the range check so that its early return carries this reason.
    fit.trouble = TAPE_BAD_VALUE;
    static const int NEEDED[] = {FLIGHT_MARK1_DISTANCE, FLIGHT_MARK1,           FLIGHT_MARK2_DISTANCE,
                                 FLIGHT_MARK2,          FLIGHT_EYE_ABOVE_ARROW, FLIGHT_MARKS_PER_INCH};
    if (!inRangeAll(flight, NEEDED, sizeof NEEDED / sizeof NEEDED[0])) return fit;
    // A distance of 0 is within range but means no mark was entered, so it is told apart from a
    // bad value.
    if (flight.mark1Distance == 0.0 || flight.mark2Distance == 0.0) {
        fit.trouble = TAPE_NO_MARKS;
        return fit;
    }
    if (flight.mark1Distance == flight.mark2Distance) {
        fit.trouble = TAPE_SAME_DISTANCE;
        return fit;
    }
    // Put in order whichever way they were entered: aimAtEach needs ascending distances, and
    // tapeExtrapolated compares against near and far.
    const bool firstNearer = flight.mark1Distance < flight.mark2Distance;
    fit.nearDistance = firstNearer ? flight.mark1Distance : flight.mark2Distance;
    fit.farDistance = firstNearer ? flight.mark2Distance : flight.mark1Distance;
    fit.nearMark = firstNearer ? flight.mark1 : flight.mark2;
    fit.farMark = firstNearer ? flight.mark2 : flight.mark1;
    const double feet = unitFeet(flight.unit), eye = flight.eyeAboveArrow * INCH_FEET;
    const double distances[2] = {fit.nearDistance * feet, fit.farDistance * feet};
    // The marks were shot in on the level.
    FlightConditions level = conditions;
    level.shotAngle = 0.0;
    Aim aims[2];
    aimAtEach(level, distances, 2, eye, aims);
    if (!aims[0].reached || !aims[1].reached) {
        fit.trouble = TAPE_MARK_OUT_OF_REACH;
        return fit;
    }
    fit.nearAngle = aims[0].angle;
    fit.farAngle = aims[1].angle;
    const double nearTan = std::tan(fit.nearAngle), farTan = std::tan(fit.farAngle);
    // With tangents 0.01 and 0.03 and marks 20 and 38, scale is 18 / 0.02 = 900 and m0 is 20 - 9 =
    // 11. At 25.4 marks per inch the eye to sight length is about 35.4 in. A scale whose numbers
    // fall with distance gives a negative slope, hence the fabs below.
    fit.scale = (fit.farMark - fit.nearMark) / (farTan - nearTan);
    fit.m0 = fit.nearMark - fit.scale * nearTan;
    fit.eyeToSight = std::fabs(fit.scale) / flight.marksPerInch;
    // Equal tangents divide by zero above; the infinity or NaN that results ends here as a failed
    // fit.
    if (!std::isfinite(fit.scale) || !std::isfinite(fit.m0) || !std::isfinite(fit.eyeToSight)) {
        fit.trouble = TAPE_MARK_OUT_OF_REACH;
        return fit;
    }
    // An unlikely length only clears this flag; the fit still stands and gives marks.
    fit.eyeToSightPlausible = fit.eyeToSight >= EYE_TO_SIGHT_LOW_IN && fit.eyeToSight <= EYE_TO_SIGHT_HIGH_IN;
    fit.trouble = TAPE_FINE;
    return fit;
}

double tapeMark(const TapeFit& fit, double launchAngle) {
    if (fit.trouble != TAPE_FINE || !std::isfinite(launchAngle)) return NONE;
    return fit.m0 + fit.scale * std::tan(launchAngle);
}

// The fit's own angles serve only a level shot, since they were found with the slope set to 0. On
// a slope the caller's angle is used even at the shot-in distances.
double tapeMarkAt(const TapeFit& fit, double distance, double launchAngle, double shotAngle) {
    if (fit.trouble == TAPE_FINE && shotAngle == 0.0) {
        // The same launch as the fit's, not one found again to within the
        // search's tolerance.
        if (distance == fit.nearDistance) return tapeMark(fit, fit.nearAngle);
        if (distance == fit.farDistance) return tapeMark(fit, fit.farAngle);
    }
    return tapeMark(fit, launchAngle);
}

// The shot-in distances themselves count as inside. A failed fit returns false, having no range to
// compare with.
bool tapeExtrapolated(const TapeFit& fit, double distance) {
    return fit.trouble == TAPE_FINE && (distance < fit.nearDistance || distance > fit.farDistance);
}

SightTape sightTape(const FlightConditions& conditions, bool flightGood, const FlightSetup& flight) {
    SightTape tape;
    tape.fit = fitSightTape(conditions, flightGood, flight);
    double distances[TAPE_MARK_COUNT];
    // Distances are filled in before the check below, so a tape without figures still lists them.
    for (int i = 0; i < TAPE_MARK_COUNT; ++i) {
        tape.marks[i].distance = TAPE_FIRST + TAPE_STEP * i;
        tape.marks[i].mark = NONE;
        distances[i] = tape.marks[i].distance * unitFeet(flight.unit);
    }
    if (!flightGood || !flightValueInRange(FLIGHT_EYE_ABOVE_ARROW, flight.eyeAboveArrow)) return tape;
    Aim aims[TAPE_MARK_COUNT];
    // Aimed with the shot's real slope, unlike the fit, so the marks allow for shooting up or down
    // hill.
    aimAtEach(conditions, distances, TAPE_MARK_COUNT, flight.eyeAboveArrow * INCH_FEET, aims);
    for (int i = 0; i < TAPE_MARK_COUNT; ++i) {
        TapeMark& m = tape.marks[i];
        m.reach = aims[i].reached ? ROW_REACHED : ROW_OUT_OF_REACH;
        if (!aims[i].reached) continue;
        // When the fit failed this is NaN, while reach still tells whether the arrow gets there.
        m.mark = tapeMarkAt(tape.fit, m.distance, aims[i].angle, conditions.shotAngle);
        m.extrapolated = tapeExtrapolated(tape.fit, m.distance);
    }
    return tape;
}
