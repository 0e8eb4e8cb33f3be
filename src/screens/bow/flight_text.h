// The texts of the bow card's pages 3 and 4, the arrow in flight and the
// sight tape, as the screen shows them and the printouts print them: the
// inputs, the table of distances, the drag factor's line, the tape's marks
// and the notes; and the tape as a picture in inches for the printer.
#pragma once

#include <string>
#include <vector>

#include "calc/flight_card.h"
#include "platform/print/tape_print.h"
#include "screens/bow/card_text.h"

// Everything one drawing or printing of pages 3 and 4 shows.
struct FlightPages {
    BowCard card;        // the arrow and its figures, as pages 1 and 2 have them
    FlightSetup flight;  // as shown, with anything typed out of range
    FlightCard figures;
};
// page: 3 works out the table, 4 the tape, anything else both.
FlightPages makeFlightPages(const BowCard& card, const FlightSetup& flight, int page = 0);

// An input: one of the flight's values, or the distance unit.
inline constexpr int FLIGHT_UNIT_FIELD = -1;
struct FlightField {
    int value;  // FlightValue, or FLIGHT_UNIT_FIELD
    const char* label;
    const char* unit;  // null: the distance unit
    int decimals;
    const char* hint;  // after the unit; null for none
};
// Page 3's inputs (the flight) and page 4's (the sight).
inline constexpr int FLIGHT_PAGE_FIELD_COUNT = 9;
inline constexpr int SIGHT_PAGE_FIELD_COUNT = 6;
extern const FlightField FLIGHT_PAGE_FIELDS[FLIGHT_PAGE_FIELD_COUNT];
extern const FlightField SIGHT_PAGE_FIELDS[SIGHT_PAGE_FIELD_COUNT];
// "yd" or "m".
const char* distanceUnitName(DistanceUnit unit);
// The field's value as shown ("yd", "m" or its figure), its unit, and
// whether it lies in its range.
std::string flightFieldText(const FlightPages& pages, const FlightField& field);
std::string flightFieldUnit(const FlightPages& pages, const FlightField& field);
bool flightFieldGood(const FlightPages& pages, const FlightField& field);

// Page 3's table as fixed-width lines: two head lines, then a line a
// distance; a distance out of reach says so in words. An extrapolated mark
// is followed by '*'.
inline constexpr int FLIGHT_TABLE_WIDTH = 76;
std::vector<std::string> flightTableHead(DistanceUnit unit);
std::string flightTableLine(const FlightPages& pages, int row);
// Where a line's mark stands: its first column and width ('*' included).
inline constexpr int FLIGHT_MARK_COLUMN = 68;
inline constexpr int FLIGHT_MARK_WIDTH = 8;
// Where the drag factor and the speed at the bow come from, in a line.
std::string dragLine(const FlightPages& pages);
// What the pages say of their figures: values out of range, a refused
// reading, an odd coefficient, marks it cannot fit, the eye-to-sight
// distance. Each line at most 70 characters, page 4's at most 60.
std::vector<std::string> flightNotes(const FlightPages& pages);
std::vector<std::string> tapeNotes(const FlightPages& pages);
// The eye-to-sight distance the marks imply, in a line; empty without a fit.
std::string eyeToSightLine(const FlightPages& pages);

// The arrow the pages are for: "The arrow: 382.6 gr at 277 ft/s (measured)".
std::string arrowSummary(const FlightPages& pages);

// One of the tape's marks as a line: "40 yd   22.98", "extrapolated" or
// "out of reach" after it.
std::string tapeMarkLine(const FlightPages& pages, int mark);

// The printouts, line feeds for line ends, each line within 80 columns:
// page 3's table with the inputs it came from, one row a distance, each row
// its distance and unit, speed ft/s, energy ft-lb, momentum slug-ft/s, time
// s, drop in, drift in and mark (a dash where none), then a table of the
// same in metric units; page 4's marks every TAPE_STEP units.
std::string flightReport(const FlightPages& pages, const std::string& title);
std::string tapeReport(const FlightPages& pages, const std::string& title);

// The tape in inches for the printer: the marks shot in and the tape's
// marks placed at (mark - smallest mark) / (marks per inch) from the top.
// False, with why in `why`, when there is no tape to print or it would not
// fit a page.
bool tapePicture(const FlightPages& pages, const std::string& title, TapePicture& picture, std::string& why);
