// The bow card's texts, shared by its screen and its printout.
#include "screens/bow/card_text.h"

#include <cmath>
#include <string>

#include "ui/figures.h"

namespace {

// Builds the bow card from a set-up, a bow and a point weight, and turns it into text. makeBowCard
// does the calculating once; the functions after it only read the finished card, so a changed
// input needs a new card. bowCardReport joins the same rows, notes and table lines that the screen
// pages draw, which keeps paper and screen in step. Warnings travel as flags, shown in red on the
// screen and as the words "below 5" in the report.
const char* speedLabel(SpeedSource source) {
    switch (source) {
        case SPEED_MEASURED:
            return "Arrow speed (measured)";
        case SPEED_ESTIMATE:
            return "Arrow speed (estimate)";
        default:
            return "Arrow speed";
    }
}

// The table's columns after the mark, each right-aligned in its width with
// at least one blank before it.
struct Column {
    // Counts the separating blank too, so the figure itself has width - 1 characters.
    int width;
    int decimals;
    // A pointer to member, so one loop can pick a different figure of the same row for each
    // column.
    double ArrowFigures::*value;
};
// With the mark in front the widths add up to 68, the length of both heading lines, which are
// spaced by hand. Grains per pound takes characters 32 to 37, counted from 0, and the screen
// repaints those cells through its own column constants. A changed width or order must be carried
// into both.
constexpr Column STOCK_COLUMNS[] = {
    {4, 0, &ArrowFigures::pointWeight},  {7, 1, &ArrowFigures::totalWeight},
    {7, 2, &ArrowFigures::totalGrams},   {7, 1, &ArrowFigures::focProgram},
    {6, 1, &ArrowFigures::focAmo},       {6, 1, &ArrowFigures::grainsPerPound},
    {6, 0, &ArrowFigures::speed},        {7, 1, &ArrowFigures::energyFootPounds},
    {7, 1, &ArrowFigures::energyJoules}, {10, 3, &ArrowFigures::momentumSlugs},
};

// A missing or infinite figure is not called too light, and neither is one exactly at the floor.
bool tooLight(double grainsPerPound) {
    return std::isfinite(grainsPerPound) && grainsPerPound < GRAINS_PER_POUND_FLOOR;
}

}  // namespace

