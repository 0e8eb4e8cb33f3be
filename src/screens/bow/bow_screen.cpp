// The bow card's screen: page 1 the six inputs and the figures in both
// units, page 2 the stock point table and the F.O.C. plot, pages 3 and 4
// the arrow in flight and the sight tape (flight_screen.h). The inputs are
// a field list edited as the Make screen's; the bow's values are kept in
// bow.cfg (the flight's beside them), the point weight for the run.
#include "screens/bow/bow_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "calc/balance.h"
#include "calc/bow_card.h"
#include "platform/screen/graphics.h"
#include "printout/text_printout.h"
#include "screens/bow/card_text.h"
#include "screens/bow/flight_screen.h"
#include "screens/main/main_screen.h"
#include "settings/bow_config.h"
#include "state/state.h"
#include "ui/click_map.h"
#include "ui/field_list.h"
#include "ui/figures.h"
#include "ui/key_reader.h"
#include "ui/number_entry.h"
#include "ui/screen_kit.h"
#include "ui/window_page.h"

namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

// The field list's rows are choices of this list on the click map.
constexpr int BOW_FIELD_CHOICES = 3;

// Kept for the run: what the fields show (with anything typed out of
// range), what bow.cfg holds, and the point weight once typed.
BowSetup shownBow;
BowSetup keptBow;
bool bowRead = false;
bool pointTyped = false;
double chosenPoint = NONE;

// Page 1: the field list.
constexpr int FIELD_TOP = 68, FIELD_STEP = 16;
constexpr int FIELD_VALUE_RIGHT = 138, FIELD_UNIT_X = 146;
constexpr int FIELD_BAR_LEFT = 190, FIELD_LABEL_X = 194, FIELD_BAR_RIGHT = 392, FIELD_HINT_X = 404;
constexpr LabelBar FIELD_BAR = {FIELD_BAR_LEFT, FIELD_LABEL_X, FIELD_BAR_RIGHT, 8, 7};
// Page 1: the figures and the notes.
constexpr int FIGURE_HEADING_Y = 176, FIGURE_TOP = 196, FIGURE_STEP = 16;
constexpr int FIGURE_LABEL_X = 48, FIGURE_FIRST_RIGHT = 378, FIGURE_FIRST_UNIT_X = 386;
constexpr int FIGURE_SECOND_RIGHT = 538, FIGURE_SECOND_UNIT_X = 546;
constexpr int NOTES_X = 48, NOTES_TOP = 348, NOTES_MAX = 8;
// Page 1: the entry over the notes.
constexpr int ENTRY_AREA_TOP = 336, ENTRY_PROMPT_Y = 356;

// Page 2: the table.
constexpr int SUMMARY_Y = 40;
constexpr int TABLE_X = CENTRE_X + 1 - STOCK_TABLE_WIDTH * 4;
constexpr int TABLE_HEAD_Y = 58, TABLE_TOP = 82, TABLE_STEP = 11, TABLE_NOTES_Y = 186;
// Page 2: the plot, point weights 0..300 gr, 1.2 pixels a grain.
constexpr int PLOT_LEFT = 72, PLOT_TOP = 226, PLOT_RIGHT = 448, PLOT_BOTTOM = 398;
constexpr int PLOT_X0 = 80, PLOT_X1 = 440, PLOT_Y0 = 390, PLOT_Y1 = 234;
constexpr double PLOT_LAST_POINT = 300.0;
constexpr int LEGEND_LEFT = 464, LEGEND_TOP = 226, LEGEND_RIGHT = 622, LEGEND_BOTTOM = 306;

constexpr char PAGE1_STATUS[] = "Up & Down arrow keys     PgDn     Esc to abort...";
constexpr char PAGE2_STATUS[] = "PgUp     Esc to abort...";

constexpr char PAGE1_MENU[] = "Edit     Print     PgDn Table and plot     Esc Main screen";
constexpr char PAGE1_MASK[] = "E        P         PgDn                    Esc            ";
constexpr MenuKey PAGE1_KEYS[] = {{0, 4, 'E'}, {9, 5, 'P'}, {19, 19, KEY_PGDN}, {43, 15, KEY_ESC}};
constexpr char PAGE2_MENU[] = "Print     PgUp Figures     Esc Main screen";
constexpr char PAGE2_MASK[] = "P         PgUp             Esc            ";
constexpr MenuKey PAGE2_KEYS[] = {{0, 5, 'P'}, {10, 12, KEY_PGUP}, {27, 15, KEY_ESC}};
static_assert(sizeof PAGE1_MENU == sizeof PAGE1_MASK && sizeof PAGE2_MENU == sizeof PAGE2_MASK,
              "overlay must match the menu text");

