// The texts of the bow card's flight pages, shared by the screen and the
// printouts.
#include "screens/bow/flight_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A column of the table: right-aligned in its width with a blank before it.
struct Column {
    // Counts the blank before the figure: figure() gives cardFigure one character less, so
    // neighbouring columns cannot run together.
    int width;
    int decimals;
    // A pointer to the row's member, so one loop can write whichever figures a table lists, as
    // r.*c.value.
    double FlightRow::*value;
    const char* head;
    const char* unit;
};
// The screen's columns, both units side by side.
constexpr Column SCREEN_COLUMNS[] = {
    {5, 0, &FlightRow::speed, "speed", "ft/s"},
    {6, 1, &FlightRow::speedMetres, "", "m/s"},
    {6, 1, &FlightRow::energyFootPounds, "energy", "ft-lb"},
    {6, 1, &FlightRow::energyJoules, "", "J"},
    {10, 3, &FlightRow::momentumSlugs, "momentum", "slug-ft/s"},
    {6, 3, &FlightRow::time, "time", "s"},
    {7, 1, &FlightRow::dropInches, "drop", "in"},
    {6, 1, &FlightRow::dropCm, "", "cm"},
    {6, 1, &FlightRow::driftInches, "drift", "in"},
    {6, 1, &FlightRow::driftCm, "", "cm"},
};
constexpr int DISTANCE_WIDTH = 4;
// Added up by the compiler for the check below: 4 for the distance and 64 for the columns make 68.
constexpr int screenColumnsWidth() {
    int width = DISTANCE_WIDTH;
    for (const Column& c : SCREEN_COLUMNS) width += c.width;
    return width;
}
// drawTable cuts each line at FLIGHT_MARK_COLUMN to draw the mark in its own colour. Without this
// check, a changed width would move that cut into a figure.
static_assert(screenColumnsWidth() == FLIGHT_MARK_COLUMN, "the mark follows the screen's columns");
static_assert(FLIGHT_MARK_COLUMN + FLIGHT_MARK_WIDTH == FLIGHT_TABLE_WIDTH, "the mark ends the line");
// The printout's: the figures in inches and pounds, then in metric units,
// each table within 80 columns.
constexpr Column REPORT_COLUMNS[] = {
    {8, 1, &FlightRow::speed, "speed", "ft/s"},
    {8, 1, &FlightRow::energyFootPounds, "energy", "ft-lb"},
    {10, 3, &FlightRow::momentumSlugs, "momentum", "slug-ft/s"},
    {7, 3, &FlightRow::time, "time", "s"},
    {8, 1, &FlightRow::dropInches, "drop", "in"},
    {8, 1, &FlightRow::driftInches, "drift", "in"},
    {9, 2, &FlightRow::mark, "mark", ""},
};
// No mark column here: a mark is a reading on the sight's scale and has no metric form, so
// reportTable is called without the mark for this list.
constexpr Column METRIC_COLUMNS[] = {
    {8, 1, &FlightRow::speedMetres, "speed", "m/s"},
    {8, 1, &FlightRow::energyJoules, "energy", "J"},
    {10, 2, &FlightRow::momentumSi, "momentum", "kg m/s"},
    {7, 3, &FlightRow::time, "time", "s"},
    {8, 1, &FlightRow::dropCm, "drop", "cm"},
    {8, 1, &FlightRow::driftCm, "drift", "cm"},
};
constexpr int REPORT_DISTANCE_WIDTH = 7;  // "  40 yd"

// A figure needing the full width comes back from cardFigure as "-". In a column of 5, "1234"
// still fits, with one blank before it.
std::string figure(double value, int decimals, int width) {
    return padLeft(cardFigure(value, decimals, width - 1), static_cast<size_t>(width));
}

// "Crosswind: 0 to 60 mph" for each of the fields' values out of range.
void rangeNotes(const FlightPages& pages, const FlightField* fields, int count, std::vector<std::string>& notes) {
    for (int i = 0; i < count; ++i) {
        const FlightField& f = fields[i];
        // The unit field is passed over before its value is used as an index into FLIGHT_RANGES,
        // as it is a choice and has no range to report.
        if (f.value == FLIGHT_UNIT_FIELD || flightFieldGood(pages, f)) continue;
        // The trim takes off a blank that a field without a unit could leave before the full stop.
        notes.push_back(std::string(f.label) + ": " +
                        trimRight(rangeWords(FLIGHT_RANGES[f.value], flightFieldUnit(pages, f).c_str())) + ".");
    }
}

