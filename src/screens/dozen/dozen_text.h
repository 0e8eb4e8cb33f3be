// The dozen screen's texts, as the screen shows them and the printout
// prints them: the arrows' table, the columns' figures, the tolerance, the
// notes on bad values, the pairing and the whole report.
#pragma once

#include <string>
#include <vector>

#include "calc/dozen.h"
#include "state/arrow_setup.h"
#include "state/dozen_set.h"

// Everything one drawing or printing of a set shows.
struct DozenView {
    DozenSet set;
    ArrowSetup arrow;
    double setupPoint;  // gr: the point of an arrow whose point is empty; NaN
    DozenFigures figures;
};
DozenView makeDozenView(const DozenSet& set, const ArrowSetup& arrow, const BowSetup& bow, double setupPoint);

// Where a column of a fixed-width table stands: its first character and
// its width; its text is right-aligned in it.
struct TextColumn {
    int from, width;
};

// The arrows' table: the number, the four typed values, then the figures.
enum DozenTableColumn {
    TABLE_NUMBER,
    TABLE_SHAFT,
    TABLE_POINT,
    TABLE_SPINE,
    TABLE_BALANCE,
    TABLE_TOTAL,
    TABLE_FOC,
    TABLE_ASTM,
    TABLE_AMO,
    TABLE_WOOD,
    TABLE_COLUMN_COUNT,
};
extern const TextColumn DOZEN_TABLE_COLUMNS[TABLE_COLUMN_COUNT];
inline constexpr int DOZEN_TABLE_WIDTH = 76;
// The table column of a typed cell.
inline constexpr int tableColumnOf(DozenCell cell) {
    return static_cast<int>(TABLE_SHAFT) + static_cast<int>(cell);
}
// Head line 0 (names) or 1 (units; the spine's names the set's test).
std::string dozenTableHead(int line, SpineTest test);
// A cell of row i of the view's table: a typed value as typed, the
// set-up's point in brackets for an empty point, the figures with their
// decimals or a dash; nothing at all in a row without a typed value.
std::string dozenCellText(const DozenView& view, int row, int column);
// True when the row has a typed value.
bool dozenRowUsed(const DozenArrow& arrow);
// The whole row, DOZEN_TABLE_WIDTH characters at most (trailing blanks cut).
std::string dozenRowLine(const DozenView& view, int row);

// The columns' figures: a line each of the figures' columns.
enum DozenStatColumn { STAT_LABEL, STAT_COUNT, STAT_MEAN, STAT_LOWEST, STAT_HIGHEST, STAT_SPREAD, STAT_DEVIATION };
inline constexpr int STAT_COLUMN_COUNT = 7;
extern const TextColumn DOZEN_STAT_COLUMNS[STAT_COLUMN_COUNT];
std::string dozenStatsHead();
std::string dozenStatsLine(const DozenView& view, DozenColumn column);

// The tolerance in two lines: what it is, and where it comes from.
std::vector<std::string> dozenToleranceLines(const DozenView& view);

// What the screen says about its values: each kind of bad value with the
// arrows that have it, the missing speed or set-up point, the red marks.
// Each line at most DOZEN_TABLE_WIDTH characters.
std::vector<std::string> dozenNotes(const DozenView& view);

// The pairing as the panel shows it: a line a pair, heaviest shaft first.
std::string pairingLine(const DozenView& view, const Pairing& pairing, int k);
// "Totals before: ..." and "Totals after: ..." with their spread.
std::string pairingTotalsLine(const Pairing& pairing, bool after);

// The whole set as the printer gets it, line feeds for line ends.
std::string dozenReport(const DozenView& view, const std::string& setupTitle);
