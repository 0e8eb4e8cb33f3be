// Changes of a file under its lock: appends and rewrites.
#include "platform/dos/dos_change.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/base/files.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_io.h"
#include "platform/dos/write_beside.h"
#include "platform/host/host.h"
#include "platform/print/printer.h"

namespace {

// The file the name names now, opened with flags and locked. One that another
// program renamed a new file over while this one waited is let go and the
// new one opened. -1 with errno set when it cannot be opened, or with busy
// when the lock was not had in time.
int openLocked(const std::string& path, int flags, bool& busy) {
    busy = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DOS_LOCK_WAIT_MS);
    for (;;) {
        // Without waiting, so a FIFO of that name cannot hold the program up;
        // the callers refuse what is no regular file, and for one the flag
        // changes nothing.
        int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
        if (fd < 0) return -1;
        bool locked = false;
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                locked = true;
                break;
            }
            // A file system without locks is changed unlocked rather than not at all.
            if (errno != EWOULDBLOCK && errno != EINTR) {
                locked = true;
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) break;
            keepDisplayAnswering();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        struct stat opened, named;
        if (locked && ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            return fd;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline) {
            busy = true;
            return -1;
        }
    }
}

bool readDescriptor(int fd, std::string& contents, size_t expected = 0) {
    contents.clear();
    contents.reserve(expected);
    char buffer[65536];
    for (off_t at = 0;;) {
        keepDisplayAnswering();
        ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        contents.append(buffer, static_cast<size_t>(n));
        at += n;
    }
}

// The new text over the old in the locked file itself, from the first byte
// that differs.
DosChange writeInPlace(int fd, const std::string& old, const std::string& bytes) {
    size_t same = 0;
    while (same < old.size() && same < bytes.size() && old[same] == bytes[same]) ++same;
    off_t at = static_cast<off_t>(same);
    if (writeAt(fd, bytes.data() + same, bytes.size() - same, at, true) &&
        ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0) {
        return DOS_CHANGED;
    }
    // The old text goes back over its own places, which needs no new room.
    writeAt(fd, old.data() + same, old.size() - same, at, false);
    if (::ftruncate(fd, static_cast<off_t>(old.size())) != 0 || ::fsync(fd) != 0) {
        // Nothing more can be done than what was written back.
    }
    return DOS_NOT_WRITTEN;
}

}  // namespace

DosChange dosAppendFile(const char* name, const std::string& contents, bool textMode, bool ownLine) {
    if (name == nullptr || name[0] == '\0' || printerPortOfName(name) >= 0) return DOS_NOT_OPENED;
    // The folder held from the look at the file to the keeping of the change.
    HostFileChange change;
    std::string path = dosResolveName(name);
    if (dosFault() == DOS_FAULT_CREATE && !pathExists(path)) return DOS_READ_ONLY;
    // Read access too, for the look at the last byte; a file that may be
    // written but not read is appended to without it.
    bool existed = pathExists(path);
    bool busy = false;
    int fd = openLocked(path, O_RDWR | O_APPEND | O_CREAT, busy);
    bool readable = fd >= 0;
    if (fd < 0 && !busy && errno == EACCES) fd = openLocked(path, O_WRONLY | O_APPEND | O_CREAT, busy);
    if (busy) return DOS_BUSY;
    if (fd < 0) return cannotWrite(errno) ? DOS_READ_ONLY : DOS_NOT_OPENED;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return DOS_NOT_OPENED;
    }
    // Under the library's lock no other change of it runs: what a stopped
    // one left beside it can go.
    removeStaleTemporaries(folderOfPath(path));
    off_t oldLength = info.st_size;
    std::string bytes = textMode ? toTextLineEnds(contents.data(), contents.size()) : contents;
    bool ok = true;
    if (ownLine && readable && oldLength > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, oldLength - 1) != 1) ok = false;
        // After a lone CR the LF alone completes the CR LF. Joined rather
        // than inserted: gcc 12 at -O3 takes an insert at 0 for an overlap.
        std::string lead;
        if (last == '\r')
            lead = "\n";
        else if (last != '\n')
            lead = textMode ? "\r\n" : "\n";
        if (!lead.empty()) bytes = lead + bytes;
    }
    // Under the lock the end stays where it was.
    if (ok) ok = writeAt(fd, bytes.data(), bytes.size(), oldLength, true);
    // A half-written record would shift every record appended after it.
    if (!ok && ::ftruncate(fd, oldLength) != 0) ok = false;
    // A record reported saved is on the disk, and so is a new file's name.
    if (ok && ::fsync(fd) != 0) ok = false;
    // A file this append made and could not fill goes again, still under the
    // lock: a failed first Save leaves no empty library behind.
    if (!ok && !existed && oldLength == 0) ::unlink(path.c_str());
    if (::close(fd) != 0) ok = false;
    if (ok && !existed && !syncFolder(folderOfPath(path))) ok = false;
    hostFilesChanged();
    return ok ? DOS_CHANGED : DOS_NOT_WRITTEN;
}

