/*
 * Keeps the text printout's port in port.cfg, a settings file with one unnamed entry. Loading puts
 * LPT1 in printerPortName first and replaces it only with a name from the table. portRead carries
 * the outcome to the message and to the save, which leaves printerPortName alone.
 */
#include "settings/port_config.h"

#include <cstdio>
#include <cstring>

#include "platform/screen/console.h"
#include "settings/settings_file.h"
#include "state/state.h"

const char* const PORT_NAMES[PORT_COUNT] = {"LPT1", "LPT2", "LPT3", "LPT4"};

namespace {

bool isPortName(int, const std::string& text, const char** why) {
    for (const char* name : PORT_NAMES)
        if (text == name) return true;
    *why = "not one of LPT1 to LPT4";
    return false;
}

const SettingsEntry PORT_ENTRIES[] = {{nullptr, isPortName}};
// As the port was always read: its first line, at most 49 characters.
const SettingsFileShape PORT_FILE = {PORT_CONFIG_FILE, PORT_ENTRIES, 1, true, PORT_NAME_SIZE - 1};

SettingsRead portRead;

}  // namespace

void loadPortName() {
    std::snprintf(printerPortName, PORT_NAME_SIZE, "%s", "LPT1");
    portRead = readSettings(PORT_FILE);
    if (!portRead.values[0].empty()) std::snprintf(printerPortName, PORT_NAME_SIZE, "%s", portRead.values[0].c_str());
}

std::string portConfigMessage() {
    return settingsReadMessage(PORT_FILE, portRead);
}

void savePortName(const char* name) {
    // Four characters and the terminator: a longer name is cut, "LPT2:" to "LPT2".
    char stored[5] = {};
    std::snprintf(stored, sizeof stored, "%s", name);
    std::string message = writeSettings(PORT_FILE, stored, portRead);
    if (!message.empty()) consoleWrite(message.c_str());
}
