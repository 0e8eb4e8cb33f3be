// Changes of a file that run under an exclusive advisory lock (flock) on it,
// so programs changing one file take turns and none loses another's change.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What a change of a file under its lock came to.
enum DosChange {
    DOS_CHANGED = 0,  // done; for a rewrite also: nothing to change
    DOS_NOT_OPENED,   // missing, a folder, or not readable
    DOS_READ_ONLY,    // it cannot be written (nor, for an append, created)
    DOS_BUSY,         // another program held its lock for DOS_LOCK_WAIT_MS
    DOS_NOT_WRITTEN,  // the write failed; the old contents are kept
};
inline constexpr int DOS_LOCK_WAIT_MS = 2000;

// The two changes below run under an exclusive advisory lock (flock) on the
// file, so programs changing one file take turns and none loses another's
// change; a program that waits too long gets DOS_BUSY and changes nothing.
// A symbolic link is followed: its target changes, the link stays a link.

// Appends to the file (created when missing) in one piece: when not all of it
// can be written, the file is cut back to its old length. With ownLine, a
// file whose last line has no line end (a hand edit) gets one first, so the
// contents start on a line of their own.
DosChange dosAppendFile(const char* name, const std::string& contents, bool textMode, bool ownLine = false);

// Reads the whole file, lets edit change the text (false: leave the file as
// it is) and writes it back: to a new file beside the target, with its mode
// (and, where allowed, its owner), renamed over it; in a folder that cannot
// be written, over the old text in place, which is put back when that fails.
DosChange dosRewriteFile(const char* name, bool textMode, const std::function<bool(std::string&)>& edit);

// What writing a settings file (dosWriteSettingsFile) came to.
enum DosSettingsWrite {
    DOS_SETTINGS_WRITTEN,      // the new text is in place (and the damaged one kept, when asked)
    DOS_SETTINGS_NOT_CREATED,  // missing, and no file could be made in its folder
    DOS_SETTINGS_UNREADABLE,   // there but not readable, or no regular file: never written over
    DOS_SETTINGS_READ_ONLY,    // there but may not be written
    DOS_SETTINGS_BUSY,         // another program held its lock for DOS_LOCK_WAIT_MS
    DOS_SETTINGS_NOT_WRITTEN,  // the write failed; the old text is kept
    DOS_SETTINGS_NOT_KEPT,     // the old text's copy could not be made; the file is left as it is
};
// What the console says after such a write of the file called name ("" for
// one written as asked): damaged when its old text was to be kept, keptAs
// as the write gave it. Each line starts with a line feed.
std::string dosSettingsWriteMessage(DosSettingsWrite result, const std::string& name, bool damaged,
                                    const std::string& keptAs);
// The copies of a damaged file: NAME.bad, else NAME.bad2 up to NAME.bad9.
inline constexpr int DOS_BAD_COPIES = 9;

// The one way a small file the user may also edit by hand (a settings
// file) is written, as the library is changed: a file that is there but may
// not be read or written is refused and left as it is; a symbolic link is
// written through to the file it names and stays a link; the new text goes
// to a new file renamed over the old one, keeping its mode (and owner where
// allowed), or over the old text in place where the folder takes no new
// file; a missing file is made. With keepOld, the old file's bytes are first
// kept whole beside it, read under its lock: under the first copy name
// (NAME.bad, NAME.bad2, ...) that is free or already holds those very bytes;
// keptAs is that name (or the name tried, for DOS_SETTINGS_NOT_KEPT), empty
// when nothing was kept.
DosSettingsWrite dosWriteSettingsFile(const char* name, const std::string& contents, bool textMode, bool keepOld,
                                      std::string& keptAs);
// The same with the new text made from the old one under the file's lock,
// so a change made meanwhile by another program is never written over: make
// gets the old text (line ends as textMode reads them; null when the file is
// missing) and sets contents and keepOld; when it gives false the file is
// left as it is and DOS_SETTINGS_WRITTEN is returned (make knows why). A
// missing file is made without a lock (there is nothing yet to hold).
DosSettingsWrite dosChangeSettingsFile(
    const char* name, bool textMode,
    const std::function<bool(const std::string* old, std::string& contents, bool& keepOld)>& make, std::string& keptAs);

// Removes the hidden copies that changes stopped half way (a kill between
// the copy's naming and its rename) left in the folder of the named file;
// copies a running change holds are kept. Without the file's lock: each
// copy's own lock tells.
void dosRemoveStaleCopies(const char* name);

// The same rewrite without lines first + 1 .. first + count (LFs counted on
// the bytes as they are; a last line without its LF counts): what follows
// the first first lines up to the LF of line first + count, or to the end of
// the file, goes. choose gives first under the lock (false: leave the file
// as it is); with fewer than first lines followed by anything the file is
// left as it is too. The new file is copied from the old a block at a time,
// so the file is never held whole in memory (but where it must be
// rewritten in place).
DosChange dosRemoveLines(const char* name, int64_t count, const std::function<bool(int64_t& first)>& choose);
