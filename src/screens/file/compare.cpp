// The Compare screen and its printout: both share the rows built here, so
// the paper says what the screen shows.
#include "screens/file/compare.h"

#include <cmath>
#include <string>
#include <vector>

#include "calc/bow_card.h"
#include "calc/flight_card.h"
#include "calc/setup_figures.h"
#include "platform/screen/graphics.h"
#include "printout/text_printout.h"
#include "screens/main/main_screen.h"
#include "settings/bow_config.h"
#include "state/state.h"
#include "ui/click_map.h"
#include "ui/figures.h"
#include "ui/key_reader.h"
#include "ui/screen_kit.h"
#include "ui/window_page.h"

namespace {

// The record compared, for the printout; a value that could not be read
// holds no number (NaN).
int64_t comparedNumber = 0;
SharedSetup comparedRecord;

// Within the page's window, as the bow card's.
constexpr int NAME_X = 48, DESCRIPTION_X = 160, IN_USE_Y = 32, RECORD_Y = 44;
constexpr int HEAD_Y = 62, ROW_TOP = 80, ROW_STEP = 14;
constexpr int LABEL_X = 48, IN_USE_RIGHT = 408, RECORD_RIGHT = 498, DIFFERENCE_RIGHT = 588;
constexpr int NOTE_Y = 404;
// Figures wider than this show as a dash.
constexpr int FIGURE_WIDTH = 10;

// A row of either page: a heading (label alone), or a label with the two
// figures and, where they differ, the difference (in use less record).
struct CompareRow {
    std::string label;
    bool heading = false;
    std::string inUse, record, difference;
    bool changed = false;
};

CompareRow heading(const char* label) {
    CompareRow row;
    row.label = label;
    row.heading = true;
    return row;
}

// A figure with its decimals as the bow card writes one: a dash when it
// cannot be formed or takes more than FIGURE_WIDTH characters, and never
// a minus sign on a zero.
std::string shownFigure(double value, int decimals) {
    if (!std::isfinite(value)) return "-";
    std::string text = formatFigure(value, decimals);
    if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    return static_cast<int>(text.size()) > FIGURE_WIDTH ? "-" : text;
}

// Two figures as shown; changed when what is shown differs.
CompareRow figureRow(const std::string& label, double inUse, double record, int decimals) {
    CompareRow row;
    row.label = label;
    row.inUse = shownFigure(inUse, decimals);
    row.record = shownFigure(record, decimals);
    row.changed = row.inUse != row.record;
    if (row.changed) {
        row.difference = shownFigure(inUse - record, decimals);
        if (row.difference != "-" && row.difference[0] != '-') row.difference = "+" + row.difference;
    }
    return row;
}

// The Make screen's quantities with their units, three decimals as the
// report prints them.
constexpr const char* MAKE_LABELS[MAKE_FIELD_COUNT] = {
    "Weight of shaft per inch, gr/in",
    "Length of shaft, in",
    "Weight of insert, gr",
    "Length of insert, in",
    "Balance position of insert, in",
    "Placement of insert, in",
    "Weight of fletching, gr",
    "Length of fletching, in",
    "Balance position of fletching, in",
    "Placement of fletching, in",
    "Weight of fletching glue, gr",
    "Weight of nock, gr",
    "Length of nock, in",
    "Balance position of nock, in",
    "Placement of nock, in",
};
constexpr const char* MAIN_UNITS[ARROW_FIELD_COUNT] = {", %", ", in", ", in", ", gr", ", in", ", in"};

SharedSetup setupInUse() {
    SharedSetup setup;
    if (programFlags.hasDescription != 0) setup.description = setupTitle();
    setup.arrow = arrowSetup;
    setup.make = makeSetup;
    return setup;
}

// A value the record does not give (no number): no figure, so no difference.
CompareRow valueRow(const std::string& label, double inUse, double record, int decimals) {
    if (!std::isnan(record)) return figureRow(label, inUse, record, decimals);
    CompareRow row;
    row.label = label;
    row.inUse = shownFigure(inUse, decimals);
    row.record = "unreadable";
    return row;
}

std::vector<CompareRow> valueRows(const SharedSetup& inUse, const SharedSetup& record) {
    std::vector<CompareRow> rows;
    for (int n = 1; n <= ARROW_FIELD_COUNT; ++n) {
        ArrowSetup a = inUse.arrow, b = record.arrow;
        rows.push_back(valueRow(std::string(MAIN_FIELDS[n - 1].label) + MAIN_UNITS[n - 1], arrowField(a, n),
                                arrowField(b, n), MAIN_FIELDS[n - 1].decimals));
    }
    rows.push_back(heading("Make components"));
    for (int k = 1; k <= MAKE_FIELD_COUNT; ++k) {
        MakeSetup a = inUse.make, b = record.make;
        rows.push_back(valueRow(MAKE_LABELS[k - 1], makeField(a, k), makeField(b, k), 3));
    }
    return rows;
}

const double NONE = std::nan("");

// The bow card's point for a set-up: its ideal point to the whole grain,
// as the card starts.
double cardPoint(const SetupFigures& figures) {
    double ideal = figures.balance.idealPointWeight;
    return std::isfinite(ideal) ? std::nearbyint(ideal) : NONE;
}

// The flight's values the bow card flies its arrow with, from bow.cfg.
FlightSetup comparedFlight() {
    BowSetup bow;
    FlightSetup flight;
    loadBowConfig(bow, flight);
    return flight;
}

// The flight model's figures at 40 yd for an arrow of these card figures.
constexpr int ROW_40_YD = 3;
static_assert(YARD_ROWS[ROW_40_YD] == 40.0, "the table's fourth distance is 40 yd");
FlightRow at40Yards(const ArrowFigures& figures) {
    FlightSetup flight = comparedFlight();
    flight.unit = UNIT_YARDS;
    return flightCard(figures, flight, FLIGHT_TABLE).rows[ROW_40_YD];
}

std::vector<CompareRow> figureRows(const SharedSetup& inUse, const SharedSetup& record, const BowSetup& bow) {
    const SetupFigures a = setupFigures(inUse.arrow, inUse.make), b = setupFigures(record.arrow, record.make);
    std::vector<CompareRow> rows;
    rows.push_back(heading("Balance"));
    rows.push_back(figureRow("Whole length, in", a.balance.totalLength, b.balance.totalLength, 3));
    rows.push_back(
        figureRow("F.O.C. balance position, in", a.balance.focBalancePosition, b.balance.focBalancePosition, 3));
    rows.push_back(figureRow("F.O.C. in front of the centre, in", a.balance.focDistance, b.balance.focDistance, 3));
    rows.push_back(figureRow("Ideal point weight, gr", a.balance.idealPointWeight, b.balance.idealPointWeight, 0));
    rows.push_back(heading("Make, from the components"));
    auto made = [](const SetupFigures& f, double value) { return f.hasMake ? value : NONE; };
    rows.push_back(figureRow("Balance without point, in", made(a, a.makeBalance), made(b, b.makeBalance), 3));
    rows.push_back(
        figureRow("Weight without point, gr", made(a, a.make.makeTotalWeight), made(b, b.make.makeTotalWeight), 2));
    rows.push_back(
        figureRow("Length without point, in", made(a, a.make.makeOverallLength), made(b, b.make.makeOverallLength), 3));
    rows.push_back(heading("Bow card, with the ideal point"));
    const ArrowFigures x = arrowFigures(inUse.arrow, bow, cardPoint(a));
    const ArrowFigures y = figuresBeside(record.arrow, bow, cardPoint(b), x);
    rows.push_back(figureRow("Point weight, gr", x.pointWeight, y.pointWeight, 0));
    rows.push_back(figureRow("Total weight, gr", x.totalWeight, y.totalWeight, 1));
    rows.push_back(figureRow("F.O.C. on the whole length, %", x.focProgram, y.focProgram, 1));
    rows.push_back(figureRow("F.O.C. as AMO/ATA take it, %", x.focAmo, y.focAmo, 1));
    rows.push_back(figureRow("Grains per pound, gr/lb", x.grainsPerPound, y.grainsPerPound, 1));
    rows.push_back(figureRow("Arrow speed, ft/s", x.speed, y.speed, 0));
    rows.push_back(figureRow("Kinetic energy, ft-lb", x.energyFootPounds, y.energyFootPounds, 1));
    rows.push_back(figureRow("Momentum, slug-ft/s", x.momentumSlugs, y.momentumSlugs, 3));
    rows.push_back(heading("At 40 yd, by the flight model"));
    const FlightRow far = at40Yards(x), farRecord = at40Yards(y);
    rows.push_back(figureRow("Arrow speed, ft/s", far.speed, farRecord.speed, 0));
    rows.push_back(figureRow("Kinetic energy, ft-lb", far.energyFootPounds, farRecord.energyFootPounds, 1));
    rows.push_back(figureRow("Momentum, slug-ft/s", far.momentumSlugs, farRecord.momentumSlugs, 3));
    return rows;
}

BowSetup comparedBow() {
    BowSetup bow;
    loadBowConfig(bow);
    return bow;
}

std::string recordName() {
    return "Record " + std::to_string(comparedNumber);
}

std::string titleOf(const SharedSetup& setup) {
    return setup.description.empty() ? "*** Untitled ***" : setup.description;
}

// Where the bow card's speeds come from, in a line.
std::string speedNote(const BowSetup& bow) {
    if (bow.measuredSpeed != 0) return "Speed: measured for the set-up in use; the record's moved 1 ft/s per 3 gr.";
    if (bow.speedRating != 0) return "Speed: estimated from the bow's rating (bow.cfg), as the bow card does.";
    return "Speed, energy, momentum: give the bow card a rating or a measured speed.";
}

// --- The screen

constexpr char PAGE1_STATUS[] = "PgDn     Esc to abort...";
constexpr char PAGE2_STATUS[] = "PgUp     Esc to abort...";
constexpr char PAGE1_MENU[] = "Print     PgDn Figures     Esc File list";
constexpr char PAGE1_MASK[] = "P         PgDn             Esc          ";
constexpr char PAGE2_MENU[] = "Print     PgUp Values     Esc File list";
constexpr char PAGE2_MASK[] = "P         PgUp            Esc          ";
// Each command's words as the menu reads them, for its key.
constexpr MenuKey PAGE1_KEYS[] = {{0, 5, 'P'}, {10, 12, KEY_PGDN}, {27, 13, KEY_ESC}};
constexpr MenuKey PAGE2_KEYS[] = {{0, 5, 'P'}, {10, 11, KEY_PGUP}, {26, 13, KEY_ESC}};
static_assert(sizeof PAGE1_MENU == sizeof PAGE1_MASK && sizeof PAGE2_MENU == sizeof PAGE2_MASK,
              "overlay must match the menu text");

void drawPage(int page) {
    drawPageFrame(page == 1 ? PAGE1_STATUS : PAGE2_STATUS, page == 1 ? "COMPARE: VALUES" : "COMPARE: FIGURES");

    const SharedSetup inUse = setupInUse();
    writeText(NAME_X, IN_USE_Y, COLOUR_DARK, LEFT_TEXT, "In use");
    writeText(DESCRIPTION_X, IN_USE_Y, COLOUR_WHITE, LEFT_TEXT, titleOf(inUse));
    writeText(NAME_X, RECORD_Y, COLOUR_DARK, LEFT_TEXT, recordName());
    writeText(DESCRIPTION_X, RECORD_Y, COLOUR_WHITE, LEFT_TEXT, titleOf(comparedRecord));
    writeText(IN_USE_RIGHT, HEAD_Y, COLOUR_DARK, RIGHT_TEXT, "In use");
    writeText(RECORD_RIGHT, HEAD_Y, COLOUR_DARK, RIGHT_TEXT, recordName());
    writeText(DIFFERENCE_RIGHT, HEAD_Y, COLOUR_DARK, RIGHT_TEXT, "Difference");

    const BowSetup bow = comparedBow();
    const std::vector<CompareRow> rows =
        page == 1 ? valueRows(inUse, comparedRecord) : figureRows(inUse, comparedRecord, bow);
    int y = ROW_TOP;
    for (const CompareRow& row : rows) {
        if (row.heading) {
            writeText(LABEL_X, y, COLOUR_YELLOW, LEFT_TEXT, row.label);
        } else {
            // Changed rows: the figures in the figures' yellow, the
            // difference in red; the same ones stay in the text colour.
            const int figures = row.changed ? COLOUR_YELLOW : COLOUR_DARK;
            writeText(LABEL_X, y, COLOUR_DARK, LEFT_TEXT, row.label);
            writeText(IN_USE_RIGHT, y, figures, RIGHT_TEXT, row.inUse);
            writeText(RECORD_RIGHT, y, figures, RIGHT_TEXT, row.record);
            if (row.changed) writeText(DIFFERENCE_RIGHT, y, COLOUR_RED, RIGHT_TEXT, row.difference);
        }
        y += ROW_STEP;
    }
    writeText(CENTRE_X, NOTE_Y, COLOUR_DARK_GREY, CENTER_TEXT,
              page == 1 ? "Difference: the set-up in use less " + recordName() + "; changed rows in yellow."
                        : speedNote(bow));

    if (page == 1)
        drawMenu(PAGE1_MENU, PAGE1_MASK, PAGE1_KEYS, sizeof PAGE1_KEYS / sizeof PAGE1_KEYS[0]);
    else
        drawMenu(PAGE2_MENU, PAGE2_MASK, PAGE2_KEYS, sizeof PAGE2_KEYS / sizeof PAGE2_KEYS[0]);
}

// --- The printout

std::string padRight(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}
std::string padLeft(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

constexpr size_t LABEL_WIDTH = 34, COLUMN_WIDTH = 12;

void appendRows(std::string& out, const std::vector<CompareRow>& rows) {
    for (const CompareRow& row : rows) {
        if (row.heading) {
            out += "\n" + row.label + "\n";
            continue;
        }
        std::string line = padRight(row.label, LABEL_WIDTH) + padLeft(row.inUse, COLUMN_WIDTH) +
                           padLeft(row.record, COLUMN_WIDTH) + padLeft(row.difference, COLUMN_WIDTH);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // A changed row is marked at the end, where the paper has no colour.
        out += line + (row.changed ? " *" : "") + "\n";
    }
}

}  // namespace

std::string comparisonReport() {
    const SharedSetup inUse = setupInUse();
    const BowSetup bow = comparedBow();
    std::string out = "FLETCHWISE PLUS comparison\n\n";
    out += padRight("In use", 12) + titleOf(inUse) + "\n";
    out += padRight(recordName(), 12) + titleOf(comparedRecord) + "\n\n";
    const std::string head = padRight("", LABEL_WIDTH) + padLeft("In use", COLUMN_WIDTH) +
                             padLeft(recordName(), COLUMN_WIDTH) + padLeft("Difference", COLUMN_WIDTH) + "\n";
    out += head;
    appendRows(out, valueRows(inUse, comparedRecord));
    out += "\n" + head;
    appendRows(out, figureRows(inUse, comparedRecord, bow));
    out += "\nDifference: the set-up in use less " + recordName() + "; * marks a changed row.\n";
    out += speedNote(bow) + "\n\n\n";
    return out;
}

void runCompare(int64_t number, const SharedSetup& record, int valuesRead) {
    comparedNumber = number;
    comparedRecord = record;
    // What could not be read is no number: the figures made from it are none.
    for (int n = valuesRead + 1; n <= RECORD_VALUE_COUNT; ++n) {
        float& value = n <= ARROW_FIELD_COUNT ? arrowField(comparedRecord.arrow, n)
                                              : makeField(comparedRecord.make, n - ARROW_FIELD_COUNT);
        value = std::nanf("");
    }
    int page = 1;
    drawPage(page);
    for (;;) {
        const uint16_t key = readKey();
        if (key == KEY_ESC) return;
        if (key == 'P' || key == 'p') {
            printTextReport(comparisonReport, "comparison");
            drawPage(page);
        } else if (key == KEY_PGDN && page == 1) {
            page = 2;
            drawPage(page);
        } else if (key == KEY_PGUP && page == 2) {
            page = 1;
            drawPage(page);
        }
    }
}
