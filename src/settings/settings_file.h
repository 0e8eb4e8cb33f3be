// The program's small settings files in the current directory, each a few
// lines of text the user may also edit by hand: their names, and one way of
// reading and of writing them all. Each file's own values are beside this
// one (port_config.h, graphics_config.h, bow_config.h).
//
// A file is a table of entries. Named entries are lines "name value" in
// any order, blank lines between them; one unnamed entry is the whole file,
// a single value as the program writes it (no line end). Reading takes each
// line on its own: the good values are kept, a bad line (a name the table
// lacks, one given twice, a value the entry refuses, a line too long) is
// left out, and the first bad line is named ("bow.cfg line 3: not a
// number"). A damaged file is kept whole beside it (bow.cfg.bad) before the
// first write replaces it; a file that is there but cannot be read is never
// written over. Writing goes through dosWriteSettingsFile: a file that may
// not be written is refused with a message naming it, a link is written
// through, a folder that takes no new file is written in place.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline constexpr char PORT_CONFIG_FILE[] = "port.cfg";     // the text printout's port
inline constexpr char GRAPHICS_CONFIG_FILE[] = "fws.cfg";  // the screen-printing driver line
inline constexpr char BOW_CONFIG_FILE[] = "bow.cfg";       // the bow card's bow

// No settings file is longer; what lies beyond is not read, and the file is
// damaged at the line where it was cut.
inline constexpr size_t SETTINGS_FILE_LIMIT = 64 * 1024;
// No line of a named file is longer; a longer one is a bad line.
inline constexpr size_t SETTINGS_LINE_LIMIT = 200;

// One value of a file. check says whether text (the value, without the name
// and the blanks round it) is one the entry takes; when not, why is set to
// the words for it ("not a number"). which is the entry's place in the table.
struct SettingsEntry {
    const char* name;  // the line's first word; null: the file's one unnamed value
    bool (*check)(int which, const std::string& text, const char** why);
};

struct SettingsFileShape {
    const char* fileName;          // as the program spells it; matched as DOS names are
    const SettingsEntry* entries;  // one unnamed entry, or named ones
    int count;
    bool textMode;        // CR LF line ends on disk
    size_t unnamedLimit;  // an unnamed value: the characters read of the file's start, its line end among them
};

enum SettingsState {
    SETTINGS_READ,        // read whole: every line good (entries without a line have none)
    SETTINGS_MISSING,     // no such file
    SETTINGS_DAMAGED,     // read, but a line is bad: kept beside before the first write
    SETTINGS_UNREADABLE,  // there, but not readable (rights, a folder, a FIFO, an I/O error)
};

struct SettingsRead {
    SettingsState state = SETTINGS_MISSING;
    std::vector<std::string> values;  // by entry: the text of its good line, empty when there is none
    std::string problem;              // "bow.cfg line 3: not a number": the first bad line
};

// Reads the file line by line as above.
SettingsRead readSettings(const SettingsFileShape& file);
// The same over a file's text as text mode reads it (at most
// SETTINGS_FILE_LIMIT characters are looked at): SETTINGS_READ or
// SETTINGS_DAMAGED.
SettingsRead readSettingsText(const SettingsFileShape& file, std::string text);

// The console row the screens show a settings file's message on: below
// their own text and above the status bar, so it covers none of it.
inline constexpr int SETTINGS_MESSAGE_ROW = 28;
// A message of settingsReadMessage on that row, on a line of its own.
void showSettingsMessage(const std::string& message);

// The file's text for values (by entry; empty ones left out): named entries
// a line each, "name value", in table order; the unnamed value alone.
std::string settingsText(const SettingsFileShape& file, const std::vector<std::string>& values);

// What reading the file has to say ("" for a file read or missing), one
// line of the console at most: "*** bow.cfg line 3: not a number", or
// "*** Cannot read bow.cfg: its values are the defaults".
std::string settingsReadMessage(const SettingsFileShape& file, const SettingsRead& read);

// Writes text as the file's new contents, read being what was last read of
// it (its state is SETTINGS_READ once written): an unreadable file is not
// written over, a damaged one is kept beside first. The console message,
// each line after a line end ("" when written with nothing to say):
// "\n*** Cannot create bow.cfg", "\n*** Cannot write bow.cfg: it may not be
// written", "\n*** The damaged bow.cfg is kept as bow.cfg.bad", ...
std::string writeSettings(const SettingsFileShape& file, const std::string& text, SettingsRead& read);

// A decimal number alone (blanks round it allowed), as strtod reads it;
// false when there is anything else, or nothing.
bool settingsNumber(const std::string& text, double& value);