bool anyExtrapolated(const FlightPages& pages) {
    for (const FlightRow& row : pages.figures.rows)
        if (row.extrapolated) return true;
    for (const TapeMark& m : pages.figures.tape.marks)
        if (m.extrapolated) return true;
    return false;
}

// A distance with a decimal only where it has one: "40", "18.5".
std::string distanceFigure(double distance) {
    // A whole number equals its own floor: 40 gives "40", while 18.5 differs from 18 and gets one
    // decimal. NaN equals nothing, so it takes the one-decimal way and comes out as "-".
    return cardFigure(distance, distance == std::floor(distance) ? 0 : 1, 6);
}

std::string distanceText(double distance, DistanceUnit unit) {
    return distanceFigure(distance) + " " + distanceUnitName(unit);
}

// The inputs as the printouts list them, a line each.
std::string inputLines(const FlightPages& pages, const FlightField* fields, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        const FlightField& f = fields[i];
        // The hint is tested because adding a null pointer to a string is undefined. The paddings
        // keep label, value, unit and hint in columns; the trim below drops the blanks left where
        // unit or hint is empty.
        const std::string line = "  " + padRight(f.label, 26) + padLeft(flightFieldText(pages, f), 10) + " " +
                                 padRight(flightFieldUnit(pages, f), 5) + "  " + (f.hint ? f.hint : "");
        out += trimRight(line) + "\n";
    }
    return out;
}

// A table of the printout: its head, then a row a distance (its distance
// and unit first); with the mark, an extrapolated one marked '*'.
std::string reportTable(const FlightPages& pages, const Column* columns, int count, bool withMark) {
    // Two blanks of indent and the same widths as in the rows below keep the heads over their
    // figures. Changing the indent or a width here means changing it in the rows too.
    std::string head = "  " + padLeft("dist", REPORT_DISTANCE_WIDTH);
    std::string units = "  " + std::string(REPORT_DISTANCE_WIDTH, ' ');
    for (int i = 0; i < count; ++i) {
        head += padLeft(columns[i].head, static_cast<size_t>(columns[i].width));
        units += padLeft(columns[i].unit, static_cast<size_t>(columns[i].width));
    }
    std::string out = trimRight(head) + "\n" + trimRight(units) + "\n";
    for (const FlightRow& r : pages.figures.rows) {
        std::string line = "  " + padLeft(distanceText(r.distance, pages.flight.unit), REPORT_DISTANCE_WIDTH);
        // A distance out of reach gets these words in place of its figures, so its row ends early
        // and carries no star.
        if (r.reach == ROW_OUT_OF_REACH) {
            line += "  out of reach";
        } else {
            for (int i = 0; i < count; ++i) line += figure(r.*columns[i].value, columns[i].decimals, columns[i].width);
            // The star goes straight after the last figure, outside the column widths, so it reads
            // as the mark's star as long as the mark is the last column in the list.
            if (withMark && r.extrapolated) line += "*";
        }
        out += trimRight(line) + "\n";
    }
    return out;
}

}  // namespace

// In the order of the page's rows: the screen's field n is entry n - 1 here. A null unit stands
// for the distance unit chosen, an empty one for no unit, and a null hint for no hint. The
// decimals of the unit field go unused, since its text is a name.
const FlightField FLIGHT_PAGE_FIELDS[FLIGHT_PAGE_FIELD_COUNT] = {
    {FLIGHT_UNIT_FIELD, "Distances in", "", 0, "E: yards or metres"},
    {FLIGHT_CHRONO1_DISTANCE, "Measured speed taken at", nullptr, 1, "0: at the bow"},
    {FLIGHT_CHRONO2_SPEED, "Second chronograph speed", "ft/s", 1, "0: none"},
    {FLIGHT_CHRONO2_DISTANCE, "Second speed taken at", nullptr, 1, nullptr},
    {FLIGHT_SHAFT_DIAMETER, "Shaft outside diameter", "in", 3, nullptr},
    {FLIGHT_DRAG_COEFFICIENT, "Drag coefficient", "", 2, "about 1.5 to 3"},
    {FLIGHT_ALTITUDE, "Altitude", "ft", 0, nullptr},
    {FLIGHT_CROSSWIND, "Crosswind", "mph", 1, nullptr},
    {FLIGHT_SHOT_ANGLE, "Shot angle", "deg", 1, "up +, down -"},
};

