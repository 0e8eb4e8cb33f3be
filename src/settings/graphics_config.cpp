/*
 * Reads and writes the one driver command line of fws.cfg as a settings file with a single unnamed
 * entry. Loading keeps the file's state and problem in graphicsRead and copies an accepted line
 * into graphicsCommandLine; the message and the save both work from that record. So a load comes
 * first: until then graphicsRead says SETTINGS_MISSING, and a save would not know of a damaged or
 * unreadable file.
 */
#include "settings/graphics_config.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/screen/console.h"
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

namespace {

// Compares the whole text exactly, so another case, a trailing blank or a kept line end makes the
// line a bad one.
bool isDriverLine(int, const std::string& text, const char** why) {
    for (const PrinterDriver& driver : PRINTER_DRIVERS)
        if (text == driver.commandLine) return true;
    *why = "not a printer driver's line";
    return false;
}

const SettingsEntry GRAPHICS_ENTRIES[] = {{nullptr, isDriverLine}};
// As the line was always read: its first line, at most 49 characters; it is
// written in binary, without a line end.
const SettingsFileShape GRAPHICS_FILE = {GRAPHICS_CONFIG_FILE, GRAPHICS_ENTRIES, 1, false, COMMAND_LINE_SIZE - 1};

SettingsRead graphicsRead;

}  // namespace

bool loadGraphicsConfig() {
    graphicsRead = readSettings(GRAPHICS_FILE);
    // There even for a missing file: readSettings gives one string for each entry, empty when
    // nothing good was read.
    const std::string& line = graphicsRead.values[0];
    if (!line.empty()) std::snprintf(graphicsCommandLine, COMMAND_LINE_SIZE, "%s", line.c_str());
    return !line.empty();
}

std::string graphicsConfigMessage() {
    return settingsReadMessage(GRAPHICS_FILE, graphicsRead);
}

void saveGraphicsConfig() {
    // The length stops at COMMAND_LINE_SIZE, so the buffer is not read past its end even without a
    // terminator.
    std::string line(graphicsCommandLine, strnlen(graphicsCommandLine, COMMAND_LINE_SIZE));
    std::string message = writeSettings(GRAPHICS_FILE, line, graphicsRead);
    if (!message.empty()) consoleWrite(message.c_str());
}
