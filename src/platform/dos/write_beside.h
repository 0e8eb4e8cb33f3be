// The one way a file is replaced whole: the new text goes to a new file in
// the same folder, which is renamed over the old one, so a failed write (or
// a program stopped half way) leaves the old file as it was.
#pragma once

#include <sys/stat.h>

#include <string>

enum BesideWrite {
    BESIDE_WRITTEN,  // the new text is in place
    BESIDE_NO_ROOM,  // the folder takes no new file; nothing changed
    BESIDE_FAILED,   // the write failed; the old file is kept
};

// Writes bytes beside target and renames the new file over it. The new file
// gets mode and, where the program may give files away, owner's owner and
// group (owner null: the program's own). The test switch applies.
BesideWrite writeBeside(const std::string& target, const std::string& bytes, mode_t mode, const struct stat* owner);

// True for an errno that says the program may not write there.
bool cannotWrite(int error);