// The card for the set-up as it is now. Until a point weight is typed the
// point is the ideal one as Calculate shows it, to the whole grain.
BowCard currentCard() {
    computeBalance();
    const double ideal = balanceResults.idealPointWeight;
    if (!pointTyped) chosenPoint = std::isfinite(ideal) ? std::nearbyint(ideal) : NONE;
    return makeBowCard(arrowSetup, shownBow, chosenPoint, ideal);
}

// --- Page 1 ---

int fieldY(int n) {
    return FIELD_TOP + FIELD_STEP * (n - 1);
}

void paintFieldLabel(int n, bool marked);

// The six inputs, one a row, each a choice on the click map.
FieldList bowFields{.rows = BOW_CARD_FIELD_COUNT,
                    .cells = 1,
                    .visibleRows = BOW_CARD_FIELD_COUNT,
                    .choices = BOW_FIELD_CHOICES,
                    .paint = paintFieldLabel};

// Field n's label over its bar, red for the marked field; a choice on the
// click map.
void paintFieldLabel(int n, bool marked) {
    paintLabelBar(bowFields, FIELD_BAR, n, fieldY(n), BOW_CARD_FIELDS[n - 1].label, marked);
}

void drawFieldRow(const BowCard& card, int n) {
    const BowCardField& field = BOW_CARD_FIELDS[n - 1];
    const int y = fieldY(n);
    const double value = bowCardFieldValue(card, n);
    const bool good = n == 1 ? inRange(POINT_WEIGHT_RANGE, value) : bowValueInRange(n - 2, value);
    writeText(FIELD_VALUE_RIGHT, y, good ? COLOUR_WHITE : COLOUR_RED, RIGHT_TEXT,
              cardFigure(value, field.decimals, FIELD_FIGURE_WIDTH));
    writeText(FIELD_UNIT_X, y, COLOUR_DARK, LEFT_TEXT, field.unit);
    paintFieldLabel(n, n == bowFields.marked);
    writeText(FIELD_HINT_X, y, COLOUR_DARK_GREY, LEFT_TEXT, bowCardFieldHint(card, n));
}

void drawFigures(const BowCard& card) {
    writeText(CENTRE_X, FIGURE_HEADING_Y, COLOUR_YELLOW, CENTER_TEXT,
              "Figures for the " + cardFigure(card.pointWeight, 1, FIELD_FIGURE_WIDTH) + " gr point");
    int y = FIGURE_TOP;
    for (const FigureRow& row : figureRows(card)) {
        const int figureColour = row.warning ? COLOUR_RED : COLOUR_YELLOW;
        writeText(FIGURE_LABEL_X, y, COLOUR_DARK, LEFT_TEXT, row.label);
        writeText(FIGURE_FIRST_RIGHT, y, figureColour, RIGHT_TEXT, row.first);
        writeText(FIGURE_FIRST_UNIT_X, y, COLOUR_DARK, LEFT_TEXT, row.firstUnit);
        if (!row.second.empty()) {
            writeText(FIGURE_SECOND_RIGHT, y, figureColour, RIGHT_TEXT, row.second);
            writeText(FIGURE_SECOND_UNIT_X, y, COLOUR_DARK, LEFT_TEXT, row.secondUnit);
        }
        y += FIGURE_STEP;
    }
}

void drawFiguresPage() {
    const BowCard card = currentCard();
    drawSetupPageFrame(PAGE1_STATUS, "BOW CARD");
    writeText(CENTRE_X, 44, COLOUR_DARK, CENTER_TEXT, "The point and the bow (the bow's values are kept in bow.cfg)");
    for (int n = 1; n <= BOW_CARD_FIELD_COUNT; ++n) drawFieldRow(card, n);
    drawFigures(card);
    drawNotes(cardNotes(card), NOTES_X, NOTES_TOP, NOTES_MAX);
    drawMenu(PAGE1_MENU, PAGE1_MASK, PAGE1_KEYS, sizeof PAGE1_KEYS / sizeof PAGE1_KEYS[0]);
}