// Text already longer than width comes back whole, so an overlong part pushes the rest of its line
// to the right instead of losing characters.
std::string padRight(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string padLeft(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string trimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Only the low end says whether it belongs to the range: an excluded low of 0 with a high of 100
// reads "above 0 to 100 lb". Both ends are shown without decimals.
std::string rangeWords(const ValueRange& range, const char* unit) {
    std::string low = cardFigure(range.low, 0, 8), high = cardFigure(range.high, 0, 8);
    return (range.lowIncluded ? low + " to " : "above " + low + " to ") + high + " " + unit;
}

// The order is fixed by index arithmetic: the point weight is field 1, and field n from 2 on is
// bow value n - 2. Draw length, field 3, is therefore bow value 1, and cardNotes goes back from a
// bow value to its label with which + 1. The point weight has no hint here because
// bowCardFieldHint makes one from the ideal weight.
const BowCardField BOW_CARD_FIELDS[BOW_CARD_FIELD_COUNT] = {
    {"Point weight", "gr", 1, nullptr},
    {"Peak draw weight", "lb", 1, nullptr},
    {"Draw length", "in", 2, nullptr},
    {"Speed rating (IBO/ATA)", "ft/s", 1, "0: none"},
    {"Weight on the string", "gr", 1, "peep, loop, silencers"},
    {"Measured arrow speed", "ft/s", 1, "0: use the estimate"},
};

const char* const STOCK_TABLE_HEAD[2] = {
    "point    weight     F.O.C.   AMO gr/lb speed    energy      momentum",
    "   gr     gr      g      %     %        ft/s  ft-lb      J slug-ft/s",
};

// pointWeight may be NaN when there is no ideal weight and none was typed; cardNotes then asks for
// one. The ideal weight is only carried along for display and takes no part in the figures.
BowCard makeBowCard(const ArrowSetup& arrow, const BowSetup& bow, double pointWeight, double idealPointWeight) {
    BowCard card;
    card.arrow = arrow;
    card.bow = bow;
    card.pointWeight = pointWeight;
    card.idealPointWeight = idealPointWeight;
    card.figures = arrowFigures(arrow, bow, pointWeight);
    card.table = stockPointTable(arrow, bow, pointWeight);
    return card;
}

std::string cardFigure(double value, int decimals, int width) {
    return figureOrDash(value, decimals, width);
}

// n counts from 1 and is not checked here, so the caller must keep it within BOW_CARD_FIELD_COUNT.
double bowCardFieldValue(const BowCard& card, int n) {
    if (n == 1) return card.pointWeight;
    return bowValue(card.bow, n - 2);
}

std::string bowCardFieldHint(const BowCard& card, int n) {
    if (n == 1) return "ideal " + cardFigure(card.idealPointWeight, 0, 8) + " gr";
    const char* hint = n >= 1 && n <= BOW_CARD_FIELD_COUNT ? BOW_CARD_FIELDS[n - 1].hint : nullptr;
    // A null hint must become an empty text, since a std::string cannot be made from a null
    // pointer.
    return hint ? hint : "";
}

// Rows with a single unit leave second empty, which the screen takes as a sign to draw no second
// figure. Only the grains per pound row can carry the warning.
std::vector<FigureRow> figureRows(const BowCard& card) {
    const ArrowFigures& f = card.figures;
    auto figure = [](double value, int decimals) { return cardFigure(value, decimals, FIGURE_WIDTH); };
    return {
        {"Total weight", figure(f.totalWeight, 1), "gr", figure(f.totalGrams, 2), "g", false},
        {"Balance from the front end", figure(f.balanceFromFront, 3), "in", figure(f.balanceFromFrontMm, 1), "mm",
         false},
        {"Balance from the nock end", figure(f.balanceFromNock, 3), "in", figure(f.balanceFromNockMm, 1), "mm", false},
        {"F.O.C. on the whole length", figure(f.focProgram, 1), "%", "", "", false},
        {"F.O.C. as AMO/ATA take it", figure(f.focAmo, 1), "%", "", "", false},
        {"Grains per pound", figure(f.grainsPerPound, 1), "gr/lb", "", "", tooLight(f.grainsPerPound)},
        {speedLabel(f.speedSource), figure(f.speed, 0), "ft/s", figure(f.speedMetres, 1), "m/s", false},
        {"Kinetic energy", figure(f.energyFootPounds, 1), "ft-lb", figure(f.energyJoules, 1), "J", false},
        {"Momentum", figure(f.momentumSlugs, 3), "slug-ft/s", figure(f.momentumSi, 2), "kg m/s", false},
    };
}

std::vector<std::string> cardNotes(const BowCard& card) {
    std::vector<std::string> notes;
    const ArrowFigures& f = card.figures;
    const bool arrowGood = arrowGivesFigures(card.arrow);
    if (!arrowGood) notes.push_back("The set-up on the main screen gives no figures: check its values.");
    // NaN is tested before the range because it means no point weight at all, which calls for a
    // different message.
    if (std::isnan(card.pointWeight))
        notes.push_back("No ideal point weight for this set-up: type a point weight.");
    else if (!inRange(POINT_WEIGHT_RANGE, card.pointWeight))
        notes.push_back("Point weight: " + rangeWords(POINT_WEIGHT_RANGE, "gr") + ".");
    // Remembers whether a bow value was out of range, so that a missing speed is not blamed on the
    // arrow's weight below.
    bool bowGood = true;
    for (int which = 0; which < BOW_VALUE_COUNT; ++which) {
        if (bowValueInRange(which, bowValue(card.bow, which))) continue;
        bowGood = false;
        const BowCardField& field = BOW_CARD_FIELDS[which + 1];
        notes.push_back(std::string(field.label) + ": " + rangeWords(BOW_RANGES[which], field.unit) +
                        "; not kept in bow.cfg");
    }
    // A finite total weight stands for the figures as a whole having come out.
    const bool figuresGood = std::isfinite(f.totalWeight);
    // An estimate without a finite speed is put down to a heavy arrow only when the bow values and
    // figures are good; otherwise the notes above already give the cause. A measured speed gets no
    // note.
    if (f.speedSource == SPEED_ESTIMATE && std::isfinite(f.speed))
        notes.push_back("Speed: estimated from the rating (a compound bow rule of thumb).");
    else if (f.speedSource == SPEED_ESTIMATE && bowGood && figuresGood)
        notes.push_back("Speed: the estimate leaves no speed for so heavy an arrow.");
    else if (f.speedSource == SPEED_NONE && figuresGood)
        notes.push_back("No speed: give the bow's speed rating or a measured speed.");
    // The 5 is written out here and in the report's "below 5", so a change to
    // GRAINS_PER_POUND_FLOOR must be made in these texts too.
    if (tooLight(f.grainsPerPound)) notes.push_back("Below 5 grains per pound: lighter than most bow makers allow.");
    return notes;
}

std::string stockTableLine(const StockPointTable& table, int row) {
    const ArrowFigures& f = table.rows[row];
    std::string line = row == table.nearest ? ">" : " ";
    // Asking for one character less than the column leaves the blank between figures: in a column
    // of 7, "412.5" gets two blanks before it.
    for (const Column& column : STOCK_COLUMNS)
        line += padLeft(cardFigure(f.*column.value, column.decimals, column.width - 1), column.width);
    return line;
}

bool stockRowTooLight(const StockPointTable& table, int row) {
    return tooLight(table.rows[row].grainsPerPound);
}

std::vector<std::string> stockTableNotes(const BowCard& card) {
    std::vector<std::string> notes;
    // A negative nearest means no row was chosen, and it also matches no row number in
    // stockTableLine.
    if (card.table.nearest >= 0)
        notes.push_back("> the point nearest the wanted F.O.C. of " + cardFigure(card.arrow.focPercent, 1, 8) + " %");
    else
        notes.push_back("No row marked: the set-up gives no F.O.C. to compare.");
    // The source is that of the chosen point's figures, and the one note speaks for the whole
    // table.
    switch (card.figures.speedSource) {
        case SPEED_MEASURED:
            notes.push_back("Speeds from the measured one: 1 ft/s less for every 3 gr more.");
            break;
        case SPEED_ESTIMATE:
            notes.push_back("Speeds estimated from the rating (a compound bow rule of thumb).");
            break;
        default:
            notes.push_back("No speeds: give the bow's speed rating or a measured speed.");
            break;
    }
    return notes;
}

// Needs no screen state: everything comes from the card and the title passed in.
std::string bowCardReport(const BowCard& card, const std::string& title) {
    std::string out = "FLETCHWISE PLUS bow card\n";
    out += title + "\n\n";
    out += "The point and the bow\n";
    for (int n = 1; n <= BOW_CARD_FIELD_COUNT; ++n) {
        const BowCardField& field = BOW_CARD_FIELDS[n - 1];
        // The padded parts take 2 + 24 + 10 + 1 + 5 + 2 characters, so hints line up from
        // character 44.
        std::string line = "  " + padRight(field.label, 24) +
                           padLeft(cardFigure(bowCardFieldValue(card, n), field.decimals, FIELD_FIGURE_WIDTH), 10) +
                           " " + padRight(field.unit, 5) + "  " + bowCardFieldHint(card, n);
        // Fields without a hint would otherwise end in the blanks of the padding.
        out += trimRight(line) + "\n";
    }
    out += "\nFigures for the " + cardFigure(card.pointWeight, 1, FIELD_FIGURE_WIDTH) + " gr point\n";
    for (const FigureRow& row : figureRows(card)) {
        std::string line = "  " + padRight(row.label, 28) + padLeft(row.first, FIGURE_WIDTH) + " " +
                           padRight(row.firstUnit, 10) + padLeft(row.second, FIGURE_WIDTH) + " " + row.secondUnit;
        // Pads to 68 first so the words stand clear to the right of the figures.
        if (row.warning) line = padRight(line, 68) + "below 5";
        out += trimRight(line) + "\n";
    }
    for (const std::string& note : cardNotes(card)) out += "  " + note + "\n";
    out += "\nStock points: the wanted F.O.C. " + cardFigure(card.arrow.focPercent, 1, 8) +
           " %, the ideal point weight " + cardFigure(card.idealPointWeight, 0, 8) + " gr\n";
    for (const char* head : STOCK_TABLE_HEAD) out += "  " + std::string(head) + "\n";
    for (int row = 0; row < STOCK_POINT_COUNT; ++row) {
        std::string line = "  " + stockTableLine(card.table, row);
        if (stockRowTooLight(card.table, row)) line += "  below 5";
        out += trimRight(line) + "\n";
    }
    for (const std::string& note : stockTableNotes(card)) out += "  " + note + "\n";
    // Leaves three blank lines after the last note, to set the card apart from whatever is printed
    // next.
    out += "\n\n\n";
    return out;
}
