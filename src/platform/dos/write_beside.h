// The one way a file is replaced whole: the new text goes to a new file in
// the same folder, which is renamed over the old one, so a failed write (or
// a program stopped half way) leaves the old file as it was. The new file
// has no name until it is whole where the file system offers that (Linux's
// O_TMPFILE); elsewhere it is named .fletchwise-XXXXXX and locked while it is
// written, so the next change can tell a stopped program's file from one
// being written. After the rename the folder is synced, so the change
// outlasts a power cut once it is reported done.
#pragma once

#include <sys/stat.h>

#include <functional>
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
// The same with the new file's bytes written by fill, from its start (with
// writeAt and its test switch); false when that failed. So a new text can be
// copied from the old file a block at a time rather than held whole.
BesideWrite writeBeside(const std::string& target, const std::function<bool(int fd)>& fill, mode_t mode,
                        const struct stat* owner);

// True for an errno that says the program may not write there.
bool cannotWrite(int error);

// Syncs a folder's entries to the disk; false when that failed.
bool syncFolder(const std::string& folder);

// Removes the files of the program's pattern in folder that no change holds
// locked: those a stopped program left. The count removed.
int removeStaleTemporaries(const std::string& folder);
