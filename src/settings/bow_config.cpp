// bow.cfg: the bow's values a line each, read and written as every settings
// file is.
#include "settings/bow_config.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/screen/console.h"
#include "settings/settings_file.h"

const char* const BOW_CONFIG_NAMES[BOW_VALUE_COUNT] = {
    "draw_weight_lb", "draw_length_in", "speed_rating_fps", "string_weight_gr", "measured_speed_fps",
};

const char* const FLIGHT_CONFIG_NAMES[FLIGHT_VALUE_COUNT] = {
    "chrono1_distance", "chrono2_speed_fps",
    "chrono2_distance", "shaft_diameter_in",
    "drag_coefficient", "altitude_ft",
    "crosswind_mph",    "eye_above_arrow_in",
    "mark1_distance",   "mark1",
    "mark2_distance",   "mark2",
    "marks_per_inch",   "shot_angle_deg",
};

namespace {

// Values are kept as the program keeps typed numbers, as 32-bit floats.
double asStored(double value) {
    return static_cast<double>(static_cast<float>(value));
}

// The fewest decimals that read back as the same value (a tiny value in
// the exponent form).
std::string shortest(double value) {
    char text[48];
    for (int decimals = 0; decimals <= 9; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        if (asStored(std::strtod(text, nullptr)) == value) return text;
    }
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// A number in range, as a 32-bit float keeps it too; "nan" and "inf",
// which strtod reads too, are no numbers here.
bool isNumberIn(const ValueRange& range, const std::string& text, const char** why) {
    double value = 0;
    if (!settingsNumber(text, value) || !std::isfinite(value)) {
        *why = "not a number";
        return false;
    }
    if (!inRange(range, value) || !inRange(range, asStored(value))) {
        *why = "out of its range";
        return false;
    }
    return true;
}

// A number for the bow's value `which`.
bool isBowValue(int which, const std::string& text, const char** why) {
    return isNumberIn(BOW_RANGES[which], text, why);
}

// The entries of bow.cfg: the bow's values, the unit, the flight's values.
constexpr int UNIT_ENTRY = BOW_VALUE_COUNT;
constexpr int FIRST_FLIGHT_ENTRY = UNIT_ENTRY + 1;
constexpr int BOW_ENTRY_COUNT = FIRST_FLIGHT_ENTRY + FLIGHT_VALUE_COUNT;

const char* unitText(DistanceUnit unit) {
    return unit == UNIT_METRES ? "m" : "yd";
}

bool isUnit(int, const std::string& text, const char** why) {
    if (text == "yd" || text == "m") return true;
    *why = "not yd or m";
    return false;
}

// A number for the flight's value of entry `which`.
bool isFlightValue(int which, const std::string& text, const char** why) {
    return isNumberIn(FLIGHT_RANGES[which - FIRST_FLIGHT_ENTRY], text, why);
}

// The lines of bow.cfg: a value the bow gains is a name in BOW_CONFIG_NAMES
// and a range in BOW_RANGES, one the flight gains the same in
// FLIGHT_CONFIG_NAMES and FLIGHT_RANGES.
std::array<SettingsEntry, BOW_ENTRY_COUNT> bowEntries() {
    std::array<SettingsEntry, BOW_ENTRY_COUNT> entries{};
    for (int which = 0; which < BOW_VALUE_COUNT; ++which) entries[which] = {BOW_CONFIG_NAMES[which], isBowValue};
    entries[UNIT_ENTRY] = {DISTANCE_UNIT_NAME, isUnit};
    for (int which = 0; which < FLIGHT_VALUE_COUNT; ++which)
        entries[FIRST_FLIGHT_ENTRY + which] = {FLIGHT_CONFIG_NAMES[which], isFlightValue};
    return entries;
}
const std::array<SettingsEntry, BOW_ENTRY_COUNT> BOW_ENTRIES = bowEntries();
const SettingsFileShape BOW_FILE = {BOW_CONFIG_FILE, BOW_ENTRIES.data(), BOW_ENTRY_COUNT, true, 0};

// bow.cfg as last read, for the writes after it.
SettingsRead bowRead;

// The values read over the defaults.
void takeValues(const SettingsRead& read, BowSetup& bow, FlightSetup& flight) {
    for (int which = 0; which < BOW_VALUE_COUNT; ++which) {
        const std::string& text = read.values[static_cast<size_t>(which)];
        double value = 0;
        if (!text.empty() && settingsNumber(text, value)) bowValue(bow, which) = asStored(value);
    }
    if (read.values[UNIT_ENTRY] == "m") flight.unit = UNIT_METRES;
    for (int which = 0; which < FLIGHT_VALUE_COUNT; ++which) {
        const std::string& text = read.values[static_cast<size_t>(FIRST_FLIGHT_ENTRY + which)];
        double value = 0;
        if (!text.empty() && settingsNumber(text, value)) flightValue(flight, which) = asStored(value);
    }
}

BowConfigRead readState(const SettingsRead& read) {
    switch (read.state) {
        case SETTINGS_READ:
            return BOW_CONFIG_READ;
        case SETTINGS_MISSING:
            return BOW_CONFIG_MISSING;
        case SETTINGS_DAMAGED:
            return BOW_CONFIG_DAMAGED;
        case SETTINGS_UNREADABLE:
            break;
    }
    return BOW_CONFIG_UNREADABLE;
}

}  // namespace

std::string bowConfigText(const BowSetup& bow) {
    std::string text;
    for (int which = 0; which < BOW_VALUE_COUNT; ++which) {
        double value = asStored(bowValue(bow, which));
        if (!bowValueInRange(which, value)) return "";
        text += std::string(BOW_CONFIG_NAMES[which]) + " " + shortest(value) + "\n";
    }
    return text;
}

std::string bowConfigText(const BowSetup& bow, const FlightSetup& flight) {
    std::string text = bowConfigText(bow);
    if (text.empty()) return "";
    const FlightSetup defaults;
    if (flight.unit != defaults.unit) text += std::string(DISTANCE_UNIT_NAME) + " " + unitText(flight.unit) + "\n";
    for (int which = 0; which < FLIGHT_VALUE_COUNT; ++which) {
        const double value = asStored(flightValue(flight, which));
        if (!flightValueInRange(which, value)) return "";
        if (value == asStored(flightValue(defaults, which))) continue;
        text += std::string(FLIGHT_CONFIG_NAMES[which]) + " " + shortest(value) + "\n";
    }
    return text;
}

bool parseBowConfig(const std::string& text, BowSetup& bow) {
    FlightSetup flight;
    return parseBowConfig(text, bow, flight);
}

bool parseBowConfig(const std::string& text, BowSetup& bow, FlightSetup& flight) {
    SettingsRead read = readSettingsText(BOW_FILE, text);
    if (read.state != SETTINGS_READ) return false;
    for (int which = 0; which < BOW_VALUE_COUNT; ++which)
        if (read.values[static_cast<size_t>(which)].empty()) return false;
    flight = FlightSetup{};
    takeValues(read, bow, flight);
    return true;
}

BowConfigRead loadBowConfig(BowSetup& bow) {
    FlightSetup flight;
    return loadBowConfig(bow, flight);
}

BowConfigRead loadBowConfig(BowSetup& bow, FlightSetup& flight) {
    bow = BowSetup{};
    flight = FlightSetup{};
    bowRead = readSettings(BOW_FILE);
    takeValues(bowRead, bow, flight);
    return readState(bowRead);
}

void showBowConfigMessage(BowConfigRead read) {
    if (read != BOW_CONFIG_READ) showSettingsMessage(settingsReadMessage(BOW_FILE, bowRead));
}

void saveBowConfig(const BowSetup& bow, const FlightSetup& flight) {
    std::string text = bowConfigText(bow, flight);
    if (text.empty()) return;
    std::string message = writeSettings(BOW_FILE, text, bowRead);
    if (!message.empty()) consoleWrite(message.c_str());
}
