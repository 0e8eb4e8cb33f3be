// Reading the settings files a line at a time, and writing them the one way.
#include "settings/settings_file.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/dos/dos_change.h"
#include "platform/screen/console.h"

namespace {

// A carriage return counts as a blank, so one left before a line end does not become part of the
// value.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string trimmed(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// The first bad line is the one named.
void badLine(const SettingsFileShape& file, SettingsRead& read, int line, const char* why) {
    // The state doubles as the mark that a problem is already named, so later calls change
    // nothing.
    if (read.state == SETTINGS_DAMAGED) return;
    read.state = SETTINGS_DAMAGED;
    read.problem = std::string(file.fileName) + " line " + std::to_string(line) + ": " + why;
}

int entryNamed(const SettingsFileShape& file, const std::string& name) {
    // The match is exact, case included. The null test comes first because a std::string may not
    // be compared with a null pointer.
    for (int k = 0; k < file.count; ++k)
        if (file.entries[k].name != nullptr && name == file.entries[k].name) return k;
    return -1;
}

// Named lines, each on its own; text holds whole lines (the last one perhaps
// without its line end).
void readNamedLines(const SettingsFileShape& file, const std::string& text, SettingsRead& read) {
    std::vector<bool> seen(static_cast<size_t>(file.count), false);
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        ++number;
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const size_t length = end - start;
        const size_t from = start;
        // Moved on before the checks, so that each continue below goes to the next line instead of
        // repeating this one.
        start = end + 1;
        // Measured before trimming: blanks at either end count towards the limit.
        if (length > SETTINGS_LINE_LIMIT) {
            badLine(file, read, number, "too long");
            continue;
        }
        std::string line = trimmed(text.substr(from, length));
        if (line.empty()) continue;
        // A NUL would end the text early for a check that reads it as a C string, as
        // settingsNumber does, and hide what follows.
        if (line.find('\0') != std::string::npos) {
            badLine(file, read, number, "not text");
            continue;
        }
        // For "name  12" blank is 4: the name is the first four characters, and the rest, trimmed,
        // is "12". Without a blank the whole line is the name and the value is empty.
        size_t blank = line.find_first_of(" \t");
        int which = entryNamed(file, line.substr(0, blank));
        if (which < 0) {
            badLine(file, read, number, "no such setting");
            continue;
        }
        if (seen[static_cast<size_t>(which)]) {
            badLine(file, read, number, "given twice");
            continue;
        }
        // Marked before the value is checked, so a second line of that name is refused even when
        // the first had a bad value.
        seen[static_cast<size_t>(which)] = true;
        std::string value = blank == std::string::npos ? std::string() : trimmed(line.substr(blank));
        // Stands when the entry's check refuses the value without setting its own words.
        const char* why = "not a value it takes";
        if (value.empty()) {
            badLine(file, read, number, "no value");
        } else if (!file.entries[which].check(which, value, &why)) {
            badLine(file, read, number, why);
        } else {
            read.values[static_cast<size_t>(which)] = value;
        }
    }
}

}  // namespace

// Leaves value untouched on false. strtod also takes "inf" and "nan", so the range is for the
// caller to check.
bool settingsNumber(const std::string& text, double& value) {
    const char* start = text.c_str();
    char* after = nullptr;
    double read = std::strtod(start, &after);
    if (after == start) return false;
    for (const char* p = after; *p != '\0'; ++p)
        if (!isBlank(*p)) return false;
    value = read;
    return true;
}

