// The flight model: the drag factor from the card's values, and shots
// integrated in the plane of the line of sight.
#include "calc/flight.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/base/program_end.h"

namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
constexpr double PI = 3.14159265358979323846;
constexpr double DEGREE = PI / 180.0;
constexpr double METRE_FEET = 1.0 / FOOT_METRES;

// The aim is found when the arrow passes this near the eye's line, ft (a
// 100,000,000th of an inch), or the launches bracketing it this near in
// their slope.
constexpr double AIM_HEIGHT_TOLERANCE_FT = 1.0e-9;
constexpr double AIM_SLOPE_TOLERANCE = 1.0e-15;
constexpr int AIM_MOST_STEPS = 100;
// A trial launch that falls this far below the eye's line short of the
// distance has fallen short.
constexpr double AIM_FLOOR_FT = 1.0;
// The searches for the farthest reach and an aim's launch fly first in
// steps of 20 ms, whose heights and reaches lie within a millionth of a foot
// of the model's steps for a shot that comes back down. A drag that takes
// more than a twentieth of the speed in such a step keeps the model's step.
constexpr double SEARCH_STEP_S = 0.02;
constexpr double SEARCH_STEP_MOST_DRAG = 0.05;
// Golden sections that bracket the farthest reach's launch to a hundredth
// of a degree, before a parabola finds its top.
constexpr int REACH_SECTIONS = 18;
// The change of launch, a part of it, over which the slope of height
// against launch is taken.
constexpr double AIM_SLOPE_STEP = 1.0e-6;
// The first launch tried when the level one tells nothing.
constexpr double AIM_SEARCH_STEP = 2.5 * DEGREE;

struct State {
    double x, y, z;     // ft: along the line of sight, square to it, downwind
    double vx, vy, vz;  // ft/s
};

struct Forces {
    double gx, gy;  // gravity along the line of sight and square to it
    double k;
    double wind;
};

// Gravity turned by the slope; the wind along z.
Forces forcesOf(const FlightConditions& c) {
    const double slope = c.shotAngle * DEGREE;
    return {-c.gravity * std::sin(slope), -c.gravity * std::cos(slope), c.k, c.crosswind};
}

State launchState(const FlightConditions& c, double angle, double startHeight) {
    return {0.0, startHeight, 0.0, c.speedAtBow * std::cos(angle), c.speedAtBow * std::sin(angle), 0.0};
}

State rate(const Forces& f, const State& s) {
    // Drag works on the arrow's speed through the air.
    const double ux = s.vx, uy = s.vy, uz = s.vz - f.wind;
    const double drag = f.k * std::sqrt(ux * ux + uy * uy + uz * uz);
    return {s.vx, s.vy, s.vz, f.gx - drag * ux, f.gy - drag * uy, -drag * uz};
}

State along(const State& s, const State& d, double h) {
    return {s.x + h * d.x, s.y + h * d.y, s.z + h * d.z, s.vx + h * d.vx, s.vy + h * d.vy, s.vz + h * d.vz};
}

State rungeKuttaStep(const Forces& f, const State& s, double h) {
    const State k1 = rate(f, s);
    const State k2 = rate(f, along(s, k1, h / 2));
    const State k3 = rate(f, along(s, k2, h / 2));
    const State k4 = rate(f, along(s, k3, h));
    auto mix = [h](double v, double a, double b, double c, double d) { return v + h / 6 * (a + 2 * b + 2 * c + d); };
    return {mix(s.x, k1.x, k2.x, k3.x, k4.x),      mix(s.y, k1.y, k2.y, k3.y, k4.y),
            mix(s.z, k1.z, k2.z, k3.z, k4.z),      mix(s.vx, k1.vx, k2.vx, k3.vx, k4.vx),
            mix(s.vy, k1.vy, k2.vy, k3.vy, k4.vy), mix(s.vz, k1.vz, k2.vz, k3.vz, k4.vz)};
}