// Asks for the marked field's value where the notes stand; a confirmed
// value is taken and the page drawn afresh, and a bow value in its range
// goes to bow.cfg.
void editField() {
    const int n = bowFields.marked;
    const BowCardField& field = BOW_CARD_FIELDS[n - 1];
    std::string typed;
    bool keep = false;
    if (enterPageNumber(ENTRY_AREA_TOP, PANEL_BOTTOM - 2, ENTRY_PROMPT_Y, std::string(field.label) + ", " + field.unit,
                        typed)) {
        const double value = numberTextValue(typed);
        if (n == 1) {
            chosenPoint = value;
            pointTyped = true;
        } else {
            bowValue(shownBow, n - 2) = value;
            if (bowValueInRange(n - 2, value)) {
                bowValue(keptBow, n - 2) = value;
                keep = true;
            }
        }
    }
    drawFiguresPage();
    // After the drawing, so a message of the file shows over the page.
    if (keep) saveBowConfig(keptBow, keptFlightValues());
}

// --- Page 2 ---

// The bow's values the table uses: the speed comes from the measured one
// or from the rating, draw length and string weight.
void drawSummary(const BowCard& card) {
    const BowSetup& b = card.bow;
    auto figure = [](double value, int decimals) { return cardFigure(value, decimals, 7); };
    std::string text = "Bow " + figure(b.drawWeight, 1) + " lb";
    if (b.measuredSpeed != 0)
        text +=
            ", measured " + figure(b.measuredSpeed, 1) + " ft/s with the " + figure(card.pointWeight, 1) + " gr point";
    else if (b.speedRating != 0)
        text += " at " + figure(b.drawLength, 2) + " in, rating " + figure(b.speedRating, 1) + " ft/s, " +
                figure(b.stringWeight, 1) + " gr on the string";
    else
        text += ", no speed rating and no measured speed";
    writeText(CENTRE_X, SUMMARY_Y, COLOUR_DARK, CENTER_TEXT, text);
}

void drawTable(const BowCard& card) {
    writeText(TABLE_X, TABLE_HEAD_Y, COLOUR_DARK, LEFT_TEXT, STOCK_TABLE_HEAD[0]);
    writeText(TABLE_X, TABLE_HEAD_Y + 10, COLOUR_DARK, LEFT_TEXT, STOCK_TABLE_HEAD[1]);
    const int cell = 8;
    for (int row = 0; row < STOCK_POINT_COUNT; ++row) {
        const int y = TABLE_TOP + TABLE_STEP * row;
        const bool nearest = row == card.table.nearest;
        const int face = nearest ? COLOUR_WHITE : COLOUR_LIGHT_GREY;
        if (nearest) {
            setfillstyle(SOLID_FILL, face);
            bar(TABLE_X - 3, y - 5, TABLE_X + STOCK_TABLE_WIDTH * cell + 2, y + 5);
        }
        const std::string line = stockTableLine(card.table, row);
        writeText(TABLE_X, y, COLOUR_DARK, LEFT_TEXT, line);
        if (nearest) writeText(TABLE_X, y, COLOUR_RED, LEFT_TEXT, ">");
        if (stockRowTooLight(card.table, row)) {
            // The light arrow's grains per pound in red, over the same cells.
            const int left = TABLE_X + STOCK_GRAINS_PER_POUND_COLUMN * cell;
            setfillstyle(SOLID_FILL, face);
            bar(left, y - 4, left + STOCK_GRAINS_PER_POUND_WIDTH * cell - 1, y + 3);
            writeText(left, y, COLOUR_RED, LEFT_TEXT,
                      line.substr(STOCK_GRAINS_PER_POUND_COLUMN, STOCK_GRAINS_PER_POUND_WIDTH));
        }
    }
    int y = TABLE_NOTES_Y;
    for (const std::string& note : stockTableNotes(card)) {
        writeText(TABLE_X, y, COLOUR_DARK, LEFT_TEXT, note);
        y += 10;
    }
}

// The F.O.C. axis of the plot: from lo to hi in ticks of step.
struct PlotScale {
    double lo, hi, step;
};

