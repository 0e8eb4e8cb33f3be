// The bow card's pages 3 and 4: the arrow in flight (the flight's inputs,
// the table of distances, the drag factor and the path to the nearest mark
// shot in) and the sight tape (the sight's inputs, the tape drawn as a
// scale, its marks and the eye-to-sight distance). The inputs are field
// lists edited as page 1's; the values in their ranges are kept in bow.cfg
// beside the bow's.
#include "screens/bow/flight_screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/print/printer.h"
#include "platform/print/screen_print.h"
#include "platform/print/tape_print.h"
#include "platform/screen/graphics.h"
#include "printout/print_panels.h"
#include "printout/text_printout.h"
#include "screens/bow/flight_text.h"
#include "settings/bow_config.h"
#include "settings/graphics_config.h"
#include "state/state.h"
#include "ui/click_map.h"
#include "ui/field_list.h"
#include "ui/key_reader.h"
#include "ui/number_entry.h"
#include "ui/screen_kit.h"
#include "ui/window_page.h"

namespace {

// The field lists' rows are choices of these lists on the click map.
constexpr int FLIGHT_FIELD_CHOICES = 4, SIGHT_FIELD_CHOICES = 5;

// What the fields show (with anything typed out of range), and what
// bow.cfg holds.
FlightSetup shownFlight;
FlightSetup keptFlight;
// What the page shows now, for its printout.
FlightPages shown;

constexpr int SUMMARY_Y = 40;
// The field lists, as page 1's but closer.
constexpr int FIELD_TOP = 54, FIELD_STEP = 11;
constexpr int FIELD_VALUE_RIGHT = 138, FIELD_UNIT_X = 146;
constexpr int FIELD_BAR_LEFT = 190, FIELD_LABEL_X = 194, FIELD_BAR_RIGHT = 392, FIELD_HINT_X = 404;
constexpr LabelBar FIELD_BAR = {FIELD_BAR_LEFT, FIELD_LABEL_X, FIELD_BAR_RIGHT, 5, 5};
// Page 3: the drag line, the table, the path and the notes.
constexpr int DRAG_Y = 154;
constexpr int TABLE_X = CENTRE_X + 1 - FLIGHT_TABLE_WIDTH * 4;
constexpr int TABLE_HEAD_Y = 168, TABLE_TOP = 190, TABLE_STEP = 10;
constexpr int PATH_LEFT = 48, PATH_TOP = 296, PATH_RIGHT = 408, PATH_BOTTOM = 376;
constexpr int PATH_X0 = 52, PATH_X1 = 404;
constexpr int PATH_INFO_X = 420;
constexpr int FLIGHT_NOTES_TOP = 388, FLIGHT_NOTES_MAX = 4;
// Page 4: the tape, its marks and the notes.
constexpr int TAPE_LEFT = 24, TAPE_RIGHT = 56, TAPE_TOP = 122, TAPE_BOTTOM = 414;
constexpr int TAPE_SCALE_TOP = 128, TAPE_SCALE_BOTTOM = 408;
constexpr int TAPE_LABEL_X = 62;
// The second column clear of the first's longest line ("  50 yd  out of reach").
constexpr int MARKS_X = 120, MARKS_SECOND_X = 296, MARKS_TOP = 124, MARKS_STEP = 10, MARKS_A_COLUMN = 10;
constexpr int EYE_Y = 236, TAPE_NOTES_TOP = 256, TAPE_NOTES_MAX = 8;
constexpr int LEGEND_X = 480, LEGEND_TOP = 124;
// Both: the entry over the lower part of the page.
constexpr int ENTRY_AREA_TOP = 286, ENTRY_PROMPT_Y = 306;

constexpr char PAGE3_STATUS[] = "Up & Down arrow keys     PgUp     PgDn     Esc to abort...";
constexpr char PAGE4_STATUS[] = "Up & Down arrow keys     PgUp     Esc to abort...";
constexpr char PAGE3_MENU[] = "Edit     Print     PgUp     PgDn Sight tape     Esc Main screen";
constexpr char PAGE3_MASK[] = "E        P         PgUp     PgDn                Esc            ";
constexpr MenuKey PAGE3_KEYS[] = {{0, 4, 'E'}, {9, 5, 'P'}, {19, 4, KEY_PGUP}, {28, 15, KEY_PGDN}, {48, 15, KEY_ESC}};
constexpr char PAGE4_MENU[] = "Edit     Print     Tape picture     PgUp     Esc Main screen";
constexpr char PAGE4_MASK[] = "E        P         T                PgUp     Esc            ";
constexpr MenuKey PAGE4_KEYS[] = {{0, 4, 'E'}, {9, 5, 'P'}, {19, 12, 'T'}, {36, 4, KEY_PGUP}, {45, 15, KEY_ESC}};
static_assert(sizeof PAGE3_MENU == sizeof PAGE3_MASK && sizeof PAGE4_MENU == sizeof PAGE4_MASK,
              "overlay must match the menu text");

int fieldY(int n) {
    return FIELD_TOP + FIELD_STEP * (n - 1);
}

void paintFlightLabel(int n, bool marked);
void paintSightLabel(int n, bool marked);

FieldList flightFields{.rows = FLIGHT_PAGE_FIELD_COUNT,
                       .cells = 1,
                       .visibleRows = FLIGHT_PAGE_FIELD_COUNT,
                       .choices = FLIGHT_FIELD_CHOICES,
                       .paint = paintFlightLabel};
FieldList sightFields{.rows = SIGHT_PAGE_FIELD_COUNT,
                      .cells = 1,
                      .visibleRows = SIGHT_PAGE_FIELD_COUNT,
                      .choices = SIGHT_FIELD_CHOICES,
                      .paint = paintSightLabel};

FieldList& fieldsOf(int page) {
    return page == 3 ? flightFields : sightFields;
}

const FlightField& fieldOf(int page, int n) {
    return page == 3 ? FLIGHT_PAGE_FIELDS[n - 1] : SIGHT_PAGE_FIELDS[n - 1];
}

void paintFlightLabel(int n, bool marked) {
    paintLabelBar(flightFields, FIELD_BAR, n, fieldY(n), FLIGHT_PAGE_FIELDS[n - 1].label, marked);
}

void paintSightLabel(int n, bool marked) {
    paintLabelBar(sightFields, FIELD_BAR, n, fieldY(n), SIGHT_PAGE_FIELDS[n - 1].label, marked);
}

void drawFieldRows(int page) {
    const FieldList& list = fieldsOf(page);
    for (int n = 1; n <= fieldCount(list); ++n) {
        const FlightField& field = fieldOf(page, n);
        const int y = fieldY(n);
        writeText(FIELD_VALUE_RIGHT, y, flightFieldGood(shown, field) ? COLOUR_WHITE : COLOUR_RED, RIGHT_TEXT,
                  flightFieldText(shown, field));
        writeText(FIELD_UNIT_X, y, COLOUR_DARK, LEFT_TEXT, flightFieldUnit(shown, field));
        writeText(FIELD_HINT_X, y, COLOUR_DARK_GREY, LEFT_TEXT, field.hint ? field.hint : "");
    }
    paintFieldList(list);
}

// --- Page 3 ---

void drawTable() {
    const std::vector<std::string> head = flightTableHead(shown.flight.unit);
    writeText(TABLE_X, TABLE_HEAD_Y, COLOUR_DARK, LEFT_TEXT, head[0]);
    writeText(TABLE_X, TABLE_HEAD_Y + 10, COLOUR_DARK, LEFT_TEXT, head[1]);
    const int cell = 8;
    for (int row = 0; row < FLIGHT_ROW_COUNT; ++row) {
        const int y = TABLE_TOP + TABLE_STEP * row;
        const std::string line = flightTableLine(shown, row);
        writeText(TABLE_X, y, COLOUR_DARK, LEFT_TEXT, line.substr(0, FLIGHT_MARK_COLUMN));
        // The marks in yellow, an extrapolated one in dark grey.
        const bool extrapolated = shown.figures.rows[row].extrapolated;
        writeText(TABLE_X + FLIGHT_MARK_COLUMN * cell, y, extrapolated ? COLOUR_DARK_GREY : COLOUR_BACKGROUND_BLUE,
                  LEFT_TEXT, line.substr(FLIGHT_MARK_COLUMN));
    }
}

// The aimed path to the nearest mark shot in (else to 20 units), its height
// above the line of sight against the distance along it.
void drawPath() {
    drawPanel(PATH_LEFT, PATH_TOP, PATH_RIGHT, PATH_BOTTOM, ENTRY_BOX_1, "LTBR");
    const FlightCard& f = shown.figures;
    const TapeFit& fit = f.tape.fit;
    const double distance = fit.trouble == TAPE_FINE ? fit.nearDistance : 20.0;
    const double feet = distance * unitFeet(shown.flight.unit);
    const double eye = shown.flight.eyeAboveArrow * INCH_FEET;
    Aim aim;
    if (f.flightGood && flightValueInRange(FLIGHT_EYE_ABOVE_ARROW, shown.flight.eyeAboveArrow))
        aim = aimAt(f.conditions, feet, eye);
    std::string what = "Path to " + cardFigure(distance, distance == std::floor(distance) ? 0 : 1, 6) + " " +
                       distanceUnitName(shown.flight.unit);
    writeText(PATH_INFO_X, PATH_TOP + 6, COLOUR_DARK, LEFT_TEXT, what);
    if (!aim.reached) {
        writeText((PATH_LEFT + PATH_RIGHT) / 2, (PATH_TOP + PATH_BOTTOM) / 2, COLOUR_WHITE, CENTER_TEXT,
                  f.flightGood ? "No path: out of reach" : "No path: no figures in flight");
        return;
    }
    constexpr int POINTS = PATH_X1 - PATH_X0 + 1;
    double distances[POINTS];
    for (int i = 0; i < POINTS; ++i) distances[i] = feet * i / (POINTS - 1);
    Crossing path[POINTS];
    flyShot(f.conditions, aim.angle, -eye, distances, POINTS, path);
    double low = -eye, high = 0.0;
    for (const Crossing& c : path)
        if (c.reached) high = std::max(high, c.height);
    // The line of sight and the path, heights to scale between the box's edges.
    const int top = PATH_TOP + 8, bottom = PATH_BOTTOM - 8;
    auto yOf = [&](double height) {
        return bottom - static_cast<int>(std::lround((height - low) / (high - low) * (bottom - top)));
    };
    setcolor(COLOUR_LIGHT_MAGENTA);
    line(PATH_X0, yOf(0.0), PATH_X1, yOf(0.0));
    setcolor(COLOUR_WHITE);
    for (int i = 0; i < POINTS; ++i) {
        if (!path[i].reached) break;
        const int x = PATH_X0 + i, y = yOf(path[i].height);
        if (i == 0)
            moveto(x, y);
        else
            lineto(x, y);
    }
    writeText(PATH_INFO_X, PATH_TOP + 20, COLOUR_DARK, LEFT_TEXT,
              "launch " + cardFigure(aim.angle * 180.0 / 3.14159265358979323846, 2, 8) + " deg");
    writeText(PATH_INFO_X, PATH_TOP + 32, COLOUR_DARK, LEFT_TEXT,
              "highest " + cardFigure(high * 12.0, 1, 8) + " in above");
    setcolor(COLOUR_LIGHT_MAGENTA);
    line(PATH_INFO_X, PATH_TOP + 48, PATH_INFO_X + 14, PATH_TOP + 48);
    writeText(PATH_INFO_X + 20, PATH_TOP + 48, COLOUR_LIGHT_MAGENTA, LEFT_TEXT, "line of sight");
    setcolor(COLOUR_WHITE);
    line(PATH_INFO_X, PATH_TOP + 60, PATH_INFO_X + 14, PATH_TOP + 60);
    writeText(PATH_INFO_X + 20, PATH_TOP + 60, COLOUR_WHITE, LEFT_TEXT, "the arrow");
}

// The unit was changed just now: the next draw of page 3 says what became
// of the numbers typed.
bool unitJustChanged = false;

void drawFlightPageNow() {
    drawSetupPageFrame(PAGE3_STATUS, "BOW CARD: IN FLIGHT");
    writeText(CENTRE_X, SUMMARY_Y, COLOUR_DARK, CENTER_TEXT, arrowSummary(shown));
    drawFieldRows(3);
    writeText(TABLE_X, DRAG_Y, COLOUR_DARK, LEFT_TEXT, dragLine(shown));
    drawTable();
    drawPath();
    std::vector<std::string> notes = flightNotes(shown);
    if (unitJustChanged) {
        // Once, first: the numbers typed are not converted.
        const bool metres = shown.flight.unit == UNIT_METRES;
        notes.insert(notes.begin(), std::string("Distances now in ") + (metres ? "m" : "yd") +
                                        ": the numbers typed stay as they are (40 " +
                                        (metres ? "yd is 40 m)." : "m is 40 yd)."));
        unitJustChanged = false;
    }
    drawNotes(notes, TABLE_X, FLIGHT_NOTES_TOP, FLIGHT_NOTES_MAX);
    drawMenu(PAGE3_MENU, PAGE3_MASK, PAGE3_KEYS, sizeof PAGE3_KEYS / sizeof PAGE3_KEYS[0]);
}

// --- Page 4 ---

void drawTapeScale() {
    setfillstyle(SOLID_FILL, COLOUR_WHITE);
    bar(TAPE_LEFT, TAPE_TOP, TAPE_RIGHT, TAPE_BOTTOM);
    TapePicture picture;
    std::string why;
    if (!tapePicture(shown, setupTitle(), picture, why) || picture.length <= 0.0) {
        writeText((TAPE_LEFT + TAPE_RIGHT) / 2, (TAPE_TOP + TAPE_BOTTOM) / 2, COLOUR_DARK_GREY, CENTER_TEXT, "-");
        return;
    }
    // Ticks in their order down the strip; the labels of the marks shot in
    // first, then the others where they touch none.
    std::vector<const TapeTick*> ticks;
    for (const TapeTick& t : picture.ticks) ticks.push_back(&t);
    std::stable_sort(ticks.begin(), ticks.end(), [](const TapeTick* a, const TapeTick* b) { return a->at < b->at; });
    auto yOf = [&](const TapeTick* t) {
        return TAPE_SCALE_TOP +
               static_cast<int>(std::lround(t->at / picture.length * (TAPE_SCALE_BOTTOM - TAPE_SCALE_TOP)));
    };
    auto colourOf = [](const TapeTick* t) {
        return t->kind == TAPE_TICK_SHOT_IN        ? COLOUR_RED
               : t->kind == TAPE_TICK_EXTRAPOLATED ? COLOUR_DARK_GREY
                                                   : COLOUR_DARK;
    };
    std::vector<int> labelled;
    for (int shotInFirst = 1; shotInFirst >= 0; --shotInFirst)
        for (const TapeTick* t : ticks) {
            if ((t->kind == TAPE_TICK_SHOT_IN) != (shotInFirst == 1)) continue;
            const int y = yOf(t);
            const int colour = colourOf(t);
            setcolor(colour);
            if (t->kind == TAPE_TICK_EXTRAPOLATED) {
                dottedLine(TAPE_LEFT, y, TAPE_LEFT + 16, y, colour);
            } else if (t->kind == TAPE_TICK_SHOT_IN) {
                line(TAPE_LEFT, y, TAPE_RIGHT, y);
                line(TAPE_LEFT, y + 1, TAPE_RIGHT, y + 1);
            } else {
                line(TAPE_LEFT, y, TAPE_LEFT + 16, y);
            }
            bool free = true;
            for (int other : labelled) free = free && std::abs(other - y) >= 9;
            if (!free) continue;
            writeText(TAPE_LABEL_X, y, colour, LEFT_TEXT, t->label);
            labelled.push_back(y);
        }
}

void drawTapeLegend() {
    int y = LEGEND_TOP;
    setcolor(COLOUR_RED);
    line(LEGEND_X, y, LEGEND_X + 14, y);
    line(LEGEND_X, y + 1, LEGEND_X + 14, y + 1);
    writeText(LEGEND_X + 20, y, COLOUR_RED, LEFT_TEXT, "shot in");
    y += 14;
    setcolor(COLOUR_DARK);
    line(LEGEND_X, y, LEGEND_X + 14, y);
    writeText(LEGEND_X + 20, y, COLOUR_DARK, LEFT_TEXT, "fitted");
    y += 14;
    dottedLine(LEGEND_X, y, LEGEND_X + 14, y, COLOUR_DARK_GREY);
    writeText(LEGEND_X + 20, y, COLOUR_DARK_GREY, LEFT_TEXT, "extrapolated");
}

void drawTapeMarks() {
    for (int i = 0; i < TAPE_MARK_COUNT; ++i) {
        const int x = i < MARKS_A_COLUMN ? MARKS_X : MARKS_SECOND_X;
        const int y = MARKS_TOP + MARKS_STEP * (i % MARKS_A_COLUMN);
        const TapeMark& m = shown.figures.tape.marks[i];
        writeText(x, y, m.extrapolated ? COLOUR_DARK_GREY : COLOUR_DARK, LEFT_TEXT, tapeMarkLine(shown, i));
    }
    const std::string eye = eyeToSightLine(shown);
    const TapeFit& fit = shown.figures.tape.fit;
    if (!eye.empty()) writeText(MARKS_X, EYE_Y, fit.eyeToSightPlausible ? COLOUR_DARK : COLOUR_RED, LEFT_TEXT, eye);
}

void drawSightPageNow() {
    drawSetupPageFrame(PAGE4_STATUS, "BOW CARD: SIGHT TAPE");
    writeText(CENTRE_X, SUMMARY_Y, COLOUR_DARK, CENTER_TEXT, arrowSummary(shown));
    drawFieldRows(4);
    drawTapeScale();
    drawTapeMarks();
    drawTapeLegend();
    drawNotes(tapeNotes(shown), MARKS_X, TAPE_NOTES_TOP, TAPE_NOTES_MAX);
    drawMenu(PAGE4_MENU, PAGE4_MASK, PAGE4_KEYS, sizeof PAGE4_KEYS / sizeof PAGE4_KEYS[0]);
}

void drawNow(int page) {
    if (page == 3)
        drawFlightPageNow();
    else
        drawSightPageNow();
}

// --- Editing and printing ---

// The unit field changes between yards and metres; any other asks for its
// value over the lower part of the page. The page is drawn afresh, and a
// value in its range goes to bow.cfg.
void editField(int page, const BowCard& card, const BowSetup& keptBow) {
    const FlightField& field = fieldOf(page, fieldsOf(page).marked);
    if (field.value == FLIGHT_UNIT_FIELD) {
        shownFlight.unit = keptFlight.unit = shownFlight.unit == UNIT_YARDS ? UNIT_METRES : UNIT_YARDS;
        unitJustChanged = true;
        drawFlightPage(page, card);
        saveBowConfig(keptBow, keptFlight);
        return;
    }
    std::string prompt = field.label;
    const std::string unit = flightFieldUnit(shown, field);
    if (!unit.empty()) prompt += ", " + unit;
    std::string typed;
    bool keep = false;
    if (enterPageNumber(ENTRY_AREA_TOP, PANEL_BOTTOM - 2, ENTRY_PROMPT_Y, prompt, typed)) {
        const double value = numberTextValue(typed);
        flightValue(shownFlight, field.value) = value;
        if (flightValueInRange(field.value, value)) {
            flightValue(keptFlight, field.value) = value;
            keep = true;
        }
    }
    drawFlightPage(page, card);
    // After the drawing, so a message of the file shows over the page.
    if (keep) saveBowConfig(keptBow, keptFlight);
}

std::string flightPrintout() {
    return flightReport(shown, setupTitle());
}

std::string tapePrintout() {
    return tapeReport(shown, setupTitle());
}

// A panel over the page with a line or two and a key to go on.
void showPrintMessage(const std::string& first, const std::string& second) {
    drawPanel(120, 150, 520, 250, RAISED_WINDOW, "BRLT");
    writeText(CENTRE_X + 1, 174, COLOUR_RED, CENTER_TEXT, first);
    writeText(CENTRE_X + 1, 190, COLOUR_DARK, CENTER_TEXT, second);
    setcolor(COLOUR_RED);
    textCursor.x = CENTRE_X + 1;
    textCursor.y = 226;
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    drawKeyTextLine(textCursor, "press any key to continue", KEY_SPACE);
    readKey();
}

// The language of the printer type fws.cfg names; none without one.
PrinterLanguage chosenLanguage() {
    if (!loadGraphicsConfig()) return LANGUAGE_NONE;
    const std::string line = graphicsCommandLine;
    const size_t start = line.find(' '), end = line.find(' ', start + 1);
    if (start == std::string::npos) return LANGUAGE_NONE;
    return printerLanguageOfType(line.substr(start + 1, end - start - 1).c_str());
}

// The tape at true size on LPT1: one job on a print queue, else the
// printer type's own language.
void printTape(int page, const BowCard& card) {
    TapePicture picture;
    std::string why;
    if (!tapePicture(shown, setupTitle(), picture, why)) {
        showPrintMessage(why, "Nothing was printed");
    } else {
        const int port = 0;
        const PrinterLanguage language = chosenLanguage();
        if (!tapePortTakesPictures(port) && language == LANGUAGE_NONE) {
            showPrintMessage("No printer type chosen", "Choose one: Print, 2 on the main screen");
        } else if (biosPrinterStatus(port) != PRINTER_READY ||
                   !printTapePicture(port, picture, language, printJobTitle("sight tape"))) {
            std::string trouble = printerTroubleText(port, 48);
            showPrintMessage("I/O error on your printer port", trouble.empty() ? "LPT1" : trouble);
        }
    }
    drawFlightPage(page, card);
}

}  // namespace