Crossing crossingOf(const State& s, double time) {
    Crossing c;
    c.reached = true;
    c.time = time;
    c.speed = std::sqrt(s.vx * s.vx + s.vy * s.vy + s.vz * s.vz);
    c.height = s.y;
    c.drift = s.z;
    return c;
}

// The crossing of distance inside the step (s) from before (at time t) to
// after: a part step, its length corrected by the speed along the line
// until it ends on the distance.
Crossing crossingInStep(const Forces& f, const State& before, const State& after, double step, double t,
                        double distance) {
    double h = step * (distance - before.x) / (after.x - before.x);
    State s = rungeKuttaStep(f, before, h);
    for (int i = 0; i < 3 && s.vx > 0.0; ++i) {
        h += (distance - s.x) / s.vx;
        s = rungeKuttaStep(f, before, h);
    }
    return crossingOf(s, t + h);
}

// The integration, in steps of step (s). It ends early when the arrow stops gaining ground along
// the line (ended.vx is then not positive) or falls below floor (ft above
// the line of sight); with onlyFalling, below floor while it falls, when a
// later crossing can only lie lower still. Returns where it ended.
State fly(const FlightConditions& c, double step, double launchAngle, double startHeight, const double* distances,
          int count, Crossing* crossings, double floor, bool onlyFalling) {
    for (int i = 0; i < count; ++i) crossings[i] = Crossing{};
    const Forces forces = forcesOf(c);
    State s = launchState(c, launchAngle, startHeight);
    int next = 0;
    for (; next < count && distances[next] <= 0.0; ++next) crossings[next] = crossingOf(s, 0.0);
    const long steps = std::lround(FLIGHT_LONGEST_S / step);
    for (long i = 0; i < steps && next < count; ++i) {
        if (!(s.vx > 0.0)) break;
        if (s.y < floor && (!onlyFalling || s.vy < 0.0)) break;
        const State after = rungeKuttaStep(forces, s, step);
        const double t = i * step;
        for (; next < count && after.x >= distances[next]; ++next)
            crossings[next] = crossingInStep(forces, s, after, step, t, distances[next]);
        s = after;
    }
    return s;
}

bool isFinite(double v) {
    return std::isfinite(v);
}

// The crossing height of an aimed shot's trial launch. One that falls more
// than AIM_FLOOR_FT below the eye's line short of the distance gives the
// height its line of flight there reaches at the distance (the crossing
// lies lower still, and the search sees heights that change smoothly with
// the launch); one that stops gaining ground, -infinity.
double aimHeight(const FlightConditions& c, double step, double slope, double start, double distance, Crossing& at) {
    const State ended = fly(c, step, std::atan(slope), start, &distance, 1, &at, -AIM_FLOOR_FT, true);
    if (at.reached) return at.height;
    if (!(ended.vx > 0.0) || !(ended.y < 0.0)) return -std::numeric_limits<double>::infinity();
    return ended.y + ended.vy / ended.vx * (distance - ended.x);
}

// Where the step from before to after comes down through the eye's line:
// a part step, its length corrected by the speed across the line until it
// ends on the line.
State comingDown(const Forces& f, const State& before, const State& after, double step) {
    double h = step * before.y / (before.y - after.y);
    State s = rungeKuttaStep(f, before, h);
    for (int i = 0; i < 3 && s.vy < 0.0; ++i) {
        h -= s.y / s.vy;
        s = rungeKuttaStep(f, before, h);
    }
    return s;
}

// Where a launch comes back down through the eye's line, ft along it, flown
// in steps of step (s): 0 when it never gets above the line.
double fallDistance(const FlightConditions& c, double angle, double start, double step) {
    const Forces forces = forcesOf(c);
    State s = launchState(c, angle, start);
    bool above = s.y >= 0.0;
    const long steps = std::lround(FLIGHT_LONGEST_S / step);
    for (long i = 0; i < steps; ++i) {
        if (!(s.vx > 0.0)) break;
        const State after = rungeKuttaStep(forces, s, step);
        if (above && after.y < 0.0) return comingDown(forces, s, after, step).x;
        if (after.y >= 0.0) above = true;
        if (!above && after.vy < 0.0) return 0.0;
        s = after;
    }
    return above ? s.x : 0.0;
}

