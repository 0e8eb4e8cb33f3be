// The flight model and the sight tape alone, against cases worked out
// independently: an integration of its own in the world's frame with a
// far finer step, the closed forms of a flat shot and of no drag, a
// measured chronograph series, the drag factor in SI units, and marks
// whose eye-to-sight distance is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "calc/flight.h"
#include "calc/flight_card.h"
#include "calc/sight_tape.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180.0;
const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

std::string shown(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

FlightConditions conditionsOf(double v0, double k, double gravity = 32.174, double slopeDeg = 0.0, double wind = 0.0) {
    return {v0, k, gravity, slopeDeg, wind};
}

Crossing crossingAt(const FlightConditions& c, double angle, double start, double distance) {
    Crossing at;
    flyShot(c, angle, start, &distance, 1, &at);
    return at;
}

// The test's own shot: the world's frame (x level, y up, z downwind),
// gravity straight down, the line of sight tilted by the slope; the
// midpoint rule with a step 200 times finer than the model's; the crossing
// of the plane square to the line of sight found between two steps.
struct Reference {
    bool reached = false;
    double time = 0, speed = 0, height = 0, drift = 0;
};
Reference referenceShot(const FlightConditions& c, double angle, double start, double distance) {
    const double h = 5e-6, s = c.shotAngle * DEG;
    const double lx = std::cos(s), ly = std::sin(s);   // along the line of sight
    const double nx = -std::sin(s), ny = std::cos(s);  // square to it, up
    double p[3] = {start * nx, start * ny, 0};
    const double launch = s + angle;
    double v[3] = {c.speedAtBow * std::cos(launch), c.speedAtBow * std::sin(launch), 0};
    auto accel = [&](const double* vel, double* a) {
        const double u[3] = {vel[0], vel[1], vel[2] - c.crosswind};
        const double speed = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        a[0] = -c.k * speed * u[0];
        a[1] = -c.gravity - c.k * speed * u[1];
        a[2] = -c.k * speed * u[2];
    };
    auto along = [&](const double* q) { return q[0] * lx + q[1] * ly; };
    double t = 0;
    Reference r;
    for (long i = 0; i < 20000000; ++i) {
        double a[3], mid[3], am[3];
        accel(v, a);
        for (int j = 0; j < 3; ++j) mid[j] = v[j] + a[j] * h / 2;
        accel(mid, am);
        double p2[3], v2[3];
        for (int j = 0; j < 3; ++j) {
            p2[j] = p[j] + mid[j] * h;
            v2[j] = v[j] + am[j] * h;
        }
        if (along(p2) >= distance) {
            const double f = (distance - along(p)) / (along(p2) - along(p));
            double q[3], w[3];
            for (int j = 0; j < 3; ++j) {
                q[j] = p[j] + f * (p2[j] - p[j]);
                w[j] = v[j] + f * (v2[j] - v[j]);
            }
            r.reached = true;
            r.time = t + f * h;
            r.speed = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
            r.height = q[0] * nx + q[1] * ny;
            r.drift = q[2];
            return r;
        }
        for (int j = 0; j < 3; ++j) {
            p[j] = p2[j];
            v[j] = v2[j];
        }
        t += h;
    }
    return r;
}

// A measured series: 382.6 gr, 277 ft/s at 20 yd and 255 ft/s at 40 yd
// (266 ft/s was read at 30 yd).
ArrowFigures measuredArrow(double speed = 277.0) {
    ArrowFigures f{};
    f.totalWeight = 382.6;
    f.speed = speed;
    f.speedSource = SPEED_MEASURED;
    return f;
}
FlightSetup chronographSeries() {
    FlightSetup flight;
    flight.chrono1Distance = 20;
    flight.chrono2Speed = 255;
    flight.chrono2Distance = 40;
    return flight;
}

// Marks shot in at 20 and 60.
FlightSetup markedFlight() {
    FlightSetup flight;
    flight.mark1Distance = 20;
    flight.mark1 = 10;
    flight.mark2Distance = 60;
    flight.mark2 = 45;
    return flight;
}

ArrowFigures estimatedArrow(double weight, double speed) {
    ArrowFigures f{};
    f.totalWeight = weight;
    f.speed = speed;
    f.speedSource = SPEED_ESTIMATE;
    return f;
}

}  // namespace

// --- The integration ---

TEST(FlightModel, AgreesWithAFinerIntegrationOfItsOwn) {
    struct Case {
        const char* what;
        FlightConditions c;
        double angleDeg, startFt, distanceFt;
    };
    const Case cases[] = {
        {"level target shot, 100 yd", conditionsOf(280, 0.00085), 0, 0, 300},
        {"steep launch, 45 degrees", conditionsOf(280, 0.00085), 45, 0, 600},
        {"heavy drag, long way", conditionsOf(200, 0.004), 10, -0.3, 400},
        {"60 degrees up the slope", conditionsOf(300, 0.0012, 32.174, 60), 5, -0.29, 150},
        {"60 degrees down the slope", conditionsOf(300, 0.0012, 32.174, -60), 1, -0.29, 300},
        {"crosswind of 30 mph", conditionsOf(250, 0.0014, 32.174, 0, 44), 2, -0.29, 240},
        {"wind and slope", conditionsOf(250, 0.0014, 32.174, -20, 14.7), 2, -0.29, 180},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Crossing model = crossingAt(k.c, k.angleDeg * DEG, k.startFt, k.distanceFt);
        Reference ref = referenceShot(k.c, k.angleDeg * DEG, k.startFt, k.distanceFt);
        ASSERT_TRUE(model.reached);
        ASSERT_TRUE(ref.reached);
        EXPECT_NEAR(model.time, ref.time, 1e-7);
        EXPECT_NEAR(model.speed, ref.speed, 1e-5);
        EXPECT_NEAR(model.height, ref.height, 1e-5);  // ft: about a 10,000th of an inch
        EXPECT_NEAR(model.drift, ref.drift, 1e-5);
    }
}