// A scale of round ticks over the curve and, when it lies near, the wanted
// F.O.C.; false when the set-up gives no curve or one too steep to show.
bool plotScale(const BowCard& card, PlotScale& scale) {
    const double first = programFoc(card.arrow, 0.0), last = programFoc(card.arrow, PLOT_LAST_POINT);
    if (!std::isfinite(first) || !std::isfinite(last)) return false;
    double lo = std::fmin(first, last), hi = std::fmax(first, last);
    const double wanted = card.arrow.focPercent;
    if (std::isfinite(wanted) && std::fabs(wanted) <= 100.0) {
        lo = std::fmin(lo, wanted);
        hi = std::fmax(hi, wanted);
    }
    if (std::fabs(lo) > 9999.0 || std::fabs(hi) > 9999.0) return false;
    static const double STEPS[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 2500, 5000};
    double step = STEPS[0];
    for (double s : STEPS) {
        step = s;
        if ((hi - lo) / s <= 5.0) break;
    }
    scale.lo = std::floor(lo / step) * step;
    scale.hi = std::ceil(hi / step) * step;
    if (scale.hi <= scale.lo) scale.hi = scale.lo + step;
    scale.step = step;
    return true;
}

int plotX(double pointWeight) {
    return PLOT_X0 + static_cast<int>(std::lround(pointWeight * (PLOT_X1 - PLOT_X0) / PLOT_LAST_POINT));
}

int plotY(const PlotScale& scale, double foc) {
    return PLOT_Y0 - static_cast<int>(std::lround((foc - scale.lo) / (scale.hi - scale.lo) * (PLOT_Y0 - PLOT_Y1)));
}

bool onPlot(double pointWeight) {
    return std::isfinite(pointWeight) && pointWeight >= 0.0 && pointWeight <= PLOT_LAST_POINT;
}

// A small diamond round (x, y).
void drawDiamond(int x, int y, int colour) {
    setcolor(colour);
    moveto(x, y - 3);
    lineto(x + 3, y);
    lineto(x, y + 3);
    lineto(x - 3, y);
    lineto(x, y - 3);
}

void drawLegend(const BowCard& card, bool idealShown, bool chosenShown) {
    drawPanel(LEGEND_LEFT, LEGEND_TOP, LEGEND_RIGHT, LEGEND_BOTTOM, ENTRY_BOX_1, "LTBR");
    const int sampleLeft = LEGEND_LEFT + 8, sampleRight = LEGEND_LEFT + 22, textX = LEGEND_LEFT + 30;
    int y = LEGEND_TOP + 14;
    setcolor(COLOUR_WHITE);
    line(sampleLeft, y, sampleRight, y);
    writeText(textX, y, COLOUR_WHITE, LEFT_TEXT, "F.O.C.");
    y += 18;
    setcolor(COLOUR_LIGHT_MAGENTA);
    line(sampleLeft, y, sampleRight, y);
    writeText(textX, y, COLOUR_LIGHT_MAGENTA, LEFT_TEXT, "wanted " + cardFigure(card.arrow.focPercent, 1, 8) + " %");
    y += 18;
    if (idealShown) drawDiamond((sampleLeft + sampleRight) / 2, y, COLOUR_LIGHT_MAGENTA);
    writeText(textX, y, COLOUR_LIGHT_MAGENTA, LEFT_TEXT, "ideal " + cardFigure(card.idealPointWeight, 0, 8) + " gr");
    y += 18;
    if (chosenShown) drawMarkerGlyph((sampleLeft + sampleRight) / 2, y - 2, COLOUR_YELLOW);
    writeText(textX, y, COLOUR_YELLOW, LEFT_TEXT, "chosen " + cardFigure(card.pointWeight, 1, 8) + " gr");
}