// The step of the searches' flights: SEARCH_STEP_S, or the model's for a
// drag that changes the speed much within it.
double searchStep(const FlightConditions& c) {
    return c.k * c.speedAtBow * SEARCH_STEP_S > SEARCH_STEP_MOST_DRAG ? FLIGHT_STEP_S : SEARCH_STEP_S;
}

// The farthest distance along the eye's line any launch up to the steepest
// reaches, and that launch. The launch is searched for on the searches'
// flights (golden sections, then the top of the parabola through the last
// three launches, then the steepest launch); the distance is that launch's,
// flown in the model's steps.
struct Reach {
    bool known = false;
    double distance = 0.0;
    double angle = 0.0;
};
Reach farthestReach(const FlightConditions& c, double start) {
    const double step = searchStep(c);
    auto reachOf = [&](double angle) { return fallDistance(c, angle, start, step); };
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    const double steepest = STEEPEST_LAUNCH_DEG * DEGREE;
    double lo = 0.0, hi = steepest, flo = reachOf(lo), fhi = reachOf(hi);
    double a = hi - ratio * (hi - lo), b = lo + ratio * (hi - lo);
    double fa = reachOf(a), fb = reachOf(b);
    for (int i = 0; i < REACH_SECTIONS; ++i) {
        if (fa < fb) {
            lo = a;
            flo = fa;
            a = b;
            fa = fb;
            b = lo + ratio * (hi - lo);
            fb = reachOf(b);
        } else {
            hi = b;
            fhi = fb;
            b = a;
            fb = fa;
            a = hi - ratio * (hi - lo);
            fa = reachOf(a);
        }
    }
    double best = fa >= fb ? a : b, farthest = fa >= fb ? fa : fb;
    // The parabola through (a, fa), (b, fb) and the nearer end.
    const double p = best, fp = farthest;
    const double q = fa >= fb ? b : a, fq = fa >= fb ? fb : fa;
    const double r = fa >= fb ? lo : hi, fr = fa >= fb ? flo : fhi;
    const double num = (p - q) * (p - q) * (fp - fr) - (p - r) * (p - r) * (fp - fq);
    const double den = (p - q) * (fp - fr) - (p - r) * (fp - fq);
    if (den != 0.0) {
        const double top = p - 0.5 * num / den;
        if (top > std::fmin(q, r) && top < std::fmax(q, r)) {
            const double ft = reachOf(top);
            if (ft > farthest) {
                best = top;
                farthest = ft;
            }
        }
    }
    const double atSteepest = hi == steepest ? fhi : reachOf(steepest);
    if (atSteepest > farthest) best = steepest;
    return {true, fallDistance(c, best, start, FLIGHT_STEP_S), best};
}

