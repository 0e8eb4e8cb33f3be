#include "settings/settings_file.h"

#include "platform/dos/dos.h"
#include "platform/screen/console.h"

bool readSettingsLine(const char* name, char* buffer, int size) {
    DosFile* file = dosOpen(name, "r");
    if (file == nullptr) return false;
    if (dosGets(buffer, size, file) == nullptr) buffer[0] = '\0';
    dosClose(file);
    return true;
}

void writeSettingsFile(const char* name, const std::string& contents, bool textMode) {
    if (!dosReplaceFile(name, contents, textMode)) {
        consoleWrite((std::string("\n*** Cannot create ") + name).c_str());
    }
}