TEST(FlightModel, ClosedFormsOfAFlatShotWithoutGravity) {
    // Drag alone: v = v0 e^(-kx), t = (e^(kx) - 1) / (k v0).
    for (double k : {0.0002, 0.00085, 0.0014, 0.004})
        for (double x : {30.0, 120.0, 300.0, 600.0}) {
            const double v0 = 285;
            Crossing c = crossingAt(conditionsOf(v0, k, 0.0), 0.0, 0.0, x);
            ASSERT_TRUE(c.reached);
            EXPECT_NEAR(c.speed, v0 * std::exp(-k * x), 1e-9 * v0) << k << " " << x;
            EXPECT_NEAR(c.time, (std::exp(k * x) - 1) / (k * v0), 1e-11) << k << " " << x;
            EXPECT_EQ(c.height, 0.0);
            EXPECT_EQ(c.drift, 0.0);
        }
}

TEST(FlightModel, WithoutDragTheVacuumShot) {
    // k -> 0: speed along the line v0, t = x / v0, drop g x^2 / (2 v0^2).
    for (double x : {30.0, 150.0, 300.0}) {
        const double v0 = 250, g = 32.174;
        Crossing c = crossingAt(conditionsOf(v0, 0.0), 0.0, 0.0, x);
        const double t = x / v0;
        EXPECT_NEAR(c.time, t, 1e-12);
        EXPECT_NEAR(-c.height, g * x * x / (2 * v0 * v0), 1e-9);
        EXPECT_NEAR(c.speed, std::hypot(v0, g * t), 1e-9);
        // A tiny drag is near the same.
        Crossing small = crossingAt(conditionsOf(v0, 1e-12), 0.0, 0.0, x);
        EXPECT_NEAR(small.time, t, 1e-9);
        EXPECT_NEAR(-small.height, g * x * x / (2 * v0 * v0), 1e-6);
    }
}

TEST(FlightModel, FlatFireDropFormIsNearForShortShotsOnly) {
    // D(x) = g (e^(2kx) - 1 - 2kx) / (4 k^2 v0^2) ignores the path's angle:
    // near the model's within half a percent to 40 yd, and further off far
    // out on a slow, draggy arrow.
    const double g = 32.174, v0 = 280, k = 0.00085;
    for (double x : {30.0, 60.0, 120.0}) {
        const double flat = g * (std::exp(2 * k * x) - 1 - 2 * k * x) / (4 * k * k * v0 * v0);
        Crossing c = crossingAt(conditionsOf(v0, k), 0.0, 0.0, x);
        EXPECT_NEAR(-c.height / flat, 1.0, 0.005) << x;
    }
    const double slow = 120, draggy = 0.004, x = 300;
    const double flat = g * (std::exp(2 * draggy * x) - 1 - 2 * draggy * x) / (4 * draggy * draggy * slow * slow);
    Crossing c = crossingAt(conditionsOf(slow, draggy), 0.0, 0.0, x);
    ASSERT_TRUE(c.reached);
    EXPECT_GT(std::fabs(-c.height / flat - 1.0), 0.02);
}

TEST(FlightModel, CrosswindDriftsDownwindByTheAirspeedDrag) {
    const double v0 = 280, k = 0.00085, x = 120;
    EXPECT_EQ(crossingAt(conditionsOf(v0, k), 0.0, 0.0, x).drift, 0.0);
    const double wind = 10 * 5280.0 / 3600.0;
    Crossing c = crossingAt(conditionsOf(v0, k, 32.174, 0, wind), 0.0, 0.0, x);
    // The lag rule W (t - x / v0) is near for so small a drift.
    const double lag = wind * (c.time - x / v0);
    EXPECT_GT(c.drift, 0.0);
    EXPECT_NEAR(c.drift / lag, 1.0, 0.02);
    // Without drag the wind cannot push the arrow.
    EXPECT_NEAR(crossingAt(conditionsOf(v0, 0.0, 32.174, 0, wind), 0.0, 0.0, x).drift, 0.0, 1e-12);
}