const FlightField SIGHT_PAGE_FIELDS[SIGHT_PAGE_FIELD_COUNT] = {
    {FLIGHT_EYE_ABOVE_ARROW, "Eye above arrow", "in", 2, "peep or anchor"},
    {FLIGHT_MARK1_DISTANCE, "First mark shot at", nullptr, 1, "0: none"},
    {FLIGHT_MARK1, "First mark", "", 2, nullptr},
    {FLIGHT_MARK2_DISTANCE, "Second mark shot at", nullptr, 1, "0: none"},
    {FLIGHT_MARK2, "Second mark", "", 2, nullptr},
    {FLIGHT_MARKS_PER_INCH, "Marks per inch", "", 2, "of the scale; 25.4: mm"},
};

// Figures are worked out here for the flight as given, and the texts below read them from the
// result. After a change to the card or the flight this must run again, as drawFlightPage does for
// each drawing. Page 3 asks for the table, page 4 for the tape, and other numbers for both.
FlightPages makeFlightPages(const BowCard& card, const FlightSetup& flight, int page) {
    FlightPages pages;
    pages.card = card;
    pages.flight = flight;
    pages.figures = flightCard(card.figures, flight,
                               page == 3   ? FLIGHT_TABLE
                               : page == 4 ? FLIGHT_TAPE
                                           : FLIGHT_TABLE_AND_TAPE);
    return pages;
}

const char* distanceUnitName(DistanceUnit unit) {
    return unit == UNIT_METRES ? "m" : "yd";
}

namespace {

// Marks per inch as they read back: more decimals than two where two would
// show another number (0.001 is not "0.00").
std::string marksPerInchText(double perInch, int width) {
    // Starts at two decimals and adds one at a time, up to six, until the text reads back as the
    // value. 25.4 stays "25.40"; 0.001 fails as "0.00" and stops at "0.001". A value that is not
    // finite is left as cardFigure first wrote it, since NaN would not equal any text read back.
    int decimals = 2;
    std::string text = cardFigure(perInch, decimals, width);
    // Compared as the value is kept, in single precision.
    auto readsBack = [&] {
        // In double precision a 25.4 once kept as a float is about 25.3999996, which "25.40" does
        // not match, so needless decimals would be added. Rounding both sides to float makes them
        // equal.
        return static_cast<float>(std::strtod(text.c_str(), nullptr)) == static_cast<float>(perInch);
    };
    while (std::isfinite(perInch) && decimals < 6 && !readsBack()) text = cardFigure(perInch, ++decimals, width);
    return text;
}

}  // namespace

std::string flightFieldText(const FlightPages& pages, const FlightField& field) {
    // Answered before flightValue is asked, because the unit is a choice and not one of the
    // numbers.
    if (field.value == FLIGHT_UNIT_FIELD) return distanceUnitName(pages.flight.unit);
    const double value = flightValue(pages.flight, field.value);
    if (field.value == FLIGHT_MARKS_PER_INCH) return marksPerInchText(value, FIELD_FIGURE_WIDTH);
    return cardFigure(value, field.decimals, FIELD_FIGURE_WIDTH);
}

std::string flightFieldUnit(const FlightPages& pages, const FlightField& field) {
    // Tested for null, not for empty: an empty unit means the field has none and must stay empty,
    // while null follows the choice of yards or metres.
    return field.unit != nullptr ? field.unit : distanceUnitName(pages.flight.unit);
}

bool flightFieldGood(const FlightPages& pages, const FlightField& field) {
    // The unit field counts as good at once, so the range check is made for number fields only.
    return field.value == FLIGHT_UNIT_FIELD || flightValueInRange(field.value, flightValue(pages.flight, field.value));
}

