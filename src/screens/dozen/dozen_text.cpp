// The dozen screen's texts, shared by its screen and its printout.
#include "screens/dozen/dozen_text.h"

#include <cmath>

#include "ui/figures.h"

namespace {

// Builds each line as a plain string of fixed character columns, so the screen and the printout
// can share the same layout. makeDozenView gathers the set, the arrow set-up and the worked
// figures first, and the other functions only read that view. Cells pass through dozenCellText
// into dozenRowLine, which places them by DOZEN_TABLE_COLUMNS; the statistics lines use
// DOZEN_STAT_COLUMNS in the same way. dozenReport joins both tables with the tolerance lines and
// the notes, adding its own indent and marks at the right.
std::string padRight(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string trimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Writes text right-aligned into its column of line.
void putColumn(std::string& line, const TextColumn& column, const std::string& text) {
    // The line grows with blanks up to the column's end, so columns can be written in any order.
    // In a column {4, 8} the end is 12, and a text of 5 characters takes positions 7 to 11.
    const size_t end = static_cast<size_t>(column.from + column.width);
    if (line.size() < end) line.resize(end, ' ');
    // A text longer than the column loses its last characters. As many characters are put in as
    // taken out, so the columns to the right never shift.
    const size_t length = std::min(text.size(), static_cast<size_t>(column.width));
    line.replace(end - length, length, text.substr(0, length));
}

// Writes text from the column's first character.
void putLeft(std::string& line, const TextColumn& column, const std::string& text) {
    const size_t end = static_cast<size_t>(column.from + column.width);
    if (line.size() < end) line.resize(end, ' ');
    const size_t length = std::min(text.size(), static_cast<size_t>(column.width));
    line.replace(static_cast<size_t>(column.from), length, text.substr(0, length));
}

std::string rangeWords(const ValueRange& range, const char* unit) {
    const std::string low = figureOrDash(range.low, 0, 8), high = figureOrDash(range.high, 0, 8);
    // A lower limit that is itself not allowed reads "above 0 to ..." instead of "0 to ...", so
    // the note does not offer a value that would be refused.
    return (range.lowIncluded ? low + " to " : "above " + low + " to ") + high + " " + unit;
}

// "Arrow 3", "Arrows 3 and 5", "Arrows 3, 5, 7, 9, 11 and 4 more".
std::string arrowList(const std::vector<int>& numbers) {
    // Up to six arrows are all named. From seven on only five are, so "more" stands for two at
    // least: seven numbers give five names "and 2 more". The list must not be empty, or the text
    // would be a bare "Arrows "; the callers test for that.
    constexpr size_t NAMED = 6;
    if (numbers.size() == 1) return "Arrow " + std::to_string(numbers[0]);
    std::string text = "Arrows ";
    const size_t named = numbers.size() > NAMED ? NAMED - 1 : numbers.size();
    for (size_t i = 0; i < named; ++i) {
        // " and " comes before the last name only when the list is complete. A shortened list
        // keeps its commas, since its "and" belongs to the count of the rest.
        if (i > 0) text += i + 1 == named && named == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    if (named < numbers.size()) text += " and " + std::to_string(numbers.size() - named) + " more";
    return text;
}

// The end of the last statistics column, 56 + 9; it has to follow DOZEN_STAT_COLUMNS when that
// changes.
constexpr size_t STATS_WIDTH = 65;

const char* const SPINE_TEST_NAMES[2] = {"ASTM", "AMO"};

// Why a set has no tolerance.
std::string noToleranceWhy(const DozenFigures& f) {
    // The first reason that holds is given, so the order matters: a bad number of arrows comes
    // before all others. When none of the tests holds, the speed is taken to be what is lacking.
    // It is meant for a set whose tolerance is neither typed nor worked out.
    if (f.arrowCount.state != TYPED_GOOD) return "the number of arrows is bad";
    if (f.toleranceTyped.state == TYPED_BAD) return "the tolerance typed is bad";
    if (f.columns[COLUMN_TOTAL].count == 0) return "no arrow has a total weight yet";
    if (f.spread.state != TYPED_GOOD || f.distance.state != TYPED_GOOD) return "check the spread and the distance";
    return "no speed; type the tolerance, or give the bow card a speed";
}

struct StatRow {
    const char* label;
    int decimals;    // of the mean, lowest, highest and spread
    int sdDecimals;  // of the deviation
};
// Indexed by DozenColumn, so the rows must stand in the order of that enum. A column added there
// without a row here would leave a null label.
constexpr StatRow STAT_ROWS[COLUMN_COUNT] = {
    {"Shaft, gr", 2, 3},   {"Point, gr", 2, 3}, {"Spine, in", 3, 4},
    {"Balance, in", 3, 3}, {"Total, gr", 2, 3}, {"F.O.C., %", 1, 2},
};

}  // namespace

// At least one blank separates neighbouring columns: the shaft's {4, 8} ends before 12 and the
// point starts at 13. The last column ends at 70 + 6 = 76, which is DOZEN_TABLE_WIDTH.
const TextColumn DOZEN_TABLE_COLUMNS[TABLE_COLUMN_COUNT] = {
    {0, 2}, {4, 8}, {13, 8}, {22, 8}, {31, 8}, {41, 7}, {49, 6}, {56, 6}, {63, 6}, {70, 6},
};

// These columns touch, with no blank between them. dozenStatsLine makes the gap by asking for
// figures one character narrower than their column.
const TextColumn DOZEN_STAT_COLUMNS[STAT_COLUMN_COUNT] = {
    {0, 14}, {14, 6}, {20, 9}, {29, 9}, {38, 9}, {47, 9}, {56, 9},
};

DozenView makeDozenView(const DozenSet& set, const ArrowSetup& arrow, const BowSetup& bow, double setupPoint) {
    DozenView view;
    view.set = set;
    view.arrow = arrow;
    view.setupPoint = setupPoint;
    // The figures are worked once, from the same set that is stored in the view. Rows of the
    // figures point back into that set by position, so the two must not be changed apart. The bow
    // is not kept, only what it did to the figures.
    view.figures = dozenFigures(set, arrow, bow, setupPoint);
    return view;
}

std::string dozenTableHead(int line, SpineTest test) {
    static const char* const NAMES[TABLE_COLUMN_COUNT] = {"No",    "Shaft",  "Point", "Spine", "Balance",
                                                          "Total", "F.O.C.", "ASTM",  "AMO",   "Wood"};
    const std::string spineUnit = std::string("in ") + SPINE_TEST_NAMES[test == SPINE_AMO ? 1 : 0];
    // Not static like the names: one entry points into spineUnit, which is made anew for each call
    // and must live until the loop has copied the text.
    const char* const UNITS[TABLE_COLUMN_COUNT] = {"",   "gr", "gr", spineUnit.c_str(), "in", "gr", "%",
                                                   "in", "in", "lb"};
    std::string text;
    for (int c = 0; c < TABLE_COLUMN_COUNT; ++c)
        putColumn(text, DOZEN_TABLE_COLUMNS[c], line == 0 ? NAMES[c] : UNITS[c]);
    return trimRight(text);
}

bool dozenRowUsed(const DozenArrow& arrow) {
    // A bad value counts as typed too, so a row holding nothing but a mistake still shows it.
    for (const TypedValue& cell : arrow.cells)
        if (cell.state != TYPED_EMPTY) return true;
    return false;
}

std::string dozenCellText(const DozenView& view, int row, int column) {
    // The row is an index into the figures' rows; a.position then finds the typed text in the
    // set's own rows. The two indexes are not interchangeable.
    const DozenArrow& a = view.figures.rows[row];
    if (column == TABLE_NUMBER) return std::to_string(a.number);
    if (!dozenRowUsed(a)) return "";
    if (column >= TABLE_SHAFT && column <= TABLE_BALANCE) {
        const int cell = column - TABLE_SHAFT;
        const std::string& typed = view.set.rows[a.position].cells[cell];
        // The brackets show that the weight was not typed for this arrow. Six characters for the
        // figure and two for the brackets fill the column's eight.
        if (cell == DOZEN_POINT && typed.empty()) return "(" + figureOrDash(view.setupPoint, 0, 6) + ")";
        return typed;
    }
    // A figure of values not given yet is left out; one of bad values is a dash.
    const TextColumn& place = DOZEN_TABLE_COLUMNS[column];
    // Each figure hangs on one typed value: the total on the shaft, F.O.C. on the balance, the
    // three spine figures on the deflection. An empty point does not blank the total, because the
    // set-up's point may stand in for it.
    const bool given[] = {a.cells[DOZEN_SHAFT].state != TYPED_EMPTY, a.cells[DOZEN_BALANCE].state != TYPED_EMPTY,
                          a.cells[DOZEN_SPINE].state != TYPED_EMPTY};
    switch (column) {
        case TABLE_TOTAL:
            return given[0] ? figureOrDash(a.total, 1, place.width) : "";
        case TABLE_FOC:
            return given[1] ? figureOrDash(a.foc, 1, place.width) : "";
        case TABLE_ASTM:
            return given[2] ? figureOrDash(a.spine.astm, 3, place.width) : "";
        case TABLE_AMO:
            return given[2] ? figureOrDash(a.spine.amo, 3, place.width) : "";
        default:
            return given[2] ? figureOrDash(a.spine.pounds, 1, place.width) : "";
    }
}

std::string dozenRowLine(const DozenView& view, int row) {
    std::string line;
    for (int c = 0; c < TABLE_COLUMN_COUNT; ++c) putColumn(line, DOZEN_TABLE_COLUMNS[c], dozenCellText(view, row, c));
    // A row without typed values comes down to its number alone, as the blanks of its empty cells
    // are cut.
    return trimRight(line);
}

std::string dozenStatsHead() {
    static const char* const HEADS[STAT_COLUMN_COUNT] = {"", "count", "mean", "lowest", "highest", "spread", "s.d."};
    std::string text;
    for (int c = 0; c < STAT_COLUMN_COUNT; ++c) putColumn(text, DOZEN_STAT_COLUMNS[c], HEADS[c]);
    return trimRight(text);
}

std::string dozenStatsLine(const DozenView& view, DozenColumn column) {
    const ColumnFigures& f = view.figures.columns[column];
    const StatRow& row = STAT_ROWS[column];
    const bool counted = view.figures.arrowCount.state == TYPED_GOOD;
    std::string line;
    putLeft(line, DOZEN_STAT_COLUMNS[STAT_LABEL], row.label);
    // With a bad number of arrows the count is a dash, since a number would look like a real
    // count.
    putColumn(line, DOZEN_STAT_COLUMNS[STAT_COUNT], counted ? std::to_string(f.count) : "-");
    // In the order of STAT_MEAN to STAT_SPREAD, as k picks both the value and its column. The
    // deviation is written apart because it has its own decimals.
    const double values[] = {f.mean, f.lowest, f.highest, f.spread};
    for (int k = 0; k < 4; ++k) {
        const TextColumn& place = DOZEN_STAT_COLUMNS[STAT_MEAN + k];
        putColumn(line, place, figureOrDash(values[k], row.decimals, place.width - 1));
    }
    const TextColumn& sd = DOZEN_STAT_COLUMNS[STAT_DEVIATION];
    putColumn(line, sd, figureOrDash(f.deviation, row.sdDecimals, sd.width - 1));
    return line;
}

std::vector<std::string> dozenToleranceLines(const DozenView& view) {
    const DozenFigures& f = view.figures;
    std::vector<std::string> lines;
    std::string first = "Tolerance " + figureOrDash(f.tolerance, 1, 8) + " gr";
    // The tolerance is the full width of the band, so half of it lies on each side of the mean: 6
    // gr means +- 3 gr. Without a finite tolerance the band is left out.
    if (std::isfinite(f.tolerance))
        first += ": arrows within the mean +- " + figureOrDash(f.tolerance / 2.0, 2, 8) + " gr";
    lines.push_back(first);
    switch (f.toleranceSource) {
        case TOLERANCE_TYPED:
            lines.push_back("as typed");
            break;
        case TOLERANCE_WORKED:
            // The spread and the distance as typed: good numbers of 8 characters at most.
            lines.push_back("from a spread of " + view.set.spread + " in at " + view.set.distance + " yd at " +
                            figureOrDash(f.speed.speed, 0, 8) + " ft/s (" +
                            (f.speed.source == SPEED_MEASURED ? "measured" : "estimate") + ")");
            break;
        default:
            lines.push_back("none: " + noToleranceWhy(f));
            break;
    }
    return lines;
}

std::vector<std::string> dozenNotes(const DozenView& view) {
    const DozenFigures& f = view.figures;
    std::vector<std::string> notes;
    if (f.arrowCount.state != TYPED_GOOD)
        notes.push_back("Arrows: a whole number from 1 to 24; no set figures until it is one.");

    struct BadKind {
        DozenCell cell;
        std::string words;
    };
    // The balance limits depend on the arrow set-up, so they are worded here and not taken from a
    // fixed range. The low end is minus the point's length: a balance may lie ahead of the shaft,
    // within the point.
    const std::string inside = arrowGivesFigures(view.arrow)
                                   ? "balance inside the arrow, " + figureOrDash(-view.arrow.pointLength, 3, 9) +
                                         " to " + figureOrDash(view.arrow.lengthWithoutPoint, 3, 9) + " in"
                                   : "no balance: the set-up on the main screen gives no length";
    const BadKind kinds[] = {
        {DOZEN_SHAFT, "shaft weight " + rangeWords(SHAFT_WEIGHT_RANGE, "gr")},
        {DOZEN_POINT, "point weight " + rangeWords(DOZEN_POINT_RANGE, "gr")},
        {DOZEN_SPINE, "spine deflection " + rangeWords(DEFLECTION_RANGE, "in")},
        {DOZEN_BALANCE, inside},
    };
    std::vector<int> noPoint;
    // One note for each kind, so an arrow with two bad values is named in two notes.
    for (const BadKind& kind : kinds) {
        std::vector<int> numbers;
        for (int i = 0; i < f.rowCount; ++i)
            if (f.rows[i].cells[kind.cell].state == TYPED_BAD) numbers.push_back(f.rows[i].number);
        if (!numbers.empty()) notes.push_back(arrowList(numbers) + ": " + kind.words + ".");
    }
    for (int i = 0; i < f.rowCount; ++i) {
        const DozenArrow& a = f.rows[i];
        // Only arrows with a good shaft weight are named. Without one the total would be missing
        // anyway, and the note would point at the wrong cause.
        if (a.setupPoint && a.cells[DOZEN_SHAFT].state == TYPED_GOOD && !std::isfinite(a.point))
            noPoint.push_back(a.number);
    }
    if (!noPoint.empty()) notes.push_back(arrowList(noPoint) + ": no point weight; the set-up gives none.");

    if (f.toleranceTyped.state == TYPED_BAD)
        notes.push_back("Tolerance: " + rangeWords(TOLERANCE_RANGE, "gr") + ", or empty to work it out.");
    // Spread and distance matter only when the tolerance has to be worked out, so a typed one,
    // good or bad, silences both notes. An empty spread or distance is reported like a bad one.
    if (f.toleranceTyped.state == TYPED_EMPTY) {
        if (f.spread.state != TYPED_GOOD) notes.push_back("Spread: " + rangeWords(SPREAD_RANGE, "in") + ".");
        if (f.distance.state != TYPED_GOOD) notes.push_back("Distance: " + rangeWords(DISTANCE_RANGE, "yd") + ".");
    }
    bool outside = false;
    for (int i = 0; i < f.rowCount; ++i) outside = outside || f.rows[i].outside;
    if (outside) notes.push_back("Totals in red lie outside the mean +- half the tolerance.");
    if (f.spreadOver)
        notes.push_back("The totals' spread of " + figureOrDash(f.columns[COLUMN_TOTAL].spread, 2, 9) +
                        " gr exceeds the tolerance.");
    return notes;
}

std::string pairingLine(const DozenView& view, const Pairing& pairing, int k) {
    const PointPair& pair = pairing.pairs[k];
    // The pair holds indexes into the figures' rows, not arrow numbers, so the pairing must come
    // from the figures of this same view. k must be a valid index of pairing.pairs.
    const DozenArrow& shaft = view.figures.rows[pair.shaftIndex];
    const DozenArrow& point = view.figures.rows[pair.pointIndex];
    // Numbers are padded to two characters and weights to seven, so that the lines of the pairing
    // stand in columns under each other.
    auto number = [](int n) {
        std::string text = std::to_string(n);
        return std::string(text.size() < 2 ? 1 : 0, ' ') + text;
    };
    auto weight = [](double value) {
        std::string text = figureOrDash(value, 1, 7);
        return std::string(text.size() < 7 ? 7 - text.size() : 0, ' ') + text;
    };
    return "Arrow " + number(shaft.number) + ": shaft " + weight(pair.shaft) + " + point of arrow " +
           number(point.number) + " " + weight(pair.point) + " = " + weight(pair.total) + " gr";
}

std::string pairingTotalsLine(const Pairing& pairing, bool after) {
    const ColumnFigures& f = after ? pairing.after : pairing.before;
    // Both openings are eight characters long, which lets the two lines start their figures at the
    // same place.
    return std::string(after ? "Paired: " : "As now: ") + "totals " + figureOrDash(f.lowest, 1, 8) + " to " +
           figureOrDash(f.highest, 1, 8) + " gr, spread " + figureOrDash(f.spread, 1, 8) + " gr, s.d. " +
           figureOrDash(f.deviation, 2, 8) + " gr";
}

std::string dozenReport(const DozenView& view, const std::string& setupTitle) {
    const DozenFigures& f = view.figures;
    std::string out = "FLETCHWISE PLUS dozen\n";
    out += view.set.name + "\n";
    out += "Set-up: " + setupTitle + "\n";
    out += std::string("Spine test: ") +
           (view.set.test == SPINE_AMO ? "AMO, 2 lb at the middle of a 26 in span"
                                       : "ASTM, 1.94 lb at the middle of a 28 in span") +
           "\n\n";
    for (int line = 0; line < 2; ++line) out += "  " + dozenTableHead(line, view.set.test) + "\n";
    for (int row = 0; row < f.rowCount; ++row) {
        std::string line = "  " + dozenRowLine(view, row);
        // Table lines come trimmed, so they are padded first to bring the marks under each other.
        // The 2 is the indent already in the line: 2 + 76 puts the mark after position 78.
        if (f.rows[row].outside) line = padRight(line, 2 + DOZEN_TABLE_WIDTH) + "  outside";
        out += line + "\n";
    }
    out += "\n  " + dozenStatsHead() + "\n";
    for (int c = 0; c < COLUMN_COUNT; ++c) {
        std::string line = "  " + trimRight(dozenStatsLine(view, static_cast<DozenColumn>(c)));
        // Only the total has a tolerance to exceed, so no other column is marked.
        if (c == COLUMN_TOTAL && f.spreadOver) line = padRight(line, 2 + STATS_WIDTH) + "  over";
        out += line + "\n";
    }
    out += "\n";
    for (const std::string& line : dozenToleranceLines(view)) out += "  " + line + "\n";
    for (const std::string& note : dozenNotes(view)) out += "  " + note + "\n";
    out += "\n\n\n";
    return out;
}