SettingsRead readSettings(const SettingsFileShape& file) {
    SettingsRead read;
    read.values.assign(static_cast<size_t>(file.count), "");
    // Read in text mode, as the files have always been.
    DosFileHandle handle(dosOpen(file.fileName, "r"));
    if (!handle) {
        // A FIFO or a device of that name is no settings file: as missing.
        struct stat info;
        std::string path = dosResolveName(file.fileName);
        // A folder of that name counts as there, so the state becomes SETTINGS_UNREADABLE and
        // writeSettings will not try to replace it.
        bool there = ::stat(path.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
        read.state = there ? SETTINGS_UNREADABLE : SETTINGS_MISSING;
        return read;
    }
    // One character more than the limit, so that readSettingsText can tell a file that is too long
    // from one that just fits.
    std::string text(SETTINGS_FILE_LIMIT + 1, '\0');
    text.resize(dosRead(handle.get(), text.data(), text.size()));
    if (dosFailed(handle.get())) {
        read.state = SETTINGS_UNREADABLE;
        return read;
    }
    return readSettingsText(file, std::move(text));
}

SettingsRead readSettingsText(const SettingsFileShape& file, std::string text) {
    SettingsRead read;
    read.values.assign(static_cast<size_t>(file.count), "");
    read.state = SETTINGS_READ;

    if (file.count == 1 && file.entries[0].name == nullptr) {
        // The file's start as the one line it is, its line end kept: a value
        // the program writes has none.
        std::string value = text.substr(0, file.unnamedLimit);
        size_t lineEnd = value.find('\n');
        // Text after the first line end is dropped. "LPT1" with a line end has it at 4 and is
        // resized to 5 characters, which an exact comparison with "LPT1" refuses.
        if (lineEnd != std::string::npos) value.resize(lineEnd + 1);
        const char* why = "not a value it takes";
        if (file.entries[0].check(0, value, &why))
            read.values[0] = value;
        else
            badLine(file, read, 1, why);
        return read;
    }

    // Beyond the limit nothing is read: the line it cuts is a bad one.
    int cutLine = 0;
    if (text.size() > SETTINGS_FILE_LIMIT) {
        size_t lastEnd = text.rfind('\n', SETTINGS_FILE_LIMIT - 1);
        size_t whole = lastEnd == std::string::npos ? 0 : lastEnd + 1;
        text.resize(whole);
        cutLine = 1;
        for (char c : text) cutLine += c == '\n';
    }
    readNamedLines(file, text, read);
    // Reported after the lines are read, so a bad line before the cut is the one named.
    if (cutLine > 0) badLine(file, read, cutLine, "the file is too long");
    return read;
}

void showSettingsMessage(const std::string& message) {
    if (!message.empty()) consoleWriteLineAt(SETTINGS_MESSAGE_ROW, message.c_str());
}

std::string settingsText(const SettingsFileShape& file, const std::vector<std::string>& values) {
    std::string text;
    // values may be shorter than the table; entries beyond its end get no line.
    for (int k = 0; k < file.count && static_cast<size_t>(k) < values.size(); ++k) {
        const std::string& value = values[static_cast<size_t>(k)];
        if (value.empty()) continue;
        if (file.entries[k].name == nullptr) return value;
        text += std::string(file.entries[k].name) + " " + value + "\n";
    }
    return text;
}

std::string settingsReadMessage(const SettingsFileShape& file, const SettingsRead& read) {
    const std::string name = file.fileName;
    if (read.state == SETTINGS_DAMAGED) return "*** " + read.problem;
    if (read.state == SETTINGS_UNREADABLE) return "*** Cannot read " + name + ": its values are the defaults";
    return "";
}

std::string writeSettings(const SettingsFileShape& file, const std::string& text, SettingsRead& read) {
    const std::string name = file.fileName;
    if (read.state == SETTINGS_UNREADABLE) return "\n*** Cannot read " + name + ": the change is not kept";
    std::string kept;
    // Taken before the write changes read.state, because the message below still needs to know
    // whether there was a damaged file.
    bool damaged = read.state == SETTINGS_DAMAGED;
    const DosSettingsWrite result = dosWriteSettingsFile(file.fileName, text, file.textMode, damaged, kept);
    if (result == DOS_SETTINGS_WRITTEN) {
        // The new contents are good, so the next write does not keep the file beside again. After
        // a failure other than unreadable the state stays, and a damaged file is still treated as
        // damaged at the next try.
        read.state = SETTINGS_READ;
        read.problem.clear();
    } else if (result == DOS_SETTINGS_UNREADABLE) {
        read.state = SETTINGS_UNREADABLE;
    }
    return dosSettingsWriteMessage(result, name, damaged, kept);
}