void drawFlightPage(int page, const BowCard& card) {
    shown = makeFlightPages(card, shownFlight, page);
    drawNow(page);
}

int flightPageChoices(int page) {
    return fieldsOf(page).choices;
}

int flightPageKey(int page, uint16_t key, int choice, const BowCard& card, const BowSetup& keptBow) {
    FieldList& list = fieldsOf(page);
    const FieldAction action = fieldListKey(list, key, choice);
    if (action == FIELD_EDIT) {
        editField(page, card, keptBow);
        return page;
    }
    if (action != FIELD_NOT_MINE) return page;
    if (key == 'P' || key == 'p') {
        printTextReport(page == 3 ? flightPrintout : tapePrintout, page == 3 ? "flight" : "sight tape");
        drawFlightPage(page, card);
    } else if ((key == 'T' || key == 't') && page == 4) {
        printTape(page, card);
    } else if (key == KEY_PGDN && page == 3) {
        drawFlightPage(4, card);
        return 4;
    } else if (key == KEY_PGUP && page == 4) {
        drawFlightPage(3, card);
        return 3;
    } else if (key == KEY_PGUP && page == 3) {
        return 2;
    }
    return page;
}

void setFlightValues(const FlightSetup& kept) {
    shownFlight = keptFlight = kept;
}

const FlightSetup& keptFlightValues() {
    return keptFlight;
}

void resetFlightPages() {
    flightFields.marked = 1;
    sightFields.marked = 1;
}