std::vector<std::string> flightTableHead(DistanceUnit unit) {
    // The words over their columns, a pair of units under each but the last.
    struct Word {
        size_t column;
        const char* word;
    };
    // Columns counted by hand from SCREEN_COLUMNS: momentum fills 27 to 36, so its eight letters
    // start at 29. If widths change, these must be moved as well; the static_assert checks just
    // the sum, so two widths changed against each other would pass it.
    static const Word WORDS[] = {{0, "dist"},  {5, "speed"}, {18, "energy"}, {29, "momentum"},
                                 {39, "time"}, {46, "drop"}, {59, "drift"},  {70, "mark"}};
    std::string head(FLIGHT_TABLE_WIDTH, ' ');
    for (const Word& w : WORDS) head.replace(w.column, std::strlen(w.word), w.word);
    std::string units = padLeft(distanceUnitName(unit), DISTANCE_WIDTH);
    for (const Column& c : SCREEN_COLUMNS) units += padLeft(c.unit, static_cast<size_t>(c.width));
    return {trimRight(head), units};
}

std::string flightTableLine(const FlightPages& pages, int row) {
    const FlightRow& r = pages.figures.rows[row];
    // Without decimals in a width of 4, a distance has room for three digits.
    std::string line = figure(r.distance, 0, DISTANCE_WIDTH);
    // Padded to the full width because drawTable takes the part from FLIGHT_MARK_COLUMN on: the
    // words end after 18 characters, and substr throws when its start lies past the end of the
    // string.
    if (r.reach == ROW_OUT_OF_REACH) return padRight(line + "  out of reach", FLIGHT_TABLE_WIDTH);
    for (const Column& c : SCREEN_COLUMNS) line += figure(r.*c.value, c.decimals, c.width);
    // A star or a blank always fills the last place, so lines with and without a star are equally
    // long and the marks stay aligned.
    line += figure(r.mark, 2, FLIGHT_MARK_WIDTH - 1) + (r.extrapolated ? "*" : " ");
    return line;
}

std::string dragLine(const FlightPages& pages) {
    const DragFactor& d = pages.figures.drag;
    const std::string k = cardFigure(d.k, 6, 10), bow = cardFigure(d.speedAtBow, 1, 8);
    switch (d.source) {
        case DRAG_MEASURED:
            return "Drag from two speeds: k = " + k + " per ft, " + bow + " ft/s at the bow";
        case DRAG_ESTIMATED:
            return "Drag estimated from D and Cd: k = " + k + " per ft, " + bow + " ft/s at the bow";
        default:
            return "No drag factor: no figures in flight";
    }
}

std::vector<std::string> flightNotes(const FlightPages& pages) {
    std::vector<std::string> notes;
    // Faults of the set-up and the inputs come first, then what follows from them. The page hands
    // drawNotes a limit of four lines, so the order matters there; the printout writes them all.
    if (!arrowGivesFigures(pages.card.arrow))
        notes.push_back("The set-up on the main screen gives no figures: check its values.");
    rangeNotes(pages, FLIGHT_PAGE_FIELDS, FLIGHT_PAGE_FIELD_COUNT, notes);
    switch (pages.figures.drag.trouble) {
        case DRAG_NO_SPEED:
            // Said only when the set-up does give figures. Otherwise the first note already names
            // the cause, and asking for a speed would mislead.
            if (arrowGivesFigures(pages.card.arrow))
                notes.push_back("No speed: give the bow's rating or a measured speed (page 1).");
            break;
        case DRAG_SECOND_NOT_SLOWER:
            notes.push_back("Second speed refused: it must be slower than the first.");
            break;
        case DRAG_SECOND_NOT_FARTHER:
            notes.push_back("Second speed refused: it must be taken farther from the bow.");
            break;
        default:
            break;
    }
    if (pages.figures.dragCoefficientOdd)
        notes.push_back("Drag coefficient outside 1 to 4: fletched arrows give about 1.5 to 3.");
    bool outOfReach = false;
    // Gathered over all rows first, so several distances out of reach still give a single note.
    for (const FlightRow& row : pages.figures.rows) outOfReach = outOfReach || row.reach == ROW_OUT_OF_REACH;
    if (outOfReach) notes.push_back("Out of reach: no launch up to 45 degrees gets the arrow there.");
    if (anyExtrapolated(pages)) notes.push_back("* outside the marks shot in: shoot it before you trust it.");
    return notes;
}

