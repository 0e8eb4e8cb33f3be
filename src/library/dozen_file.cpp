// DOZENS.DTA, read and written whole. The reader takes only what the writer
// writes (with blank lines and the value lines of a set in any order), so a
// file cut short or edited wrongly is found and kept, never half read.
#include "library/dozen_file.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/base/files.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_change.h"
#include "state/constants.h"

namespace {

// The writer puts these two words in the file and the reader matches them exactly, so changing one
// makes files already on disk read as damaged.
constexpr char ARROW_KEY[] = "arrow";
constexpr char END_KEY[] = "end";
// The set's value lines by their names, SET_ARROWS on (the name has a line
// of its own).
const char* const SET_VALUE_NAMES[DOZEN_SET_VALUE_COUNT] = {"set",          "arrows",    "spine_test",
                                                            "tolerance_gr", "spread_in", "distance_yd"};
// Indexed by SPINE_ASTM and SPINE_AMO, so the order must follow those constants.
const char* const TEST_NAMES[2] = {"ASTM", "AMO"};
// No line the writer makes comes near this.
constexpr size_t LONGEST_LINE = 200;

// What the description field types: ASCII from space to '}', and the
// letters of code page 437 above it but 255.
bool nameCharacter(char c) {
    // Where char is signed, a byte from 0x80 up would be negative and fail both ranges without
    // this cast.
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= ' ' && u <= '}') || (u >= 0x80 && u < 0xFF);
}

// The writer and the reader share this test, so a name that was written is accepted again. The
// length is in bytes, one per character in code page 437. Control characters fail, so a name
// cannot break its line in two.
bool goodName(const std::string& name) {
    if (name.empty() || name.size() > static_cast<size_t>(DESCRIPTION_MAX)) return false;
    for (char c : name)
        if (!nameCharacter(c)) return false;
    return true;
}

// What the numeric entry field can type: up to 8 digits, points and minus
// signs, or nothing.
bool goodValue(const std::string& value) {
    // The test looks at length and characters, not at whether the text is a number: "1-.5" passes,
    // and so does an empty text. Blanks, commas and line ends fail, which keeps the arrow lines'
    // commas unambiguous.
    if (value.size() > static_cast<size_t>(ENTRY_TEXT_MAX)) return false;
    for (char c : value)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
    return true;
}

// "key value" or "key" alone: the key, and the value after one blank.
void splitLine(const std::string& line, std::string& key, std::string& value) {
    // The first blank parts the line and later ones stay in the value: "set My arrows" gives "set"
    // and "My arrows". Without a blank the substr up to npos takes the whole line as key, so
    // "tolerance_gr" alone means an empty value.
    const size_t blank = line.find(' ');
    key = line.substr(0, blank);
    value = blank == std::string::npos ? "" : line.substr(blank + 1);
}

