// Operating-system services as the program expects them from DOS: files
// with text-mode line ends, name matching, directory search, the version
// number, and the command interpreter.
//
// Names are matched as on the original platform: an exact name first, else
// a case-insensitive match in the current directory; new files get the name
// as given. LPT1..LPT4 (any case) open the printer ports (see printer.h), for
// writing only.
// Text mode writes each LF as CR LF and reads CR LF as LF (a lone LF stays).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

struct DosFile;

// Modes "r", "r+", "w", "a", each with an optional "b" for binary. Null when
// the file cannot be opened.
DosFile* dosOpen(const char* name, const char* mode);
// One character, or -1 at the end of the file or on error.
int dosGetc(DosFile* file);
// As fread: up to size characters (text mode reading CR LF as LF, as
// dosGetc does), fewer only at the end of the file or on error; 0 there.
size_t dosRead(DosFile* file, char* buffer, size_t size);
// As fgets: at most size - 1 characters, up to and including a line end.
// Null at the end of the file.
char* dosGets(char* buffer, int size, DosFile* file);
// False when not everything could be written.
bool dosWrite(DosFile* file, const void* data, size_t length);
bool dosPuts(DosFile* file, const char* text);
void dosRewind(DosFile* file);
// The title of the job a printer file makes where the port takes whole jobs
// (the system print queue); nothing for other files.
void dosSetPrintTitle(DosFile* file, const char* title);
// False when buffered data could not be written.
bool dosClose(DosFile* file);
// Closes its file when it goes, so a file held open across key waits is
// closed when the program ends on the way (endProgram unwinds the stack).
struct DosFileCloser {
    void operator()(DosFile* file) const { dosClose(file); }
};
using DosFileHandle = std::unique_ptr<DosFile, DosFileCloser>;

// The whole file; false when it cannot be opened or read.
bool dosReadFile(const char* name, bool textMode, std::string& contents);
// Writes a new file beside the old one and renames it over it, so a failed
// write leaves the old file whole. False on failure.
bool dosReplaceFile(const char* name, const std::string& contents, bool textMode);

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

// The name a file of this name has on disk (exact, else case-insensitive
// match), or the name as given when none exists.
std::string dosResolveName(const char* name);

// Find-first / find-next over a wildcard ("*.FLI") in the current directory:
// regular files only, case-insensitive, ascending names, each whole whatever
// its length (names here are not 8.3). False, name empty, when no more.
bool dosFindFirst(const char* pattern, std::string& name);
bool dosFindNext(std::string& name);

// From FLETCHWISE_DOS_VERSION (default 6.22).
int dosMajorVersion();
int dosMinorVersion();

// Runs one command line through the command interpreter. Only the
// screen-printing utility's lines are run; nothing reaches a shell.
// Returns 0 when run, else a non-zero code.
int dosRunCommand(const char* line);

// Test switch: makes file and printer writes fail.
enum DosFault {
    DOS_FAULT_NONE = 0,
    DOS_FAULT_WRITE_HALF = 1,    // writes stop half way and fail
    DOS_FAULT_CREATE = 2,        // files cannot be created or replaced
    DOS_FAULT_PRINTER_GONE = 3,  // printer writes fail
};
// Also set from FLETCHWISE_TEST_FAULT ("write-half", "create", "printer-gone").
void setDosFault(DosFault fault);