std::string eyeToSightLine(const FlightPages& pages) {
    const TapeFit& fit = pages.figures.tape.fit;
    // Empty means there is no line to show; the page and the printout both test for that before
    // writing it.
    if (fit.trouble != TAPE_FINE) return "";
    return "The marks put the sight " + cardFigure(fit.eyeToSight, 1, 8) + " in from the eye";
}

std::vector<std::string> tapeNotes(const FlightPages& pages) {
    std::vector<std::string> notes;
    rangeNotes(pages, SIGHT_PAGE_FIELDS, SIGHT_PAGE_FIELD_COUNT, notes);
    const TapeFit& fit = pages.figures.tape.fit;
    switch (fit.trouble) {
        case TAPE_NO_FLIGHT:
            notes.push_back("No figures in flight: see page 3.");
            break;
        case TAPE_NO_MARKS:
            notes.push_back("Give two marks shot in, each with its distance, for a tape.");
            break;
        case TAPE_SAME_DISTANCE:
            notes.push_back("The two marks must be shot at two distances.");
            break;
        case TAPE_MARK_OUT_OF_REACH:
            notes.push_back("A mark lies beyond the arrow's reach: check the speed.");
            break;
        case TAPE_FINE: {
            if (!fit.eyeToSightPlausible) notes.push_back("Eye to sight not 18 to 42 in: check the speed or marks.");
            // Why the strip stays empty, here rather than only when T is pressed.
            TapePicture picture;
            std::string why;
            // The fit is fine at this point, so the one refusal left is a tape too long, and the
            // advice on marks per inch suits it. The title is left empty because the picture is
            // thrown away.
            if (!tapePicture(pages, "", picture, why)) notes.push_back(why + ": check the marks per inch.");
            break;
        }
        default:
            break;
    }
    if (anyExtrapolated(pages)) notes.push_back("* outside the marks shot in: shoot it before you trust it.");
    return notes;
}

std::string tapeMarkLine(const FlightPages& pages, int mark) {
    const TapeMark& m = pages.figures.tape.marks[mark];
    // With its two leading blanks "  50 yd  out of reach" takes 21 characters, 168 pixels at 8
    // each. The screen's second column of marks starts 176 to the right of the first, so a longer
    // line here would run into it.
    std::string line = padLeft(distanceText(m.distance, pages.flight.unit), 7);
    if (m.reach == ROW_OUT_OF_REACH) return line + "  out of reach";
    line += figure(m.mark, 2, 9);
    if (m.extrapolated) line += "*";
    return line;
}

std::string arrowSummary(const FlightPages& pages) {
    const ArrowFigures& f = pages.card.figures;
    const char* source = f.speedSource == SPEED_MEASURED   ? " (measured)"
                         : f.speedSource == SPEED_ESTIMATE ? " (estimate)"
                                                           : "";
    return "The arrow: " + cardFigure(f.totalWeight, 1, 10) + " gr at " + cardFigure(f.speed, 0, 10) + " ft/s" + source;
}

std::string flightReport(const FlightPages& pages, const std::string& title) {
    std::string out = "FLETCHWISE PLUS bow card: in flight\n" + title + "\n\n  " + arrowSummary(pages) + "\n";
    out += inputLines(pages, FLIGHT_PAGE_FIELDS, FLIGHT_PAGE_FIELD_COUNT);
    // The sight's inputs are listed on this printout too, because the table's mark column depends
    // on them.
    out += inputLines(pages, SIGHT_PAGE_FIELDS, SIGHT_PAGE_FIELD_COUNT);
    out += "\n  " + dragLine(pages) + "\n\n";
    out += reportTable(pages, REPORT_COLUMNS, sizeof REPORT_COLUMNS / sizeof REPORT_COLUMNS[0], true);
    out += "\n  In metric units\n";
    out += reportTable(pages, METRIC_COLUMNS, sizeof METRIC_COLUMNS / sizeof METRIC_COLUMNS[0], false);
    for (const std::string& note : flightNotes(pages)) out += "  " + note + "\n";
    out += "\n\n\n";
    return out;
}