bool blankLine(const std::string& line) {
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

// One set's lines being read.
struct SetReading {
    DozenSet set;
    // Indexed by DozenSetValue. The name's entry stays false, because parseDozenFile takes the
    // name line itself when it opens the set.
    bool seen[DOZEN_SET_VALUE_COUNT] = {};
    // Indexed by the arrow's number less one, not by its row.
    bool numberSeen[DOZEN_MAX_ARROWS] = {};
    // The count of arrows read and also the next free row. It cannot pass DOZEN_MAX_ARROWS, since
    // readArrow refuses a number that is out of range or already seen.
    int arrows = 0;
};

// An arrow line's value: "N,shaft,point,spine,balance".
bool readArrow(const std::string& value, SetReading& reading, std::string& why) {
    std::string parts[1 + DOZEN_CELL_COUNT];
    size_t start = 0;
    for (int k = 0; k <= DOZEN_CELL_COUNT; ++k) {
        const size_t comma = value.find(',', start);
        const bool last = k == DOZEN_CELL_COUNT;
        // Every part but the last must end at a comma and the last must not, so both a missing and
        // an extra comma fail here. "7,,,," passes as arrow 7 with four empty cells.
        if ((comma == std::string::npos) != last) {
            why = "an arrow is its number and four values, parted by commas";
            return false;
        }
        parts[k] = value.substr(start, last ? std::string::npos : comma - start);
        start = comma + 1;
    }
    int number = 0;
    // Two digits at most, checked before std::stoi, so the conversion can neither throw nor
    // overflow.
    bool digits = !parts[0].empty() && parts[0].size() <= 2;
    for (char c : parts[0]) digits = digits && c >= '0' && c <= '9';
    if (digits) number = std::stoi(parts[0]);
    // A leading zero is refused, as the writer makes none: "01" fails where "1" passes. The look
    // at parts[0][0] comes after the digits test, which has already ruled out an empty text.
    if (!digits || number < 1 || number > DOZEN_MAX_ARROWS || parts[0][0] == '0') {
        why = "an arrow's number is 1 to 24";
        return false;
    }
    if (reading.numberSeen[number - 1]) {
        why = "arrow " + parts[0] + " twice";
        return false;
    }
    // All cells are checked before reading is touched, so a refused line leaves no half-filled
    // row.
    for (int c = 0; c < DOZEN_CELL_COUNT; ++c) {
        if (!goodValue(parts[1 + c])) {
            why = "a value is up to 8 digits, points and minus signs";
            return false;
        }
    }
    reading.numberSeen[number - 1] = true;
    // Rows fill in the order of the lines, not by number, which is how the table's order survives
    // in the file.
    DozenRow& row = reading.set.rows[reading.arrows++];
    row.number = number;
    for (int c = 0; c < DOZEN_CELL_COUNT; ++c) row.cells[c] = parts[1 + c];
    return true;
}

// A line inside a set; false with why when it does not belong there.
bool readSetLine(const std::string& key, const std::string& value, SetReading& reading, std::string& why) {
    // Arrow lines repeat within a set, so they are taken before the loop that allows each other
    // key once.
    if (key == ARROW_KEY) return readArrow(value, reading, why);
    for (int which = SET_ARROWS; which < DOZEN_SET_VALUE_COUNT; ++which) {
        if (key != SET_VALUE_NAMES[which]) continue;
        if (reading.seen[which]) {
            why = key + " twice in one set";
            return false;
        }
        reading.seen[which] = true;
        // The test is a word, which goodValue would refuse, and it is held as a constant rather
        // than as text.
        if (which == SET_TEST) {
            if (value == TEST_NAMES[SPINE_ASTM] || value == TEST_NAMES[SPINE_AMO]) {
                reading.set.test = value == TEST_NAMES[SPINE_AMO] ? SPINE_AMO : SPINE_ASTM;
                return true;
            }
            why = "spine_test is ASTM or AMO";
            return false;
        }
        if (!goodValue(value)) {
            why = "a value is up to 8 digits, points and minus signs";
            return false;
        }
        *typedSetValue(reading.set, static_cast<DozenSetValue>(which)) = value;
        return true;
    }
    // Reached by an unknown key, by a second "set" line before the end, and by "end" with text
    // after it.
    why = "not a line of a set";
    return false;
}

// The set is whole when its end comes; false with why when it is not.
bool setComplete(const SetReading& reading, std::string& why) {
    // What counts is that the line was there: "spread_in" with no value is still seen.
    for (int which = SET_ARROWS; which < DOZEN_SET_VALUE_COUNT; ++which) {
        if (!reading.seen[which]) {
            why = std::string("the set has no ") + SET_VALUE_NAMES[which];
            return false;
        }
    }
    // The numbers are known to be distinct and within 1 to 24, so a count of 24 means that every
    // number is present.
    if (reading.arrows != DOZEN_MAX_ARROWS) {
        why = "a set has 24 arrows";
        return false;
    }
    return true;
}

}  // namespace

// The result passes goodName for any input: it is cut to length first, then its characters are
// replaced, then an empty text gets a name.
std::string dozenSetName(const std::string& text) {
    std::string name = text.substr(0, DESCRIPTION_MAX);
    for (char& c : name)
        if (!nameCharacter(c)) c = '?';
    return name.empty() ? "Untitled" : name;
}