DosChange dosRewriteFile(const char* name, bool textMode, const std::function<bool(std::string&)>& edit) {
    if (name == nullptr || name[0] == '\0' || printerPortOfName(name) >= 0) return DOS_NOT_OPENED;
    HostFileChange change;
    char* real = ::realpath(dosResolveName(name).c_str(), nullptr);
    if (real == nullptr) return DOS_NOT_OPENED;
    std::string target = real;
    std::free(real);
    bool busy = false;
    int fd = openLocked(target, O_RDWR, busy);
    if (busy) return DOS_BUSY;
    if (fd < 0) {
        if (!cannotWrite(errno)) return DOS_NOT_OPENED;
        int reader = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (reader < 0) return DOS_NOT_OPENED;
        ::close(reader);
        return DOS_READ_ONLY;
    }
    struct stat info;
    std::string old;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !readDescriptor(fd, old, static_cast<size_t>(info.st_size))) {
        ::close(fd);
        return DOS_NOT_OPENED;
    }
    removeStaleTemporaries(folderOfPath(target));
    std::string contents = textMode ? fromTextLineEnds(old) : old;
    DosChange result = DOS_CHANGED;
    bool written = edit(contents);
    if (written) {
        // In binary mode the edited text is the bytes, not copied again.
        std::string converted = textMode ? toTextLineEnds(contents.data(), contents.size()) : std::string();
        const std::string& bytes = textMode ? converted : contents;
        switch (writeBeside(target, bytes, info.st_mode, &info)) {
            case BESIDE_WRITTEN:
                break;
            case BESIDE_NO_ROOM:
                result = writeInPlace(fd, old, bytes);
                break;
            case BESIDE_FAILED:
                result = DOS_NOT_WRITTEN;
                break;
        }
    }
    ::close(fd);  // and the lock with it
    if (written) hostFilesChanged();
    return result;
}

void dosRemoveStaleCopies(const char* name) {
    if (name == nullptr || name[0] == '\0' || printerPortOfName(name) >= 0) return;
    hostRefreshFiles();
    if (removeStaleTemporaries(folderOfPath(dosResolveName(name))) > 0) hostFilesChanged();
}

namespace {

// The name of copy n (from 1) of a file: NAME.bad, NAME.bad2, ...
std::string copyName(const std::string& path, int n) {
    return path + ".bad" + (n > 1 ? std::to_string(n) : std::string());
}

// Keeps bytes beside path under the first copy name that is free or holds
// them already; false with the name tried in keptAs when none can be made.
bool keepCopy(const std::string& path, const std::string& bytes, std::string& keptAs) {
    for (int n = 1; n <= DOS_BAD_COPIES; ++n) {
        keptAs = copyName(path, n);
        if (pathExists(keptAs)) {
            std::string there;
            if (dosReadFile(keptAs.c_str(), false, there) && there == bytes) return true;
            continue;
        }
        return dosReplaceFile(keptAs.c_str(), bytes, false);
    }
    keptAs = copyName(path, 1);
    return false;
}

// The path a symbolic link names, as the link sees it (relative to its
// folder); empty when it is no link or cannot be read.
std::string linkTarget(const std::string& path) {
    char buffer[4096];
    ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return "";
    std::string target(buffer, static_cast<size_t>(length));
    if (target[0] == '/' || path.find('/') == std::string::npos) return target;
    return folderOfPath(path) + "/" + target;
}

}  // namespace

DosSettingsWrite dosWriteSettingsFile(const char* name, const std::string& contents, bool textMode, bool keepOld,
                                      std::string& keptAs) {
    keptAs.clear();
    if (name == nullptr || name[0] == '\0' || printerPortOfName(name) >= 0) return DOS_SETTINGS_UNREADABLE;
    HostFileChange change;
    std::string path = dosResolveName(name);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return DOS_SETTINGS_UNREADABLE;
        // Missing: made, where a link to nothing is, as the file it names.
        std::string target = path;
        for (int links = 0; links < 40; ++links) {
            std::string next = linkTarget(target);
            if (next.empty()) break;
            target = next;
        }
        return dosReplaceFile(target.c_str(), contents, textMode) ? DOS_SETTINGS_WRITTEN : DOS_SETTINGS_NOT_CREATED;
    }
    // There: changed under its lock, through a link, whole or not at all.
    const std::string bytes = textMode ? toTextLineEnds(contents.data(), contents.size()) : contents;
    bool copyFailed = false;
    DosChange result = dosRewriteFile(path.c_str(), false, [&](std::string& old) {
        if (keepOld && !keepCopy(path, old, keptAs)) {
            copyFailed = true;
            return false;
        }
        old = bytes;
        return true;
    });
    if (copyFailed) return DOS_SETTINGS_NOT_KEPT;
    switch (result) {
        case DOS_CHANGED:
            return DOS_SETTINGS_WRITTEN;
        case DOS_NOT_OPENED:
            return DOS_SETTINGS_UNREADABLE;
        case DOS_READ_ONLY:
            return DOS_SETTINGS_READ_ONLY;
        case DOS_BUSY:
            return DOS_SETTINGS_BUSY;
        case DOS_NOT_WRITTEN:
            break;
    }
    return DOS_SETTINGS_NOT_WRITTEN;
}
