// Feeds arbitrary bytes to the settings files' line reader, over a table of
// named values and over bow.cfg's own. Every value read is one its entry
// takes, a bad line is named, and what reads is written again and reads
// back to the same values. Any crash, sanitizer report or broken promise is
// a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/bow_config.h"
#include "settings/settings_file.h"

namespace {

void check(bool promise) {
    if (!promise) std::abort();
}

bool isCount(int, const std::string& text, const char** why) {
    double value = 0;
    if (settingsNumber(text, value) && value >= 0 && value <= 100) return true;
    *why = "not a count";
    return false;
}
bool isWord(int, const std::string& text, const char** why) {
    if (text == "red" || text == "green") return true;
    *why = "not a word";
    return false;
}

const SettingsEntry NAMED[] = {{"count", isCount}, {"word", isWord}, {"other", isCount}};
const SettingsFileShape NAMED_FILE = {"fuzz.cfg", NAMED, 3, true, 0};
const SettingsEntry UNNAMED[] = {{nullptr, isWord}};
const SettingsFileShape UNNAMED_FILE = {"word.cfg", UNNAMED, 1, false, 8};

void checkShape(const SettingsFileShape& shape, const std::string& text) {
    SettingsRead read = readSettingsText(shape, text);
    check(read.values.size() == static_cast<size_t>(shape.count));
    check(read.state == SETTINGS_READ || read.state == SETTINGS_DAMAGED);
    check((read.state == SETTINGS_DAMAGED) == !read.problem.empty());
    if (!read.problem.empty()) check(read.problem.rfind(std::string(shape.fileName) + " line ", 0) == 0);
    for (int k = 0; k < shape.count; ++k) {
        const std::string& value = read.values[static_cast<size_t>(k)];
        const char* why = "";
        if (!value.empty()) check(shape.entries[k].check(k, value, &why));
    }
    // Written again, the values read back (an unnamed file of no value is no
    // file of its own).
    bool unnamed = shape.entries[0].name == nullptr;
    if (unnamed && read.values[0].empty()) return;
    SettingsRead again = readSettingsText(shape, settingsText(shape, read.values));
    check(again.state == SETTINGS_READ && again.values == read.values);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkShape(NAMED_FILE, text);
    checkShape(UNNAMED_FILE, text);
    BowSetup bow;
    if (parseBowConfig(text, bow)) {
        const std::string written = bowConfigText(bow);
        BowSetup read;
        check(!written.empty() && parseBowConfig(written, read) && bowConfigText(read) == written);
    }
    return 0;
}