// Values pass the same tests here as in the reader, and a refusal at any set clears the whole
// text, so the caller never holds part of a file.
bool dozenFileText(const std::vector<DozenSet>& sets, std::string& text) {
    text = std::string(DOZEN_FILE_HEADER) + "\n";
    for (const DozenSet& set : sets) {
        if (!goodName(set.name)) {
            text.clear();
            return false;
        }
        text += std::string(SET_VALUE_NAMES[SET_NAME]) + " " + set.name + "\n";
        for (int which = SET_ARROWS; which < DOZEN_SET_VALUE_COUNT; ++which) {
            // Any test other than SPINE_AMO is written as ASTM, which keeps the index within
            // TEST_NAMES.
            const std::string value = which == SET_TEST ? TEST_NAMES[set.test == SPINE_AMO ? SPINE_AMO : SPINE_ASTM]
                                                        : *typedSetValue(set, static_cast<DozenSetValue>(which));
            if (!goodValue(value) && which != SET_TEST) {
                text.clear();
                return false;
            }
            text += SET_VALUE_NAMES[which];
            // An empty value leaves the key alone on its line, without a trailing blank; splitLine
            // reads that back as empty.
            if (!value.empty()) text += " " + value;
            text += "\n";
        }
        bool numberSeen[DOZEN_MAX_ARROWS] = {};
        for (const DozenRow& row : set.rows) {
            // The range is tested before numberSeen is indexed. A repeated number is refused
            // because the reader would call the file damaged.
            const bool numbered = row.number >= 1 && row.number <= DOZEN_MAX_ARROWS && !numberSeen[row.number - 1];
            bool good = numbered;
            for (const std::string& cell : row.cells) good = good && goodValue(cell);
            if (!good) {
                text.clear();
                return false;
            }
            numberSeen[row.number - 1] = true;
            text += std::string(ARROW_KEY) + " " + std::to_string(row.number);
            for (const std::string& cell : row.cells) text += "," + cell;
            text += "\n";
        }
        text += std::string(END_KEY) + "\n";
    }
    return true;
}

// Goes line by line through three states: before the header, between sets, inside a set. The first
// wrong line ends the reading.
bool parseDozenFile(const std::string& text, std::vector<DozenSet>& sets, std::string& error) {
    // Sets gather here and reach the caller at the very end, so a failure halfway leaves the
    // caller's sets alone.
    std::vector<DozenSet> read;
    SetReading reading;
    bool inSet = false, headerSeen = false;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without its line end is still a line.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Blank lines are skipped after the count, so the number in an error matches what a text
        // editor shows.
        if (blankLine(line)) continue;
        std::string why;
        if (line.size() > LONGEST_LINE || line.find('\0') != std::string::npos) {
            why = "not a line of this file";
        } else if (!headerSeen) {
            if (line == DOZEN_FILE_HEADER)
                headerSeen = true;
            else
                why = "not a file of sets of arrows";
        } else {
            std::string key, value;
            splitLine(line, key, value);
            if (!inSet) {
                if (key == SET_VALUE_NAMES[SET_NAME] && goodName(value)) {
                    // A fresh reading for each set; the marks of the set before would otherwise
                    // make every line look repeated.
                    reading = SetReading{};
                    reading.set.name = value;
                    inSet = true;
                } else {
                    why = key == SET_VALUE_NAMES[SET_NAME] ? "a set's name is 1 to 48 letters"
                                                           : "a set starts with its name";
                }
            } else if (key == END_KEY && value.empty()) {
                // An incomplete set fills why, which the test below the branches turns into the
                // error.
                if (setComplete(reading, why)) {
                    read.push_back(reading.set);
                    inSet = false;
                }
            } else {
                // The result can be ignored because each refusal fills why, and that is what is
                // tested below.
                readSetLine(key, value, reading, why);
            }
        }
        if (!why.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
    }
    if (!headerSeen || inSet) {
        error = "line " + std::to_string(lineNumber + 1) + ": " + (headerSeen ? "the last set has no end" : "empty");
        return false;
    }
    sets = std::move(read);
    return true;
}

DozenFile loadDozenFile(std::vector<DozenSet>& sets) {
    sets.clear();
    DozenFile file;
    std::string text;
    // A failed read has two meanings: with nothing at the path the file is merely missing and may
    // be made, otherwise it is marked so that later saves refuse to replace it.
    if (!dosReadFile(DOZEN_FILE_NAME, true, text)) {
        file.state = pathExists(dosResolveName(DOZEN_FILE_NAME)) ? DOZENS_UNREADABLE : DOZENS_MISSING;
        return file;
    }
    // Kept before parsing, so the text of a damaged file is there as well.
    file.text = text;
    std::vector<DozenSet> read;
    if (!parseDozenFile(text, read, file.problem)) {
        file.state = DOZENS_DAMAGED;
        return file;
    }
    file.state = DOZENS_READ;
    sets = std::move(read);
    return file;
}

