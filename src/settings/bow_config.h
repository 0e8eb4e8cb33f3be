// bow.cfg: the bow's five values and the flight's between runs, in the
// current directory. A small text file, one value a line: its name, a
// blank, the number (the distance unit: yd or m). A line the file lacks
// gives its value's default, so a file of the bow's five lines alone (an
// older program's) reads as it always has.
#pragma once

#include <string>

#include "calc/bow_card.h"
#include "calc/flight.h"

// The names of the lines, in BowValue order.
extern const char* const BOW_CONFIG_NAMES[BOW_VALUE_COUNT];
// The flight's lines after them: its distance unit, then its values in
// FlightValue order.
inline constexpr char DISTANCE_UNIT_NAME[] = "distance_unit";
extern const char* const FLIGHT_CONFIG_NAMES[FLIGHT_VALUE_COUNT];

// The file's text for the bow; empty when a value is out of its range (or
// not a number), as no such file could be read back.
std::string bowConfigText(const BowSetup& bow);
// The file's text for the bow and the flight: the bow's five lines, then a
// line for each of the flight's values that is not its default; empty when
// a value is out of its range (or not a number).
std::string bowConfigText(const BowSetup& bow, const FlightSetup& flight);
// The bow from a whole file's text: every bow name once, each value in its
// range, nothing else but the flight's lines and blank lines. False, bow
// untouched, when a line is bad or a bow line missing.
bool parseBowConfig(const std::string& text, BowSetup& bow);
// The same with the flight's values, the defaults for the lines it lacks.
bool parseBowConfig(const std::string& text, BowSetup& bow, FlightSetup& flight);

enum BowConfigRead {
    BOW_CONFIG_READ,
    BOW_CONFIG_MISSING,     // the defaults; the file appears with the first change
    BOW_CONFIG_DAMAGED,     // a bad line: the others' values over the defaults
    BOW_CONFIG_UNREADABLE,  // there but not readable: the defaults, and it is not written over
};
// The bow from bow.cfg, a line at a time (settings_file.h): the values of
// its good lines over the defaults; with the flight's values too.
BowConfigRead loadBowConfig(BowSetup& bow);
BowConfigRead loadBowConfig(BowSetup& bow, FlightSetup& flight);
// What the last loadBowConfig has to say of the file (a bad line named, or
// that it cannot be read; nothing for a file read or missing), on a line of
// its own below the card's text.
void showBowConfigMessage(BowConfigRead read);
// Writes bow.cfg through the settings files' one writer (a damaged file
// kept as bow.cfg.bad first); what it has to say goes to the console.
// Nothing is written for values that bowConfigText refuses.
void saveBowConfig(const BowSetup& bow, const FlightSetup& flight);
