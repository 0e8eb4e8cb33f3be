// bow.cfg, written the way port.cfg is (a new file renamed over the old).
#include "settings/bow_config.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/screen/console.h"
#include "settings/settings_file.h"

const char* const BOW_CONFIG_NAMES[BOW_VALUE_COUNT] = {
    "draw_weight_lb", "draw_length_in", "speed_rating_fps", "string_weight_gr", "measured_speed_fps",
};

namespace {

// A bow.cfg holds five short lines; anything much longer is not one.
constexpr size_t LONGEST_FILE = 4096;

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

bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r") == std::string::npos;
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
    BowSetup read;
    bool seen[BOW_VALUE_COUNT] = {};
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (blank(line)) continue;
        line.erase(0, line.find_first_not_of(" \t"));
        if (line.find('\0') != std::string::npos) return false;
        int which = -1;
        for (int k = 0; k < BOW_VALUE_COUNT; ++k) {
            size_t length = std::strlen(BOW_CONFIG_NAMES[k]);
            if (line.compare(0, length, BOW_CONFIG_NAMES[k]) == 0 && line.size() > length && line[length] == ' ')
                which = k;
        }
        if (which < 0 || seen[which]) return false;
        seen[which] = true;
        const char* number = line.c_str() + std::strlen(BOW_CONFIG_NAMES[which]) + 1;
        char* after = nullptr;
        double value = std::strtod(number, &after);
        if (after == number || !blank(after)) return false;
        // strtod reads "nan" and "inf" too; the range refuses them.
        if (!bowValueInRange(which, value)) return false;
        value = asStored(value);
        if (!bowValueInRange(which, value)) return false;
        bowValue(read, which) = value;
    }
    for (bool found : seen)
        if (!found) return false;
    bow = read;
    return true;
}

BowConfigRead loadBowConfig(BowSetup& bow) {
    bow = BowSetup{};
    DosFile* file = dosOpen(BOW_CONFIG_FILE, "r");
    if (file == nullptr) return BOW_CONFIG_MISSING;
    std::string text(LONGEST_FILE + 1, '\0');
    text.resize(dosRead(file, text.data(), text.size()));
    dosClose(file);
    if (text.size() > LONGEST_FILE || !parseBowConfig(text, bow)) return BOW_CONFIG_DAMAGED;
    return BOW_CONFIG_READ;
}

void showBowConfigMessage(BowConfigRead read) {
    if (read == BOW_CONFIG_MISSING) consoleWrite("\n*** Cannot open bow.cfg: the bow's values are the defaults");
    if (read == BOW_CONFIG_DAMAGED) consoleWrite("\n*** bow.cfg is damaged: the bow's values are the defaults");
}

void saveBowConfig(const BowSetup& bow) {
    std::string text = bowConfigText(bow);
    if (text.empty()) return;
    writeSettingsFile(BOW_CONFIG_FILE, text, true);
}