std::string dozenLoadMessage(const DozenFile& file) {
    const std::string name = DOZEN_FILE_NAME;
    if (file.state == DOZENS_DAMAGED)
        return "\n*** " + name + " " + file.problem + "\n*** Sets shown empty; the first change keeps the file as " +
               name + ".bad";
    if (file.state == DOZENS_UNREADABLE) return "\n*** Cannot read " + name + ": the sets are shown empty and not kept";
    return "";
}

namespace {

// The change made on sets; the changed set's place.
int applyChange(const DozenChange& change, std::vector<DozenSet>& sets) {
    const int count = static_cast<int>(sets.size());
    // An added set is not looked up, or it would be taken for an existing set of the same name.
    const int at = change.kind == DOZEN_ADD_SET ? -1 : findDozenSet(sets, change.index, change.before.name);
    switch (change.kind) {
        case DOZEN_ADD_SET:
            break;
        case DOZEN_REMOVE_SET: {
            // Gone already: the place stays where it was.
            const int place = at >= 0 ? at : change.index;
            // After the erase the same place holds the next set. Removing place 2 of 3 leaves two
            // sets, and the clamp gives 1, the new last.
            if (at >= 0) sets.erase(sets.begin() + at);
            // The empty case must come first, since std::clamp needs a low bound no greater than
            // its high one.
            return sets.empty() ? -1 : std::clamp(place, 0, static_cast<int>(sets.size()) - 1);
        }
        case DOZEN_CHANGE_SET:
            if (at >= 0 && at < count) {
                mergeDozenSetChange(change.before, change.after, sets[at]);
                return at;
            }
            break;
    }
    // A set not kept yet, or one removed meanwhile: kept as a new set, so
    // what was typed is not lost.
    sets.push_back(change.after);
    return static_cast<int>(sets.size()) - 1;
}

// The place of the row of that number; -1 for none.
int rowOfNumber(const DozenSet& set, int number) {
    for (int p = 0; p < DOZEN_MAX_ARROWS; ++p)
        if (set.rows[p].number == number) return p;
    return -1;
}

}  // namespace

// The place is tried first because names may repeat: with two sets called "Untitled" the name
// alone would find the wrong one. The name guards against a place that has shifted since the
// change was made.
int findDozenSet(const std::vector<DozenSet>& sets, int index, const std::string& name) {
    const int count = static_cast<int>(sets.size());
    if (index >= 0 && index < count && sets[index].name == name) return index;
    for (int i = 0; i < count; ++i)
        if (sets[i].name == name) return i;
    return -1;
}

// A three-way merge: target may hold edits made elsewhere since before was shown, and whatever the
// user did not touch must keep them.
void mergeDozenSetChange(const DozenSet& before, const DozenSet& after, DozenSet& target) {
    if (before.name != after.name) target.name = after.name;
    if (before.test != after.test) target.test = after.test;
    for (int which = SET_ARROWS; which < DOZEN_SET_VALUE_COUNT; ++which) {
        if (which == SET_TEST) continue;
        const DozenSetValue value = static_cast<DozenSetValue>(which);
        if (*typedSetValue(before, value) != *typedSetValue(after, value))
            *typedSetValue(target, value) = *typedSetValue(after, value);
    }
    // The rows' order, when the change moved rows: target's rows, each with
    // its own cells, in after's order of numbers.
    bool moved = false;
    for (int p = 0; p < DOZEN_MAX_ARROWS; ++p) moved = moved || before.rows[p].number != after.rows[p].number;
    if (moved) {
        DozenRow ordered[DOZEN_MAX_ARROWS];
        // The new order is used only if target has every number of after; otherwise its rows stay
        // in the order they had.
        bool whole = true;
        for (int p = 0; p < DOZEN_MAX_ARROWS && whole; ++p) {
            const int from = rowOfNumber(target, after.rows[p].number);
            whole = from >= 0;
            if (whole) ordered[p] = target.rows[from];
        }
        if (whole) std::copy(std::begin(ordered), std::end(ordered), std::begin(target.rows));
    }
    for (const DozenRow& changed : after.rows) {
        // Looked up by number after the reordering, so the cells land in the right row wherever it
        // now stands.
        const int was = rowOfNumber(before, changed.number), into = rowOfNumber(target, changed.number);
        if (was < 0 || into < 0) continue;
        // If shaft went from 400.2 to 401 here while the file's point was changed elsewhere, shaft
        // is set to 401 and that point stays.
        for (int c = 0; c < DOZEN_CELL_COUNT; ++c)
            if (before.rows[was].cells[c] != changed.cells[c]) target.rows[into].cells[c] = changed.cells[c];
    }
}