TEST(FlightModel, ShotsThatDoNotGetThere) {
    // Too slow to gain 60 ft up a 60 degree slope; fallen through the floor.
    EXPECT_FALSE(crossingAt(conditionsOf(40, 0.001, 32.174, 60), 0.0, 0.0, 60).reached);
    EXPECT_FALSE(crossingAt(conditionsOf(30, 0.004), 0.0, 0.0, 400).reached);
    // Several distances at once: the near ones are crossed in order.
    const double distances[] = {0.0, 30.0, 60.0, 5000.0};
    Crossing c[4];
    flyShot(conditionsOf(200, 0.001), 0.0, -0.25, distances, 4, c);
    EXPECT_TRUE(c[0].reached && c[1].reached && c[2].reached);
    EXPECT_EQ(c[0].time, 0.0);
    EXPECT_EQ(c[0].height, -0.25);
    EXPECT_LT(c[1].time, c[2].time);
    EXPECT_FALSE(c[3].reached);
}

// --- The drag factor ---

TEST(DragFactor, ChronographCaseGivesTheSpeedReadBetween) {
    DragFactor drag = dragFactor(measuredArrow(), chronographSeries());
    ASSERT_EQ(drag.source, DRAG_MEASURED);
    EXPECT_DOUBLE_EQ(drag.k, std::log(277.0 / 255.0) / 60.0);
    EXPECT_DOUBLE_EQ(drag.speedAtBow, 277.0 * std::exp(drag.k * 60.0));

    FlightCard card = flightCard(measuredArrow(), chronographSeries());
    ASSERT_TRUE(card.flightGood);
    const FlightRow& at20 = card.rows[1];
    const FlightRow& at30 = card.rows[2];
    const FlightRow& at40 = card.rows[3];
    EXPECT_EQ(at30.distance, 30);
    EXPECT_NEAR(at30.speed, 266.0, 2.0);
    // The readings come back where they were taken, within the path's
    // small climb and fall the flat formula leaves out.
    EXPECT_NEAR(at20.speed, 277.0, 0.1);
    EXPECT_NEAR(at40.speed, 255.0, 0.3);
    // A 382.6 gr arrow at 277 ft/s has 65.2 ft-lb.
    EXPECT_EQ(shown(382.6 * 277.0 * 277.0 / ENERGY_DIVISOR, 1), "65.2");
    EXPECT_EQ(shown(at20.energyFootPounds, 1), "65.2");
}

TEST(DragFactor, EstimateFromDiameterAndCoefficientInSiUnits) {
    // rho Cd A / (2 m) worked out in SI: 1.225 kg/m^3, D in m, m in kg.
    const double weight = 420, diameter = 0.295, cd = 2.2;
    FlightSetup flight;
    flight.shaftDiameter = diameter;
    flight.dragCoefficient = cd;
    for (double altitude : {0.0, 5000.0, -1000.0, 30000.0}) {
        flight.altitude = altitude;
        DragFactor drag = dragFactor(estimatedArrow(weight, 290), flight);
        ASSERT_EQ(drag.source, DRAG_ESTIMATED) << altitude;
        const double rho = 1.225 * std::pow(1 - 2.25577e-5 * altitude * 0.3048, 4.2559);
        const double d = diameter * 0.0254, area = PI * d * d / 4, kg = weight * 64.79891e-6;
        const double perMetre = rho * cd * area / (2 * kg);
        EXPECT_NEAR(drag.k / 0.3048, perMetre, perMetre * 2e-4) << altitude;
        EXPECT_EQ(drag.speedAtBow, 290);
    }
    // Thinner air up high: 5000 ft is about 86 % of sea level's.
    EXPECT_NEAR(airDensity(5000) / airDensity(0), 0.862, 0.001);
    EXPECT_TRUE(std::isnan(airDensity(40000)));
}

TEST(DragFactor, MeasuredSpeedTakenDownrangeIsCarriedBackToTheBow) {
    // Without a second reading, the measured speed at x1 with the
    // estimated k gives v0 = v1 e^(k x1).
    FlightSetup flight;
    flight.chrono1Distance = 5;
    DragFactor drag = dragFactor(measuredArrow(), flight);
    ASSERT_EQ(drag.source, DRAG_ESTIMATED);
    EXPECT_DOUBLE_EQ(drag.speedAtBow, 277.0 * std::exp(drag.k * 15.0));
    // In metres the distance is 5 m.
    flight.unit = UNIT_METRES;
    EXPECT_DOUBLE_EQ(dragFactor(measuredArrow(), flight).speedAtBow, 277.0 * std::exp(drag.k * 5.0 / 0.3048));
    // An estimated speed is at the bow, wherever the measured one would be.
    DragFactor estimate = dragFactor(estimatedArrow(382.6, 277), flight);
    EXPECT_EQ(estimate.speedAtBow, 277);
    // The second reading with only an estimate: k from the estimate at the bow.
    flight = chronographSeries();
    estimate = dragFactor(estimatedArrow(382.6, 287), flight);
    ASSERT_EQ(estimate.source, DRAG_MEASURED);
    EXPECT_DOUBLE_EQ(estimate.k, std::log(287.0 / 255.0) / 120.0);
    EXPECT_EQ(estimate.speedAtBow, 287);
}