// aimAt on flights of step (s), with the height of the level launch at the
// distance when known (else NaN), a guess of the launch's slope (else NaN)
// and the farthest reach, worked out once when first wanted.
// The search runs on the launch's slope t = tan(a), in which the height at
// the distance is nearly a straight line.
Aim searchAim(const FlightConditions& c, double step, double distance, double eyeAbove, double levelHeight,
              double guess, Reach& reach) {
    Aim aim;
    if (!isFinite(distance) || !(distance > 0.0) || !isFinite(eyeAbove)) return aim;
    const double start = -eyeAbove;
    if (reach.known && distance > reach.distance) return aim;
    // The steepest launch worth a trial: 45 degrees, or once the farthest
    // reach is known its launch, which gets to every distance short of it.
    double steepest = std::tan(reach.known ? reach.angle : STEEPEST_LAUNCH_DEG * DEGREE);
    Crossing at;
    // A trial launch above the level one. The first to fall short asks the
    // farthest reach whether any launch gets there; a trial above the
    // reach's launch tells nothing more and is flown again at it.
    bool beyond = false;
    auto trial = [&](double& slope) {
        double height = aimHeight(c, step, slope, start, distance, at);
        if (at.reached || reach.known) return height;
        reach = farthestReach(c, start);
        beyond = distance > reach.distance;
        steepest = std::tan(reach.angle);
        if (!beyond && slope > steepest) {
            slope = steepest;
            height = aimHeight(c, step, slope, start, distance, at);
        }
        return height;
    };
    // lo falls short of the eye's line, hi reaches it.
    double lo = 0.0, flo = isFinite(levelHeight) ? levelHeight : aimHeight(c, step, lo, start, distance, at);
    const double level = flo;
    if (flo >= 0.0) {
        aimHeight(c, step, 0.0, start, distance, at);
        return {true, 0.0, at};
    }
    // Without a guess, the launch that would climb back what the level one lost.
    double hi = isFinite(flo) ? -flo / distance : std::tan(AIM_SEARCH_STEP);
    if (isFinite(guess) && guess > 0.0) hi = guess;
    hi = std::fmin(steepest, hi);
    double fhi = trial(hi);
    if (beyond) return aim;
    Crossing found = at;
    double best = hi, bestHeight = fhi;
    // Along the secant until it reaches; near enough on the way is done.
    for (int i = 0; i < AIM_MOST_STEPS && fhi < -AIM_HEIGHT_TOLERANCE_FT && hi < steepest; ++i) {
        double wider = isFinite(flo) && isFinite(fhi) && fhi > flo ? hi - fhi * (hi - lo) / (fhi - flo) : 2.0 * hi;
        wider = std::fmin(steepest, std::fmax(wider, hi + AIM_SLOPE_TOLERANCE));
        lo = hi;
        flo = fhi;
        hi = wider;
        fhi = trial(hi);
        if (beyond) return aim;
        if (isFinite(fhi)) {
            found = at;
            best = hi;
            bestHeight = fhi;
        }
    }
    if (fhi < -AIM_HEIGHT_TOLERANCE_FT) {
        // Not even the steepest: beyond reach, or reached only by a launch
        // between.
        if (!reach.known) reach = farthestReach(c, start);
        if (distance > reach.distance) return aim;
        lo = 0.0;
        flo = level;
        hi = std::tan(reach.angle);
        fhi = aimHeight(c, step, hi, start, distance, at);
        if (!(fhi >= 0.0)) return aim;
        found = at;
        best = hi;
        bestHeight = fhi;
    }
    // Regula falsi, the Illinois way: an end kept twice has its height halved.
    int kept = 0;
    for (int i = 0; i < AIM_MOST_STEPS; ++i) {
        if (std::fabs(bestHeight) <= AIM_HEIGHT_TOLERANCE_FT || hi - lo <= AIM_SLOPE_TOLERANCE) break;
        double t = isFinite(flo) ? hi - fhi * (hi - lo) / (fhi - flo) : (lo + hi) / 2.0;
        if (!(t > lo && t < hi)) t = (lo + hi) / 2.0;
        const double ft = aimHeight(c, step, t, start, distance, at);
        if (ft >= 0.0) {
            hi = t;
            fhi = ft;
            if (kept == -1) flo /= 2.0;
            kept = -1;
        } else {
            lo = t;
            flo = ft;
            if (kept == 1) fhi /= 2.0;
            kept = 1;
        }
        if (isFinite(ft)) {
            best = t;
            bestHeight = ft;
            found = at;
        }
    }
    if (!found.reached) return aim;
    return {true, std::atan(best), found};
}