std::string tapeReport(const FlightPages& pages, const std::string& title) {
    std::string out = "FLETCHWISE PLUS bow card: sight tape\n" + title + "\n\n  " + arrowSummary(pages) + "\n";
    out += inputLines(pages, SIGHT_PAGE_FIELDS, SIGHT_PAGE_FIELD_COUNT);
    const std::string eye = eyeToSightLine(pages);
    if (!eye.empty()) out += "\n  " + eye + "\n";
    out += "\n  Marks every " + std::to_string(TAPE_STEP) + " " + distanceUnitName(pages.flight.unit) + "\n";
    for (int i = 0; i < TAPE_MARK_COUNT; ++i) out += trimRight("  " + tapeMarkLine(pages, i)) + "\n";
    for (const std::string& note : tapeNotes(pages)) out += "  " + note + "\n";
    out += "\n\n\n";
    return out;
}

bool tapePicture(const FlightPages& pages, const std::string& title, TapePicture& picture, std::string& why) {
    const TapeFit& fit = pages.figures.tape.fit;
    // Emptied first, so a picture used before keeps no old ticks, whether or not this succeeds.
    // The reason is set only when the result is false, and has no full stop because tapeNotes adds
    // to it.
    picture = TapePicture{};
    if (fit.trouble != TAPE_FINE) {
        why = "No tape: it takes two marks shot in";
        return false;
    }
    // As typed, so possibly out of its range, even zero; the test of the length below has to cope
    // with that.
    const double perInch = pages.flight.marksPerInch;
    struct Placed {
        double distance, mark;
        TapeTickKind kind;
    };
    std::vector<Placed> placed = {{fit.nearDistance, fit.nearMark, TAPE_TICK_SHOT_IN},
                                  {fit.farDistance, fit.farMark, TAPE_TICK_SHOT_IN}};
    for (const TapeMark& m : pages.figures.tape.marks) {
        // Marks without a number cannot be placed. A mark at a distance shot in is left out so
        // that this distance gets one tick, the thick one: with 20 and 60 shot in, the tape's own
        // 20 and 60 are dropped.
        if (!std::isfinite(m.mark) || m.distance == fit.nearDistance || m.distance == fit.farDistance) continue;
        placed.push_back({m.distance, m.mark, m.extrapolated ? TAPE_TICK_EXTRAPOLATED : TAPE_TICK_MARK});
    }
    // Lowest and highest are searched for, not taken from the nearest and farthest distance, so it
    // works whether the scale's numbers rise or fall with distance. The lowest mark lies at 0 on
    // the strip.
    double low = placed[0].mark, high = placed[0].mark;
    for (const Placed& p : placed) {
        low = std::min(low, p.mark);
        high = std::max(high, p.mark);
    }
    // Marks from 20 to 70.8 at 25.4 an inch span 50.8, which makes 2 inches.
    picture.length = (high - low) / perInch;
    // Written as "not at most" instead of "greater" so that NaN is refused too: comparisons with
    // NaN are false. Zero marks an inch gives infinity, or NaN when the marks are all equal.
    if (!(picture.length <= TAPE_LONGEST_IN)) {
        why = "The tape is longer than a page";
        return false;
    }
    // Ticks keep the order of placed, the two shot in first, and not their order along the strip;
    // drawTapeScale sorts them by position itself. The min keeps a tick from landing past the
    // strip's end.
    for (const Placed& p : placed)
        picture.ticks.push_back(
            {std::min(picture.length, (p.mark - low) / perInch), p.kind, distanceFigure(p.distance)});
    // The heading stays short of the strip's right half, where only the
    // marks shot in reach.
    picture.heading = distanceUnitName(pages.flight.unit);
    picture.notes = {
        "FLETCHWISE PLUS sight tape", title,
        marksPerInchText(perInch, 8) + " marks an inch, eye to sight " + cardFigure(fit.eyeToSight, 1, 8) + " in",
        "Thick: shot in. Dashed: shoot it first."};
    return true;
}