std::string changeDozenFile(const DozenChange& change, std::vector<DozenSet>& sets, int& index, DozenFile& file) {
    const std::string name = DOZEN_FILE_NAME;
    // The way out for each failure: the change is made on the caller's sets instead of the file's,
    // so the user goes on seeing it.
    auto notKept = [&](const std::string& said) {
        index = applyChange(change, sets);
        return said;
    };
    if (file.state == DOZENS_UNREADABLE) return notKept("\n*** Cannot read " + name + ": the change is not kept");
    std::vector<DozenSet> now;
    std::string text, problem;
    int place = -1;
    bool damaged = false, unkeepable = false;
    std::string copy;
    const DosSettingsWrite result = dosChangeSettingsFile(
        DOZEN_FILE_NAME, true,
        [&](const std::string* old, std::string& contents, bool& keepOld) {
            // Built from the text handed in, not from the caller's sets, which may be out of date.
            now.clear();
            // A damaged file gives no sets, and is kept whole beside first.
            damaged = old != nullptr && !parseDozenFile(*old, now, problem);
            if (damaged) now.clear();
            place = applyChange(change, now);
            // Returning false gives up the write; unkeepable lets the code after the call tell
            // this from a failure on the disk.
            if (!dozenFileText(now, contents)) {
                unkeepable = true;
                return false;
            }
            text = contents;
            keepOld = damaged;
            return true;
        },
        copy);
    if (unkeepable) return notKept("\n*** " + name + " cannot keep these sets: not written");
    const std::string said = dosSettingsWriteMessage(result, DOZEN_FILE_NAME, damaged, copy);
    if (result != DOS_SETTINGS_WRITTEN) {
        if (result == DOS_SETTINGS_UNREADABLE) file.state = DOZENS_UNREADABLE;
        return notKept(said);
    }
    // From here the caller has the file's sets, others' changes included, and place was worked out
    // on that same list.
    sets = std::move(now);
    index = place;
    file.state = DOZENS_READ;
    file.problem.clear();
    file.text = text;
    return said;
}

// Unlike changeDozenFile this merges nothing: the given sets become the whole file.
std::string saveDozenFile(const std::vector<DozenSet>& sets, DozenFile& file) {
    const std::string name = DOZEN_FILE_NAME;
    if (file.state == DOZENS_UNREADABLE) return "\n*** Cannot read " + name + ": the change is not kept";
    std::string text;
    if (!dozenFileText(sets, text)) return "\n*** " + name + " cannot keep these sets: not written";
    // The settings files' one writer: a damaged file kept whole beside first.
    std::string copy;
    // Taken before the write, because the state turns to DOZENS_READ on success while the message
    // still needs to know.
    bool damaged = file.state == DOZENS_DAMAGED;
    const DosSettingsWrite result = dosWriteSettingsFile(DOZEN_FILE_NAME, text, true, damaged, copy);
    if (result == DOS_SETTINGS_UNREADABLE) file.state = DOZENS_UNREADABLE;
    // After any other result the problem and text stay, and a damaged file stays marked so, which
    // makes the next save ask for the copy again.
    if (result == DOS_SETTINGS_WRITTEN) {
        file.state = DOZENS_READ;
        file.problem.clear();
        file.text = text;
    }
    return dosSettingsWriteMessage(result, DOZEN_FILE_NAME, damaged, copy);
}