// aimAt, searched for first on the searches' flights. Their launch,
// corrected once by the slope of height against launch they give, is the
// model's aim when it passes within the tolerance; else the model's search
// starts from it.
Aim aimWith(const FlightConditions& c, double distance, double eyeAbove, double levelHeight, double guess,
            Reach& reach) {
    const double step = searchStep(c);
    if (step != FLIGHT_STEP_S && !(levelHeight >= 0.0)) {
        const Aim rough = searchAim(c, step, distance, eyeAbove, NONE, guess, reach);
        if (reach.known && distance > reach.distance) return Aim{};
        if (rough.reached && rough.angle > 0.0) {
            const double start = -eyeAbove;
            double t = std::tan(rough.angle);
            Crossing at, beside;
            double height = aimHeight(c, FLIGHT_STEP_S, t, start, distance, at);
            if (at.reached && std::fabs(height) > AIM_HEIGHT_TOLERANCE_FT) {
                const double dt = AIM_SLOPE_STEP * t;
                const double slope = (aimHeight(c, step, t + dt, start, distance, beside) - rough.at.height) / dt;
                if (beside.reached && isFinite(slope) && slope > 0.0) {
                    t -= height / slope;
                    height = aimHeight(c, FLIGHT_STEP_S, t, start, distance, at);
                }
            }
            if (at.reached && std::fabs(height) <= AIM_HEIGHT_TOLERANCE_FT) return {true, std::atan(t), at};
            guess = t;
        }
    }
    return searchAim(c, FLIGHT_STEP_S, distance, eyeAbove, levelHeight, guess, reach);
}

}  // namespace

const ValueRange FLIGHT_RANGES[FLIGHT_VALUE_COUNT] = {
    {0.0, true, 100.0},        // the measured speed's distance: 0 (at the bow) to 100
    {0.0, true, 1000.0},       // second reading: 0 (none) to 1000 ft/s
    {0.0, true, 200.0},        // its distance
    {0.0, false, 1.0},         // shaft diameter: above 0 to 1 in
    {0.0, false, 10.0},        // drag coefficient: above 0 to 10
    {-2000.0, true, 36000.0},  // altitude, ft: the standard atmosphere's troposphere
    {0.0, true, 60.0},         // crosswind, mph
    {0.0, true, 12.0},         // eye above arrow, in
    {0.0, true, 200.0},        // first mark's distance: 0 (none) to 200
    {-9999.0, true, 9999.0},   // first mark
    {0.0, true, 200.0},        // second mark's distance
    {-9999.0, true, 9999.0},   // second mark
    {0.0, false, 1000.0},      // marks per inch
    {-60.0, true, 60.0},       // shot angle, degrees
};

double unitFeet(DistanceUnit unit) {
    return unit == UNIT_METRES ? METRE_FEET : YARD_FEET;
}

double& flightValue(FlightSetup& flight, int which) {
    if (which < 0 || which >= FLIGHT_VALUE_COUNT) {
        std::fprintf(stderr, "internal error: the flight has no value %d\n", which);
        endProgram(1);
    }
    return flight.*FLIGHT_MEMBERS[which];
}

double flightValue(const FlightSetup& flight, int which) {
    return flightValue(const_cast<FlightSetup&>(flight), which);
}

bool flightValueInRange(int which, double value) {
    return which >= 0 && which < FLIGHT_VALUE_COUNT && inRange(FLIGHT_RANGES[which], value);
}

double airDensity(double altitudeFeet) {
    if (!flightValueInRange(FLIGHT_ALTITUDE, altitudeFeet)) return NONE;
    const double metres = altitudeFeet * FOOT_METRES;
    return SEA_LEVEL_AIR_LB_FT3 * std::pow(1.0 - ATMOSPHERE_LAPSE_PER_M * metres, ATMOSPHERE_EXPONENT);
}

