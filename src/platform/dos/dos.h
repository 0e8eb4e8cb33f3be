// Operating-system services as the program expects them from DOS: files
// with text-mode line ends, name matching, directory search, the version
// number. Changes under a lock are dos_change.h, the command interpreter
// command.h, the test switch dos_io.h.
//
// Names are matched as on the original platform: an exact name first, else
// a case-insensitive match in the current directory; new files get the name
// as given. LPT1..LPT4 (any case) open the printer ports (see printer.h), for
// writing only.
// Text mode writes each LF as CR LF and reads CR LF as LF (a lone LF stays).
#pragma once

#include <cstddef>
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
// True once a read or a write of the file has failed (an I/O error, not the
// end of the file).
bool dosFailed(DosFile* file);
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
