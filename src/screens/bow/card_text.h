// The bow card's texts, as the screen shows them and the printout prints
// them: the input rows, the figure rows in both units, the notes and the
// stock point table.
#pragma once

#include <string>
#include <vector>

#include "calc/bow_card.h"
#include "state/arrow_setup.h"

// Everything one drawing or printing of the card shows.
struct BowCard {
    ArrowSetup arrow;
    BowSetup bow;             // as shown, with anything typed out of range
    double pointWeight;       // gr; NaN when there is none
    double idealPointWeight;  // gr, as Calculate shows it
    ArrowFigures figures;     // for pointWeight
    StockPointTable table;
};
BowCard makeBowCard(const ArrowSetup& arrow, const BowSetup& bow, double pointWeight, double idealPointWeight);

// A figure with its decimals, as the card writes it: "-" when it cannot be
// formed or would take more than width characters, and a zero never
// carries a minus sign.
std::string cardFigure(double value, int decimals, int width);

// Text padded with blanks to width on the right or the left, and without
// its trailing blanks.
std::string padRight(std::string text, size_t width);
std::string padLeft(const std::string& text, size_t width);
std::string trimRight(std::string text);

// A value's range in words: "0 to 500 ft/s", "above 0 to 40 in".
std::string rangeWords(const ValueRange& range, const char* unit);

// The six inputs: field 1 the point weight, 2..6 the bow's values.
inline constexpr int BOW_CARD_FIELD_COUNT = 6;
struct BowCardField {
    const char* label;
    const char* unit;
    int decimals;
    const char* hint;  // after the unit; null for none
};
extern const BowCardField BOW_CARD_FIELDS[BOW_CARD_FIELD_COUNT];
// Wide enough for any number the entry field takes.
inline constexpr int FIELD_FIGURE_WIDTH = 12;
// Field n's value (1..6) as shown.
double bowCardFieldValue(const BowCard& card, int n);
// Its hint: the ideal point weight for field 1.
std::string bowCardFieldHint(const BowCard& card, int n);

// One figure row: the figure in the card's first units and, where it has
// them, in the second.
struct FigureRow {
    std::string label;
    std::string first, firstUnit;
    std::string second, secondUnit;
    bool warning;  // shown in red: grains per pound below the floor
};
inline constexpr int FIGURE_WIDTH = 10;
std::vector<FigureRow> figureRows(const BowCard& card);

// What the card says about its figures: missing values, the estimate, a
// light arrow. Each line at most 70 characters.
std::vector<std::string> cardNotes(const BowCard& card);

// The table as fixed-width lines of STOCK_TABLE_WIDTH characters: two head
// lines, then a line a stock point, the nearest row marked ">".
inline constexpr int STOCK_TABLE_WIDTH = 68;
extern const char* const STOCK_TABLE_HEAD[2];
std::string stockTableLine(const StockPointTable& table, int row);
// Where a line's grains per pound stand: its first column and width.
inline constexpr int STOCK_GRAINS_PER_POUND_COLUMN = 32;
inline constexpr int STOCK_GRAINS_PER_POUND_WIDTH = 6;
// True when the row's grains per pound lie below the floor.
bool stockRowTooLight(const StockPointTable& table, int row);
// The lines under the table: the mark and where its speeds come from.
std::vector<std::string> stockTableNotes(const BowCard& card);

// The whole card as the printer gets it, line feeds for line ends.
std::string bowCardReport(const BowCard& card, const std::string& title);