DragFactor dragFactor(const ArrowFigures& figures, const FlightSetup& flight) {
    DragFactor drag;
    const double v1 = figures.speed, weight = figures.totalWeight;
    if (!isFinite(v1) || !(v1 > 0.0) || !isFinite(weight) || !(weight > 0.0)) return drag;
    drag.trouble = DRAG_BAD_VALUE;
    const double feet = unitFeet(flight.unit);
    // An estimated speed is the speed at the bow.
    double x1 = 0.0;
    if (figures.speedSource == SPEED_MEASURED) {
        if (!flightValueInRange(FLIGHT_CHRONO1_DISTANCE, flight.chrono1Distance)) return drag;
        x1 = flight.chrono1Distance * feet;
    }
    if (flight.chrono2Speed != 0.0) {
        if (!flightValueInRange(FLIGHT_CHRONO2_SPEED, flight.chrono2Speed) ||
            !flightValueInRange(FLIGHT_CHRONO2_DISTANCE, flight.chrono2Distance))
            return drag;
        const double v2 = flight.chrono2Speed, x2 = flight.chrono2Distance * feet;
        // Never a drag that speeds the arrow up.
        if (!(x2 > x1)) {
            drag.trouble = DRAG_SECOND_NOT_FARTHER;
            return drag;
        }
        if (!(v2 < v1)) {
            drag.trouble = DRAG_SECOND_NOT_SLOWER;
            return drag;
        }
        drag.k = std::log(v1 / v2) / (x2 - x1);
        drag.source = DRAG_MEASURED;
    } else {
        if (!flightValueInRange(FLIGHT_SHAFT_DIAMETER, flight.shaftDiameter) ||
            !flightValueInRange(FLIGHT_DRAG_COEFFICIENT, flight.dragCoefficient))
            return drag;
        const double rho = airDensity(flight.altitude);
        if (!isFinite(rho)) return drag;
        const double diameter = flight.shaftDiameter * INCH_FEET;
        const double area = PI * diameter * diameter / 4.0;
        const double mass = weight / GRAINS_PER_POUND;
        drag.k = rho * flight.dragCoefficient * area / (2.0 * mass);
        drag.source = DRAG_ESTIMATED;
    }
    drag.speedAtBow = v1 * std::exp(drag.k * x1);
    if (!isFinite(drag.k) || !isFinite(drag.speedAtBow)) {
        drag.source = DRAG_NONE;
        return drag;
    }
    drag.trouble = DRAG_FINE;
    return drag;
}

bool flightConditions(const DragFactor& drag, const FlightSetup& flight, FlightConditions& conditions) {
    if (drag.source == DRAG_NONE || !flightValueInRange(FLIGHT_SHOT_ANGLE, flight.shotAngle) ||
        !flightValueInRange(FLIGHT_CROSSWIND, flight.crosswind))
        return false;
    conditions.speedAtBow = drag.speedAtBow;
    conditions.k = drag.k;
    conditions.gravity = GRAVITY_FPS2;
    conditions.shotAngle = flight.shotAngle;
    conditions.crosswind = flight.crosswind * MILE_FEET / 3600.0;
    return true;
}

void flyShot(const FlightConditions& c, double launchAngle, double startHeight, const double* distances, int count,
             Crossing* crossings) {
    fly(c, FLIGHT_STEP_S, launchAngle, startHeight, distances, count, crossings, -FLIGHT_FLOOR_FT, false);
}

Aim aimAt(const FlightConditions& c, double distance, double eyeAbove) {
    Reach reach;
    return aimWith(c, distance, eyeAbove, NONE, NONE, reach);
}

void aimAtEach(const FlightConditions& c, const double* distances, int count, double eyeAbove, Aim* aims) {
    constexpr int MOST = 64;
    Crossing level[MOST];
    Reach reach;
    // What the last aim's launch was to the climb the level one lost: the
    // next aim's guess, as it changes little from one distance to the next.
    double ratio = NONE;
    for (int from = 0; from < count; from += MOST) {
        const int part = count - from < MOST ? count - from : MOST;
        flyShot(c, 0.0, -eyeAbove, distances + from, part, level);
        for (int i = 0; i < part; ++i) {
            const double x = distances[from + i];
            const double height = level[i].reached ? level[i].height : NONE;
            const double climb = -height / x;
            Aim& aim = aims[from + i];
            aim = aimWith(c, x, eyeAbove, height, ratio * climb, reach);
            if (aim.reached && isFinite(climb) && climb > 0.0) ratio = std::tan(aim.angle) / climb;
        }
    }
}
