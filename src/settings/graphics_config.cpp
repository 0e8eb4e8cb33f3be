#include "settings/graphics_config.h"

#include <cstring>
#include <string>

#include "settings/settings_file.h"
#include "state/state.h"

const PrinterDriver PRINTER_DRIVERS[PRINTER_DRIVER_COUNT] = {
    {'A', "An IBM PC color printer with black ribbon", "graphics color1 /r"},
    {'B', "An IBM PC color printer with RGB ribbon", "graphics color4 /r"},
    {'C', "An IBM PC color printer with CMY ribbon", "graphics color8 /r"},
    {'D', "Any Hewlett-Packard PCL printer", "graphics hpdefault /r"},
    {'E', "A Hewlett_Packard DeskJet printer", "graphics deskjet /r"},
    {'F', "An IBM Personal Graphics Printer, IBM Proprinter, or IBM Quietwriter", "graphics graphics /r"},
    {'G', "An IBM Personal Graphics Printer with an 11-inch-wide carriage", "graphics graphicswide /r"},
    {'H', "A Hewlett-Packard LaserJet printer", "graphics laserjet /r"},
    {'I', "A Hewlett_Packard LaserJet II printer", "graphics laserjetii /r"},
    {'J', "A Hewlett-Packard PaintJet printer", "graphics paintjet /r"},
    {'K', "A Hewlett_Packard QuietJet printer", "graphics quietjet /r"},
    {'L', "A Hewlett_Packard QuietJet Plus printer", "graphics quietjetplus /r"},
    {'M', "A Hewlett_Packard RuggedWriter printer", "graphics ruggedwriter /r"},
    {'N', "A Hewlett_Packard RuggedWriterwide printer", "graphics ruggedwriterwide /r"},
    {'O', "An IBM PC-convertible Thermal Printer", "graphics thermal /r"},
    {'P', "A Hewlett_Packard Thinkjet printer", "graphics thinkjet /r"},
};

bool loadGraphicsConfig() {
    if (!readSettingsLine(GRAPHICS_CONFIG_FILE, graphicsCommandLine, COMMAND_LINE_SIZE)) return false;
    for (const PrinterDriver& driver : PRINTER_DRIVERS)
        if (std::strcmp(graphicsCommandLine, driver.commandLine) == 0) return true;
    return false;
}

void saveGraphicsConfig() {
    writeSettingsFile(GRAPHICS_CONFIG_FILE,
                      std::string(graphicsCommandLine, strnlen(graphicsCommandLine, COMMAND_LINE_SIZE)), false);
}
