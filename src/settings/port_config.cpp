#include "settings/port_config.h"

#include <cstdio>
#include <cstring>

#include "settings/settings_file.h"
#include "state/state.h"

const char* const PORT_NAMES[PORT_COUNT] = {"LPT1", "LPT2", "LPT3", "LPT4"};

void loadPortName() {
    std::snprintf(printerPortName, PORT_NAME_SIZE, "%s", "LPT1");
    char line[PORT_NAME_SIZE];
    if (!readSettingsLine(PORT_CONFIG_FILE, line, PORT_NAME_SIZE)) return;
    for (const char* name : PORT_NAMES)
        if (std::strcmp(line, name) == 0) std::snprintf(printerPortName, PORT_NAME_SIZE, "%s", name);
}

void savePortName(const char* name) {
    char stored[5] = {};
    std::snprintf(stored, sizeof stored, "%s", name);
    writeSettingsFile(PORT_CONFIG_FILE, stored, true);
}