void drawPlot(const BowCard& card) {
    drawPanel(PLOT_LEFT, PLOT_TOP, PLOT_RIGHT, PLOT_BOTTOM, ENTRY_BOX_1, "LTBR");
    writeText(PLOT_LEFT, PLOT_TOP - 10, COLOUR_DARK, LEFT_TEXT, "F.O.C. %");
    writeText((PLOT_X0 + PLOT_X1) / 2, PLOT_BOTTOM + 22, COLOUR_DARK, CENTER_TEXT, "point weight, gr");
    for (int weight = 0; weight <= 300; weight += 50) {
        const int x = plotX(weight);
        writeText(x, PLOT_BOTTOM + 10, COLOUR_DARK, CENTER_TEXT, std::to_string(weight));
        if (weight > 0 && weight < 300) dottedLine(x, PLOT_TOP + 2, x, PLOT_BOTTOM - 2, COLOUR_LIGHT_GREY);
    }
    PlotScale scale;
    if (!plotScale(card, scale)) {
        writeText((PLOT_LEFT + PLOT_RIGHT) / 2, (PLOT_TOP + PLOT_BOTTOM) / 2, COLOUR_WHITE, CENTER_TEXT,
                  "No plot: the set-up gives no F.O.C.");
        drawLegend(card, false, false);
        return;
    }
    for (double tick = scale.lo; tick <= scale.hi + scale.step / 2; tick += scale.step) {
        const int y = plotY(scale, tick);
        writeText(PLOT_LEFT - 4, y, COLOUR_DARK, RIGHT_TEXT, cardFigure(tick, 0, 6));
        dottedLine(PLOT_LEFT + 2, y, PLOT_RIGHT - 2, y, COLOUR_LIGHT_GREY);
    }

    const double wanted = card.arrow.focPercent;
    const bool wantedShown = std::isfinite(wanted) && wanted >= scale.lo && wanted <= scale.hi;
    if (wantedShown) {
        setcolor(COLOUR_LIGHT_MAGENTA);
        line(PLOT_X0, plotY(scale, wanted), PLOT_X1, plotY(scale, wanted));
    }
    setcolor(COLOUR_WHITE);
    for (int x = PLOT_X0; x <= PLOT_X1; ++x) {
        const double weight = (x - PLOT_X0) * PLOT_LAST_POINT / (PLOT_X1 - PLOT_X0);
        const int y = plotY(scale, programFoc(card.arrow, weight));
        if (x == PLOT_X0)
            moveto(x, y);
        else
            lineto(x, y);
    }
    const bool idealShown = wantedShown && onPlot(card.idealPointWeight);
    if (idealShown) {
        const int x = plotX(card.idealPointWeight), y = plotY(scale, wanted);
        dottedLine(x, y + 4, x, PLOT_Y0, COLOUR_LIGHT_MAGENTA);
        drawDiamond(x, y, COLOUR_LIGHT_MAGENTA);
    }
    const double chosenFoc = programFoc(card.arrow, card.pointWeight);
    const bool chosenShown = onPlot(card.pointWeight) && std::isfinite(chosenFoc);
    if (chosenShown) drawMarkerGlyph(plotX(card.pointWeight), plotY(scale, chosenFoc) + 3, COLOUR_YELLOW);
    drawLegend(card, idealShown, chosenShown);
}

void drawTablePage() {
    const BowCard card = currentCard();
    drawSetupPageFrame(PAGE2_STATUS, "BOW CARD: STOCK POINTS");
    drawSummary(card);
    drawTable(card);
    drawPlot(card);
    drawMenu(PAGE2_MENU, PAGE2_MASK, PAGE2_KEYS, sizeof PAGE2_KEYS / sizeof PAGE2_KEYS[0]);
}

void drawPage(int page) {
    drawBowCardPage(page);
}

// The text printout's panels over the page, then the page again.
void printCard(int page) {
    printTextReport(bowCardPrintout, "bow card");
    drawPage(page);
}

}  // namespace

void drawBowCardPage(int page) {
    if (page == 1)
        drawFiguresPage();
    else if (page == 2)
        drawTablePage();
    else
        drawFlightPage(page, currentCard());
}

std::string bowCardPrintout() {
    return bowCardReport(currentCard(), setupTitle());
}

void runBowCard() {
    BowConfigRead read = BOW_CONFIG_READ;
    if (!bowRead) {
        FlightSetup flight;
        read = loadBowConfig(keptBow, flight);
        shownBow = keptBow;
        setFlightValues(flight);
        bowRead = true;
    }
    bowFields.marked = 1;
    resetFlightPages();
    int page = 1;
    drawPage(page);
    showBowConfigMessage(read);
    for (;;) {
        int choice = 0;
        const int choices = page == 1 ? bowFields.choices : page >= 3 ? flightPageChoices(page) : 0;
        const uint16_t key = readKeyOrChoice(choices, &choice);
        if (page >= 3) {
            if (key == KEY_ESC) break;
            page = flightPageKey(page, key, choice, currentCard(), keptBow);
            if (page < 3) drawPage(page);
            continue;
        }
        const FieldAction action = page == 1 ? fieldListKey(bowFields, key, choice) : FIELD_NOT_MINE;
        if (action == FIELD_EDIT) {
            editField();
        } else if (action != FIELD_NOT_MINE) {
            continue;
        } else if (key == KEY_ESC) {
            break;
        } else if (key == 'P' || key == 'p') {
            printCard(page);
        } else if (key == KEY_PGDN && page == 1) {
            page = 2;
            drawPage(page);
        } else if (key == KEY_PGUP && page == 2) {
            page = 1;
            drawPage(page);
        } else if (key == KEY_PGDN && page == 2) {
            page = 3;
            drawPage(page);
        }
    }
    drawMainScreen();
}