TEST(DragFactor, RefusedReadingsAndValuesGiveNoDrag) {
    struct Case {
        const char* what;
        ArrowFigures figures;
        double chrono1, chrono2Speed, chrono2Distance;
        DragTrouble trouble;
    };
    const Case cases[] = {
        {"second reading as fast", measuredArrow(), 20, 277, 40, DRAG_SECOND_NOT_SLOWER},
        {"second reading faster", measuredArrow(), 20, 290, 40, DRAG_SECOND_NOT_SLOWER},
        {"second reading at the same place", measuredArrow(), 20, 255, 20, DRAG_SECOND_NOT_FARTHER},
        {"second reading nearer the bow", measuredArrow(), 20, 255, 10, DRAG_SECOND_NOT_FARTHER},
        {"second reading without a distance", measuredArrow(), 0, 255, 0, DRAG_SECOND_NOT_FARTHER},
        {"no speed", measuredArrow(NOT_A_NUMBER), 0, 0, 0, DRAG_NO_SPEED},
        {"no speed with a second reading", measuredArrow(NOT_A_NUMBER), 0, 255, 40, DRAG_NO_SPEED},
        {"measured speed's distance out of range", measuredArrow(), -5, 0, 0, DRAG_BAD_VALUE},
        {"second speed out of range", measuredArrow(), 0, 1500, 40, DRAG_BAD_VALUE},
        {"second distance out of range", measuredArrow(), 0, 255, 250, DRAG_BAD_VALUE},
        {"second speed not a number", measuredArrow(), 0, NOT_A_NUMBER, 40, DRAG_BAD_VALUE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FlightSetup flight;
        flight.chrono1Distance = k.chrono1;
        flight.chrono2Speed = k.chrono2Speed;
        flight.chrono2Distance = k.chrono2Distance;
        DragFactor drag = dragFactor(k.figures, flight);
        EXPECT_EQ(drag.source, DRAG_NONE);
        EXPECT_EQ(drag.trouble, k.trouble);
        FlightCard card = flightCard(k.figures, flight);
        EXPECT_FALSE(card.flightGood);
        for (const FlightRow& row : card.rows) {
            EXPECT_EQ(row.reach, ROW_NO_FIGURES);
            EXPECT_TRUE(std::isnan(row.speed) && std::isnan(row.dropInches) && std::isnan(row.mark));
        }
    }
    // Estimated drag with values out of range.
    for (int which : {FLIGHT_SHAFT_DIAMETER, FLIGHT_DRAG_COEFFICIENT, FLIGHT_ALTITUDE}) {
        FlightSetup flight;
        flightValue(flight, which) = which == FLIGHT_ALTITUDE ? 99999 : 0;
        EXPECT_EQ(dragFactor(estimatedArrow(400, 280), flight).trouble, DRAG_BAD_VALUE) << which;
    }
}

TEST(DragFactor, OddCoefficientIsWarnedOfOnlyWhenItCounts) {
    FlightSetup flight;
    for (double cd : {0.5, 0.99, 1.0, 2.6, 4.0, 4.01, 9.0}) {
        flight.dragCoefficient = cd;
        EXPECT_EQ(flightCard(estimatedArrow(400, 280), flight).dragCoefficientOdd, cd < 1.0 || cd > 4.0) << cd;
    }
    // A measured drag does not use it.
    flight = chronographSeries();
    flight.dragCoefficient = 9;
    EXPECT_FALSE(flightCard(measuredArrow(), flight).dragCoefficientOdd);
}

// --- Aiming and the sight tape ---

TEST(SightTape, AimBringsTheArrowToTheEyesLine) {
    const FlightConditions c = conditionsOf(280, 0.00085, 32.174, 0, 14.7);
    const double eye = 3.5 / 12;
    for (double x : {15.0, 60.0, 150.0, 300.0}) {
        Aim aim = aimAt(c, x, eye);
        ASSERT_TRUE(aim.reached) << x;
        Reference ref = referenceShot(c, aim.angle, -eye, x);
        EXPECT_NEAR(ref.height, 0.0, 1e-5) << x;
        EXPECT_NEAR(aim.at.height, 0.0, 1e-6) << x;  // ft
    }
    // Aimed all at once, from one level launch, the launches are the same.
    const double distances[] = {15, 60, 150, 300};
    Aim aims[4];
    aimAtEach(c, distances, 4, eye, aims);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(aims[i].angle, aimAt(c, distances[i], eye).angle, 1e-7);
}

TEST(SightTape, BeyondReachAtFortyFiveDegreesIsNoAim) {
    // Without drag 45 degrees reaches v^2 / g: 60 ft/s reaches 111.9 ft.
    const FlightConditions vacuum = conditionsOf(60, 0.0);
    EXPECT_TRUE(aimAt(vacuum, 105, 0.0).reached);
    EXPECT_FALSE(aimAt(vacuum, 115, 0.0).reached);
    // Steeper than 45 degrees does not count.
    Aim near = aimAt(vacuum, 111, 0.0);
    ASSERT_TRUE(near.reached);
    EXPECT_LT(near.angle, 45 * DEG);
    // A slow draggy arrow: the table says so in words, not figures.
    FlightSetup flight;
    FlightCard card = flightCard(estimatedArrow(150, 90), flight);
    ASSERT_TRUE(card.flightGood);
    EXPECT_EQ(card.rows[0].reach, ROW_REACHED);
    EXPECT_EQ(card.rows[9].reach, ROW_OUT_OF_REACH);
    EXPECT_TRUE(std::isnan(card.rows[9].speed) && std::isnan(card.rows[9].dropInches));
    EXPECT_EQ(card.tape.marks[TAPE_MARK_COUNT - 1].reach, ROW_OUT_OF_REACH);
    EXPECT_EQ(card.tape.marks[0].reach, ROW_REACHED);
}

// The edge of reach lies where no launch gets farther: just short of it the
// aim brings the arrow to the eye's line, just past it no launch on a grid of
// a tenth of a degree up to 45 degrees gets there, and aiming at all the
// distances at once says the same as aiming at each alone.
TEST(SightTape, TheEdgeOfReachIsWhereNoLaunchGetsFarther) {
    struct Case {
        const char* what;
        FlightConditions c;
        double eye;  // ft
    };
    const Case cases[] = {
        {"slow and draggy: farthest below 45 degrees", conditionsOf(90, 0.0023, 32.174, 0, 14.7), 3.5 / 12},
        {"no drag: farthest at 45 degrees", conditionsOf(60, 0.0), 0.0},
        {"down a slope", conditionsOf(120, 0.0015, 32.174, -30, 0), 3.5 / 12},
        {"up a slope, with wind", conditionsOf(150, 0.001, 32.174, 25, 29.3), 4.0 / 12},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The model's edge, to a thousandth of a foot.
        double lo = 1.0, hi = 1.0;
        while (aimAt(k.c, hi, k.eye).reached) hi *= 2.0;
        while (hi - lo > 1e-3) {
            const double mid = (lo + hi) / 2.0;
            (aimAt(k.c, mid, k.eye).reached ? lo : hi) = mid;
        }
        const Aim inside = aimAt(k.c, lo, k.eye);
        ASSERT_TRUE(inside.reached);
        EXPECT_NEAR(inside.at.height, 0.0, 1e-6);
        EXPECT_LE(inside.angle, 45 * DEG + 1e-12);
        const double past = hi + 0.05;
        double highest = -1e9;
        for (int i = 0; i <= 450; ++i) {
            const Crossing at = crossingAt(k.c, i / 10.0 * DEG, -k.eye, past);
            if (at.reached) highest = std::max(highest, at.height);
        }
        EXPECT_LT(highest, 0.0) << "a launch gets past the edge at " << hi << " ft";
        const double distances[] = {lo / 2, lo - 0.01, lo, past, past + 10};
        Aim aims[5];
        aimAtEach(k.c, distances, 5, k.eye, aims);
        for (int i = 0; i < 5; ++i) {
            const Aim alone = aimAt(k.c, distances[i], k.eye);
            EXPECT_EQ(aims[i].reached, alone.reached) << distances[i];
            if (alone.reached) {
                EXPECT_NEAR(aims[i].angle, alone.angle, 1e-7) << distances[i];
            }
        }
        EXPECT_TRUE(aims[2].reached);
        EXPECT_FALSE(aims[3].reached);
    }
}

TEST(SightTape, ShotInMarksComeBackExactlyAndTheScaleGivesTheEyeToSightDistance) {
    // A sight 32 in from the eye on a millimetre scale: the marks are
    // 32 x 25.4 tan(a) + m0; two of them must give back 32 in.
    const ArrowFigures arrow = estimatedArrow(400, 280);
    FlightSetup flight;
    FlightCard level = flightCard(arrow, flight);
    const double eye = 3.5 / 12;
    auto markFor = [&](double yards, double eyeToSight, double m0) {
        Aim aim = aimAt(level.conditions, yards * 3, eye);
        return m0 + eyeToSight * 25.4 * std::tan(aim.angle);
    };
    struct Case {
        double x1, x2, eyeToSight, m0;
    };
    for (const Case& k : {Case{20, 60, 32, 5}, Case{60, 20, 32, 5}, Case{18, 45, -28, 100}, Case{30, 31, 40, 0}}) {
        flight.mark1Distance = k.x1;
        flight.mark1 = markFor(k.x1, k.eyeToSight, k.m0);
        flight.mark2Distance = k.x2;
        flight.mark2 = markFor(k.x2, k.eyeToSight, k.m0);
        FlightCard card = flightCard(arrow, flight);
        const TapeFit& fit = card.tape.fit;
        ASSERT_EQ(fit.trouble, TAPE_FINE);
        EXPECT_NEAR(fit.eyeToSight, std::fabs(k.eyeToSight), 1e-5);
        EXPECT_EQ(fit.scale < 0, k.eyeToSight < 0);
        EXPECT_TRUE(fit.eyeToSightPlausible);
        for (const TapeMark& m : card.tape.marks) {
            // The shot-in marks come back as they were typed.
            if (m.distance == k.x1) {
                EXPECT_NEAR(m.mark, flight.mark1, 1e-12);
            }
            if (m.distance == k.x2) {
                EXPECT_NEAR(m.mark, flight.mark2, 1e-12);
            }
            // The rest within a 100,000th of a mark.
            EXPECT_NEAR(m.mark, markFor(m.distance, k.eyeToSight, k.m0), 1e-5) << m.distance;
            EXPECT_EQ(m.extrapolated, m.distance < std::fmin(k.x1, k.x2) || m.distance > std::fmax(k.x1, k.x2));
        }
        for (const FlightRow& row : card.rows) {
            EXPECT_NEAR(row.mark, markFor(row.distance, k.eyeToSight, k.m0), 1e-5) << row.distance;
            if (row.distance == k.x1) {
                EXPECT_NEAR(row.mark, flight.mark1, 1e-12);
            }
        }
    }
}

TEST(SightTape, ImplausibleEyeToSightDistanceIsFlagged) {
    // Marks made for a known eye-to-sight distance, on an inch scale and
    // numbered either way, just inside and outside 18 to 42 in.
    const ArrowFigures arrow = estimatedArrow(400, 280);
    FlightSetup flight;
    flight.marksPerInch = 1;
    const FlightCard level = flightCard(arrow, flight);
    const double eye = 3.5 / 12;
    auto tanAt = [&](double yards) { return std::tan(aimAt(level.conditions, yards * 3, eye).angle); };
    flight.mark1Distance = 20;
    flight.mark2Distance = 50;
    struct Case {
        double eyeToSight;
        bool plausible;
    };
    for (Case k : {Case{17.9, false}, Case{18.1, true}, Case{30, true}, Case{41.9, true}, Case{42.1, false},
                   Case{-17.9, false}, Case{-30, true}, Case{-42.1, false}, Case{0, false}}) {
        flight.mark1 = 3 + k.eyeToSight * tanAt(20);
        flight.mark2 = 3 + k.eyeToSight * tanAt(50);
        TapeFit fit = flightCard(arrow, flight).tape.fit;
        ASSERT_EQ(fit.trouble, TAPE_FINE);
        EXPECT_NEAR(fit.eyeToSight, std::fabs(k.eyeToSight), 1e-6);
        EXPECT_EQ(fit.eyeToSightPlausible, k.plausible) << k.eyeToSight;
    }
}

TEST(SightTape, ShotAngleZeroIsTheLevelCase) {
    // The level case worked in the world's frame by the test's own shot,
    // and the slope's figures run smoothly into it from both sides.
    const ArrowFigures arrow = estimatedArrow(400, 280);
    FlightSetup flight = markedFlight();
    FlightCard level = flightCard(arrow, flight);
    const double eye = 3.5 / 12;
    for (const FlightRow& row : level.rows) {
        Aim aim = aimAt(level.conditions, row.distance * 3, eye);
        Reference ref = referenceShot(level.conditions, aim.angle, -eye, row.distance * 3);
        EXPECT_NEAR(ref.height, 0.0, 1e-5) << row.distance;
    }
    for (double tiny : {1e-6, -1e-6}) {
        flight.shotAngle = tiny;
        FlightCard tilted = flightCard(arrow, flight);
        for (int i = 0; i < FLIGHT_ROW_COUNT; ++i) {
            EXPECT_NEAR(tilted.rows[i].mark, level.rows[i].mark, 1e-6);
            EXPECT_NEAR(tilted.rows[i].dropInches, level.rows[i].dropInches, 1e-6);
        }
    }
}

TEST(SightTape, DownTheSlopeNeedsTheMarkOfAShorterLevelDistance) {
    const ArrowFigures arrow = estimatedArrow(400, 280);
    FlightSetup flight = markedFlight();
    const FlightCard level = flightCard(arrow, flight);
    const TapeFit fit = level.tape.fit;
    const double eye = 3.5 / 12;
    auto levelMark = [&](double yards) { return tapeMark(fit, aimAt(level.conditions, yards * 3, eye).angle); };
    for (double slope : {-20.0, 20.0}) {
        flight.shotAngle = slope;
        const FlightCard card = flightCard(arrow, flight);
        ASSERT_TRUE(card.flightGood);
        const double mark = card.rows[3].mark;  // 40 yd
        ASSERT_EQ(card.rows[3].distance, 40);
        EXPECT_LT(mark, levelMark(40)) << slope;
        // The level distance of that mark, by halving.
        double lo = 20, hi = 40;
        for (int i = 0; i < 60; ++i) {
            const double mid = (lo + hi) / 2;
            (levelMark(mid) < mark ? lo : hi) = mid;
        }
        // Near the rifleman's rule's 40 cos 20 = 37.6 yd, and not it: the
        // slope pulls the arrow along the line too.
        EXPECT_NEAR(lo, 40 * std::cos(20 * DEG), 0.5) << slope;
        EXPECT_LT(lo, 40.0);
    }
}

TEST(SightTape, MarksItCannotFitSayWhy) {
    const ArrowFigures arrow = estimatedArrow(400, 280);
    struct Case {
        const char* what;
        double x1, m1, x2, m2, eye, perInch;
        TapeTrouble trouble;
    };
    const Case cases[] = {
        {"no marks", 0, 0, 0, 0, 3.5, 25.4, TAPE_NO_MARKS},
        {"one mark", 20, 10, 0, 0, 3.5, 25.4, TAPE_NO_MARKS},
        {"one distance twice", 30, 10, 30, 20, 3.5, 25.4, TAPE_SAME_DISTANCE},
        {"a mark's distance out of range", 20, 10, 250, 20, 3.5, 25.4, TAPE_BAD_VALUE},
        {"a mark out of range", 20, 10, 50, 12000, 3.5, 25.4, TAPE_BAD_VALUE},
        {"eye height out of range", 20, 10, 50, 20, -1, 25.4, TAPE_BAD_VALUE},
        {"scale out of range", 20, 10, 50, 20, 3.5, 0, TAPE_BAD_VALUE},
        {"a mark not a number", 20, NOT_A_NUMBER, 50, 20, 3.5, 25.4, TAPE_BAD_VALUE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FlightSetup flight;
        flight.mark1Distance = k.x1;
        flight.mark1 = k.m1;
        flight.mark2Distance = k.x2;
        flight.mark2 = k.m2;
        flight.eyeAboveArrow = k.eye;
        flight.marksPerInch = k.perInch;
        FlightCard card = flightCard(arrow, flight);
        EXPECT_EQ(card.tape.fit.trouble, k.trouble);
        for (const TapeMark& m : card.tape.marks) EXPECT_TRUE(std::isnan(m.mark));
        for (const FlightRow& row : card.rows) {
            EXPECT_TRUE(std::isnan(row.mark));
            EXPECT_FALSE(row.extrapolated);
            // The rest of the table stands.
            EXPECT_TRUE(std::isfinite(row.speed));
        }
    }
    // A mark shot beyond the arrow's reach.
    FlightSetup flight;
    flight.mark1Distance = 20;
    flight.mark1 = 10;
    flight.mark2Distance = 150;
    flight.mark2 = 90;
    EXPECT_EQ(flightCard(estimatedArrow(400, 80), flight).tape.fit.trouble, TAPE_MARK_OUT_OF_REACH);
}

TEST(FlightCard, EveryValueAtItsLimitsGivesFiguresOrNone) {
    // Each value at both ends of its range and just past them, with the
    // others at their defaults: a figure is finite or NaN, never infinite,
    // and the table's rows are in order.
    for (DistanceUnit unit : {UNIT_YARDS, UNIT_METRES})
        for (int which = 0; which < FLIGHT_VALUE_COUNT; ++which) {
            const ValueRange& range = FLIGHT_RANGES[which];
            for (double value : {range.low, range.high, range.low - 1, range.high + 1, NOT_A_NUMBER}) {
                FlightSetup flight = markedFlight();
                flight.unit = unit;
                flightValue(flight, which) = value;
                SCOPED_TRACE(std::to_string(which) + " = " + std::to_string(value));
                const FlightCard card = flightCard(measuredArrow(), flight);
                for (const FlightRow& row : card.rows)
                    for (double v :
                         {row.speed, row.speedMetres, row.energyFootPounds, row.energyJoules, row.momentumSlugs,
                          row.momentumSi, row.time, row.dropInches, row.dropCm, row.driftInches, row.driftCm, row.mark})
                        EXPECT_FALSE(std::isinf(v));
                for (const TapeMark& m : card.tape.marks) EXPECT_FALSE(std::isinf(m.mark));
                EXPECT_FALSE(std::isinf(card.tape.fit.eyeToSight));
            }
        }
    EXPECT_EQ(flightRowDistances(UNIT_METRES)[1], 18);
    EXPECT_EQ(flightRowDistances(UNIT_YARDS)[9], 100);
}

// What the table says the arrow brings to a distance is the shot aimed
// there: its speed and time of flight those of the test's own integration
// of that launch, and by the work of gravity and drag never more than the
// launch speed gives. On the level the aimed shot ends higher than it left,
// so it is always slower there than at the bow; the launch along the line
// of sight, which the drop and drift still come from, has fallen far below
// the line at the far rows of a slow arrow and comes back faster than it
// left.
TEST(FlightCard, SpeedEnergyMomentumAndTimeAreTheAimedShots) {
    struct Case {
        const char* what;
        ArrowFigures arrow;
        FlightSetup flight;
        bool levelShotFaster;  // the launch along the line outruns the bow at the farthest row
    };
    auto with = [](FlightSetup flight, int which, double value) {
        flightValue(flight, which) = value;
        return flight;
    };
    FlightSetup still;
    still.crosswind = 0;
    FlightSetup metres;
    metres.unit = UNIT_METRES;
    const Case cases[] = {
        {"target arrow, measured drag", measuredArrow(), chronographSeries(), false},
        {"slow and heavy", estimatedArrow(400, 120), FlightSetup{}, true},
        {"slow and heavy, no wind", estimatedArrow(400, 120), still, true},
        {"slow and heavy, in metres", estimatedArrow(400, 120), metres, true},
        {"slow, light and draggy", estimatedArrow(250, 150),
         with(with({}, FLIGHT_SHAFT_DIAMETER, 0.4), FLIGHT_DRAG_COEFFICIENT, 3.5), false},
        {"fast and light", estimatedArrow(280, 340), FlightSetup{}, false},
        {"heavy hunting arrow, 30 mph", estimatedArrow(650, 230), with({}, FLIGHT_CROSSWIND, 30), false},
        {"eye on the arrow's line", estimatedArrow(400, 120), with({}, FLIGHT_EYE_ABOVE_ARROW, 0), true},
        // No eye height to aim from: aimed back to the line the arrow left.
        {"eye height out of its range", estimatedArrow(400, 120), with({}, FLIGHT_EYE_ABOVE_ARROW, 13), true},
        {"45 degrees up the slope", estimatedArrow(400, 150), with({}, FLIGHT_SHOT_ANGLE, 45), false},
        {"60 degrees up the slope", estimatedArrow(650, 230), with({}, FLIGHT_SHOT_ANGLE, 60), false},
        {"45 degrees down the slope", estimatedArrow(400, 150), with({}, FLIGHT_SHOT_ANGLE, -45), true},
        {"60 degrees down the slope, fast", estimatedArrow(300, 300), with({}, FLIGHT_SHOT_ANGLE, -60), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const FlightCard card = flightCard(k.arrow, k.flight);
        ASSERT_TRUE(card.flightGood);
        const FlightConditions& c = card.conditions;
        const double v0 = c.speedAtBow, slope = k.flight.shotAngle * DEG;
        const double eyeInches = k.flight.eyeAboveArrow;
        const double eye = flightValueInRange(FLIGHT_EYE_ABOVE_ARROW, eyeInches) ? eyeInches / 12 : 0.0;
        const double weight = k.arrow.totalWeight, kilograms = weight * 64.79891e-6;
        int reached = 0;
        for (const FlightRow& row : card.rows) {
            SCOPED_TRACE(row.distance);
            const double x = row.distance * unitFeet(k.flight.unit);
            const Aim aim = aimAt(c, x, eye);
            ASSERT_EQ(row.reach == ROW_REACHED, aim.reached);
            if (!aim.reached) {
                for (double v : {row.speed, row.speedMetres, row.energyFootPounds, row.energyJoules, row.momentumSlugs,
                                 row.momentumSi, row.time})
                    EXPECT_TRUE(std::isnan(v));
                continue;
            }
            ++reached;
            const Reference ref = referenceShot(c, aim.angle, -eye, x);
            ASSERT_TRUE(ref.reached);
            EXPECT_NEAR(ref.height, 0.0, 1e-5);
            EXPECT_NEAR(row.speed, ref.speed, 1e-4);
            EXPECT_NEAR(row.time, ref.time, 1e-6);
            EXPECT_NEAR(row.speedMetres, ref.speed * 0.3048, 1e-4);
            EXPECT_NEAR(row.energyFootPounds, weight * ref.speed * ref.speed / 450240, 1e-5);
            const double ms = ref.speed * 0.3048;
            EXPECT_NEAR(row.energyJoules, kilograms * ms * ms / 2, 1e-5);
            EXPECT_NEAR(row.momentumSlugs, weight * ref.speed / 225400, 1e-7);
            EXPECT_NEAR(row.momentumSi, kilograms * ms, 1e-7);
            // Gravity gives back at most what the arrow falls from the bow
            // to the eye's line there; drag only takes.
            const double fall = -eye * std::cos(slope) - x * std::sin(slope);
            EXPECT_LT(row.speed * row.speed, v0 * v0 + 2 * GRAVITY_FPS2 * fall);
            if (k.flight.shotAngle >= 0) {
                EXPECT_LT(row.speed, v0);
            }
            // Drop and drift stay the launch along the line of sight's.
            const Crossing level = crossingAt(c, 0.0, 0.0, x);
            ASSERT_TRUE(level.reached);
            EXPECT_DOUBLE_EQ(row.dropInches, -level.height * 12);
            EXPECT_DOUBLE_EQ(row.driftInches, level.drift * 12);
        }
        EXPECT_GT(reached, 0);
        const double farthest = card.rows[FLIGHT_ROW_COUNT - 1].distance * unitFeet(k.flight.unit);
        EXPECT_EQ(crossingAt(c, 0.0, 0.0, farthest).speed > v0, k.levelShotFaster);
    }
}

TEST(FlightCard, DistancesBeyondReachHaveNoSpeedEnergyMomentumOrTime) {
    // 150 gr at 90 ft/s: the near rows reached, the far ones not by any
    // launch up to 45 degrees, though a launch along the line still
    // crosses them far below.
    const FlightCard card = flightCard(estimatedArrow(150, 90), FlightSetup{});
    ASSERT_TRUE(card.flightGood);
    EXPECT_EQ(card.rows[0].reach, ROW_REACHED);
    EXPECT_LT(card.rows[0].speed, 90.0);
    const FlightRow& far = card.rows[FLIGHT_ROW_COUNT - 1];
    ASSERT_EQ(far.reach, ROW_OUT_OF_REACH);
    EXPECT_TRUE(crossingAt(card.conditions, 0.0, 0.0, far.distance * 3).reached);
    for (double v : {far.speed, far.speedMetres, far.energyFootPounds, far.energyJoules, far.momentumSlugs,
                     far.momentumSi, far.time, far.dropInches, far.driftInches, far.mark})
        EXPECT_TRUE(std::isnan(v));
}
