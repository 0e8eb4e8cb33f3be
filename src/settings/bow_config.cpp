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

// A number for the bow's value `which`, as a 32-bit float keeps it, in its
// range; "nan" and "inf", which strtod reads too, are no numbers here.
bool isBowValue(int which, const std::string& text, const char** why) {
    double value = 0;
    if (!settingsNumber(text, value) || !std::isfinite(value)) {
        *why = "not a number";
        return false;
    }
    if (!bowValueInRange(which, value) || !bowValueInRange(which, asStored(value))) {
        *why = "out of its range";
        return false;
    }
    return true;
}

// The lines of bow.cfg, in BowValue order: a value the bow gains is a name
// in BOW_CONFIG_NAMES and a range in BOW_RANGES.
std::array<SettingsEntry, BOW_VALUE_COUNT> bowEntries() {
    std::array<SettingsEntry, BOW_VALUE_COUNT> entries{};
    for (int which = 0; which < BOW_VALUE_COUNT; ++which) entries[which] = {BOW_CONFIG_NAMES[which], isBowValue};
    return entries;
}
const std::array<SettingsEntry, BOW_VALUE_COUNT> BOW_ENTRIES = bowEntries();
const SettingsFileShape BOW_FILE = {BOW_CONFIG_FILE, BOW_ENTRIES.data(), BOW_VALUE_COUNT, true, 0};

// bow.cfg as last read, for the writes after it.
SettingsRead bowRead;

// The values read over the defaults.
void takeValues(const SettingsRead& read, BowSetup& bow) {
    for (int which = 0; which < BOW_VALUE_COUNT; ++which) {
        const std::string& text = read.values[static_cast<size_t>(which)];
        double value = 0;
        if (!text.empty() && settingsNumber(text, value)) bowValue(bow, which) = asStored(value);
    }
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

bool parseBowConfig(const std::string& text, BowSetup& bow) {
    SettingsRead read = readSettingsText(BOW_FILE, text);
    if (read.state != SETTINGS_READ) return false;
    for (const std::string& value : read.values)
        if (value.empty()) return false;
    takeValues(read, bow);
    return true;
}

BowConfigRead loadBowConfig(BowSetup& bow) {
    bow = BowSetup{};
    bowRead = readSettings(BOW_FILE);
    takeValues(bowRead, bow);
    switch (bowRead.state) {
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

void showBowConfigMessage(BowConfigRead read) {
    if (read != BOW_CONFIG_READ) showSettingsMessage(settingsReadMessage(BOW_FILE, bowRead));
}

void saveBowConfig(const BowSetup& bow) {
    std::string text = bowConfigText(bow);
    if (text.empty()) return;
    std::string message = writeSettings(BOW_FILE, text, bowRead);
    if (!message.empty()) consoleWrite(message.c_str());
}
