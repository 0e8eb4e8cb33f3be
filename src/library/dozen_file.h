// DOZENS.DTA: the sets of arrows, kept beside the arrow library in the
// current directory. A text file of lines:
//
//   FLETCHWISE PLUS sets of arrows 1
//   set NAME                       (then, in any order, each once:)
//   arrows 12
//   spine_test ASTM                (or AMO)
//   tolerance_gr                   (a value, or nothing: worked out)
//   spread_in 2
//   distance_yd 40
//   arrow 1,400.2,100.4,0.500,9.5  (24 of them, numbers 1..24 once each, in
//   ...                             the table's order; cells as typed:
//   end                             shaft, point, spine, balance)
//
// Every value is the text the user typed, up to 8 digits, points and
// minus signs, or nothing; blank lines are passed over. Every change reads
// the file as it is now, makes just that change on it and writes it anew
// under its lock, beside the old one and renamed over it, so programs (or
// tabs) sharing the folder keep each other's changes. A file that does not
// read whole gives no sets, and is kept whole beside before the first write
// replaces it.
#pragma once

#include <string>
#include <vector>

#include "state/dozen_set.h"

inline constexpr char DOZEN_FILE_NAME[] = "DOZENS.DTA";
inline constexpr char DOZEN_FILE_HEADER[] = "FLETCHWISE PLUS sets of arrows 1";
// A damaged file is kept beside as DOZENS.DTA.bad, else .bad2 up to .bad9
// (dosWriteSettingsFile).

// A name a set may have, made from any text (a description, which a file
// edited by hand may fill with any byte): characters the description field
// cannot type become '?', at most DESCRIPTION_MAX of them; "Untitled" for
// none.
std::string dozenSetName(const std::string& text);

// The file's text for the sets, LF line ends; false, text empty, when a
// set holds what the file cannot keep (a name or a value the entry fields
// cannot type), so nothing unreadable is written.
bool dozenFileText(const std::vector<DozenSet>& sets, std::string& text);
// The sets of a file's text; false, sets untouched, when it is damaged,
// with "line N: what is wrong" in error.
bool parseDozenFile(const std::string& text, std::vector<DozenSet>& sets, std::string& error);

enum DozenFileState {
    DOZENS_MISSING,     // no file yet: the first change makes it
    DOZENS_READ,        // read whole
    DOZENS_DAMAGED,     // there but not a sets file: kept beside at the first change
    DOZENS_UNREADABLE,  // there but cannot be read (its mode, a folder): never written over
};
struct DozenFile {
    DozenFileState state = DOZENS_MISSING;
    std::string problem;  // for a damaged file: "line N: ..."
    std::string text;     // as last read or written (LF line ends); empty for none
};

// Reads DOZENS.DTA; sets are empty unless it reads whole.
DozenFile loadDozenFile(std::vector<DozenSet>& sets);
// What the console says after a load ("" for a file read or missing):
// each line starts with a line end.
std::string dozenLoadMessage(const DozenFile& file);
// Writes the sets as DOZENS.DTA. A damaged file is first kept whole as the
// first free copy name; when no copy can be made, or the file could not be
// read, nothing is written. What the console says ("" for a file written);
// file.state is DOZENS_READ once the sets are on disk.
std::string saveDozenFile(const std::vector<DozenSet>& sets, DozenFile& file);

// A change of the sets, made on the file as it is now.
enum DozenChangeKind {
    DOZEN_CHANGE_SET,  // before became after
    DOZEN_ADD_SET,     // after added at the end
    DOZEN_REMOVE_SET,  // before removed
};
struct DozenChange {
    DozenChangeKind kind = DOZEN_CHANGE_SET;
    int index = -1;   // the set's place in the sets the change was made on; -1: a set not kept yet
    DozenSet before;  // that set as it was shown
    DozenSet after;   // and as the change left it
};

// The set a place and a name meant, among sets as they are now: that place
// when the set there has that name, else the first of that name; -1 for none.
int findDozenSet(const std::vector<DozenSet>& sets, int index, const std::string& name);
// Makes on target just what changed from before to after: each set value,
// each arrow's cell (by the arrow's number) and the rows' order, where
// before and after differ; the rest of target stays as it is.
void mergeDozenSetChange(const DozenSet& before, const DozenSet& after, DozenSet& target);
// Makes the change on DOZENS.DTA as it is now, under the folder's hold and
// the file's lock (a damaged file kept beside first, as saveDozenFile does).
// Kept: sets are the file's sets, index the changed set's place (for a
// removal, the set after it, else the last; -1 for none). Not kept: the
// change is made on sets all the same, so it stays shown. What the console
// says ("" for a change kept).
std::string changeDozenFile(const DozenChange& change, std::vector<DozenSet>& sets, int& index, DozenFile& file);
