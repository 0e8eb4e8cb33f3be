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
#include <vector>

#include "platform/base/files.h"
#include "platform/base/line_ends.h"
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
    // A record the host could not keep is not saved either.
    if (!change.end()) ok = false;
    return ok ? DOS_CHANGED : DOS_NOT_WRITTEN;
}

namespace {

// The regular file a rewrite changes, followed to its target, opened for
// reading and writing and locked; fd -1 unless DOS_CHANGED.
DosChange openForRewrite(const char* name, std::string& target, int& fd, struct stat& info) {
    fd = -1;
    if (name == nullptr || name[0] == '\0' || printerPortOfName(name) >= 0) return DOS_NOT_OPENED;
    char* real = ::realpath(dosResolveName(name).c_str(), nullptr);
    if (real == nullptr) return DOS_NOT_OPENED;
    target = real;
    std::free(real);
    bool busy = false;
    fd = openLocked(target, O_RDWR, busy);
    if (busy) return DOS_BUSY;
    if (fd < 0) {
        if (!cannotWrite(errno)) return DOS_NOT_OPENED;
        int reader = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (reader < 0) return DOS_NOT_OPENED;
        ::close(reader);
        return DOS_READ_ONLY;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        fd = -1;
        return DOS_NOT_OPENED;
    }
    return DOS_CHANGED;
}

constexpr size_t COPY_BLOCK = 1 << 16;

// Reads at offset at, through interruptions: bytes read, 0 at the end, -1 on
// an error.
ssize_t readAt(int fd, char* buffer, size_t size, off_t at) {
    for (;;) {
        ssize_t n = ::pread(fd, buffer, size, at);
        if (n >= 0 || errno != EINTR) return n;
    }
}

// The offsets of a cut of the file: cutStart just after first LFs (-1 when
// it has fewer), cutEnd just after count (>= 1) more, or the end of the
// file. Read no further than that; false when it cannot be read.
bool findLines(int fd, int64_t first, int64_t count, off_t& cutStart, off_t& cutEnd) {
    std::vector<char> block(COPY_BLOCK);
    cutStart = first == 0 ? 0 : -1;
    cutEnd = -1;
    int64_t wanted = first == 0 ? count : first;  // LFs still to pass
    for (off_t at = 0;;) {
        keepDisplayAnswering();
        ssize_t n = readAt(fd, block.data(), block.size(), at);
        if (n < 0) return false;
        if (n == 0) {
            if (cutStart >= 0) cutEnd = at;
            return true;
        }
        size_t from = 0;
        while (from < static_cast<size_t>(n)) {
            from += skipLineEnds(block.data() + from, static_cast<size_t>(n) - from, wanted);
            if (wanted > 0) break;
            if (cutStart >= 0) {
                cutEnd = at + static_cast<off_t>(from);
                return true;
            }
            cutStart = at + static_cast<off_t>(from);
            wanted = count;
        }
        at += n;
    }
}

// Bytes from offset from of fd, up to to or, with to -1, to the end of the
// file, written at at of out, a block at a time; false when a read or a
// write failed or the file ended before to.
bool copyRange(int fd, off_t from, off_t to, int out, off_t at) {
    std::vector<char> block(COPY_BLOCK);
    while (to < 0 || from < to) {
        keepDisplayAnswering();
        size_t size =
            to >= 0 && static_cast<size_t>(to - from) < block.size() ? static_cast<size_t>(to - from) : block.size();
        ssize_t n = readAt(fd, block.data(), size, from);
        if (n < 0 || (n == 0 && to >= 0)) return false;
        if (n == 0) break;
        if (!writeAt(out, block.data(), static_cast<size_t>(n), at, true)) return false;
        from += n;
        at += n;
    }
    return true;
}

}  // namespace

DosChange dosRewriteFile(const char* name, bool textMode, const std::function<bool(std::string&)>& edit) {
    if (name == nullptr || name[0] == '\0' || printerPortOfName(name) >= 0) return DOS_NOT_OPENED;
    HostFileChange change;
    std::string target;
    int fd = -1;
    struct stat info;
    DosChange opened = openForRewrite(name, target, fd, info);
    if (opened != DOS_CHANGED) return opened;
    std::string old;
    if (!readDescriptor(fd, old, static_cast<size_t>(info.st_size))) {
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
    if (!change.end() && written && result == DOS_CHANGED) result = DOS_NOT_WRITTEN;
    return result;
}

void dosRemoveStaleCopies(const char* name) {
    if (name == nullptr || name[0] == '\0' || printerPortOfName(name) >= 0) return;
    hostRefreshFiles();
    if (removeStaleTemporaries(folderOfPath(dosResolveName(name))) > 0) hostFilesChanged();
}

DosChange dosRemoveLines(const char* name, int64_t count, const std::function<bool(int64_t& first)>& choose) {
    if (name == nullptr || name[0] == '\0' || printerPortOfName(name) >= 0) return DOS_NOT_OPENED;
    HostFileChange change;
    std::string target;
    int fd = -1;
    struct stat info;
    DosChange opened = openForRewrite(name, target, fd, info);
    if (opened != DOS_CHANGED) return opened;
    removeStaleTemporaries(folderOfPath(target));
    int64_t first = -1;
    off_t cutStart = -1, cutEnd = -1;
    if (count >= 1 && choose(first) && first >= 0 && !findLines(fd, first, count, cutStart, cutEnd)) {
        ::close(fd);
        return DOS_NOT_OPENED;
    }
    // Nothing after the first lines: nothing to remove.
    if (cutStart < 0 || cutEnd <= cutStart) {
        ::close(fd);
        return DOS_CHANGED;
    }
    // The new file's length is set first, so a file system in memory takes
    // its room once rather than growing it block by block.
    const off_t length = info.st_size - (cutEnd - cutStart);
    auto fill = [&](int out) {
        return ::ftruncate(out, length) == 0 && copyRange(fd, 0, cutStart, out, 0) &&
               copyRange(fd, cutEnd, -1, out, cutStart);
    };
    DosChange result = DOS_CHANGED;
    switch (writeBeside(target, fill, info.st_mode, &info)) {
        case BESIDE_WRITTEN:
            break;
        case BESIDE_NO_ROOM: {
            // In place the old text must be at hand to be put back.
            std::string old;
            if (!readDescriptor(fd, old, static_cast<size_t>(info.st_size))) {
                result = DOS_NOT_WRITTEN;
                break;
            }
            std::string bytes = old;
            bytes.erase(static_cast<size_t>(cutStart), static_cast<size_t>(cutEnd - cutStart));
            result = writeInPlace(fd, old, bytes);
            break;
        }
        case BESIDE_FAILED:
            result = DOS_NOT_WRITTEN;
            break;
    }
    ::close(fd);  // and the lock with it
    hostFilesChanged();
    if (!change.end() && result == DOS_CHANGED) result = DOS_NOT_WRITTEN;
    return result;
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
    return dosChangeSettingsFile(
        name, textMode,
        [&](const std::string*, std::string& text, bool& keep) {
            text = contents;
            keep = keepOld;
            return true;
        },
        keptAs);
}

std::string dosSettingsWriteMessage(DosSettingsWrite result, const std::string& name, bool damaged,
                                    const std::string& keptAs) {
    // A write that failed may still have kept the damaged text first.
    const std::string kept = damaged && !keptAs.empty() ? "\n*** The damaged " + name + " is kept as " + keptAs : "";
    switch (result) {
        case DOS_SETTINGS_WRITTEN:
            return kept;
        case DOS_SETTINGS_NOT_CREATED:
        case DOS_SETTINGS_NOT_WRITTEN:
            return kept + "\n*** Cannot create " + name;
        case DOS_SETTINGS_UNREADABLE:
            return "\n*** Cannot read " + name + ": the change is not kept";
        case DOS_SETTINGS_READ_ONLY:
            return "\n*** Cannot write " + name + ": it may not be written";
        case DOS_SETTINGS_BUSY:
            return "\n*** " + name + " is busy, try again";
        case DOS_SETTINGS_NOT_KEPT:
            break;
    }
    return "\n*** Cannot create " + keptAs + ": " + name + " is left as it is";
}

DosSettingsWrite dosChangeSettingsFile(
    const char* name, bool textMode,
    const std::function<bool(const std::string* old, std::string& contents, bool& keepOld)>& make,
    std::string& keptAs) {
    keptAs.clear();
    if (name == nullptr || name[0] == '\0' || printerPortOfName(name) >= 0) return DOS_SETTINGS_UNREADABLE;
    HostFileChange change;
    std::string path = dosResolveName(name);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return DOS_SETTINGS_UNREADABLE;
        std::string contents;
        bool keepOld = false;
        if (!make(nullptr, contents, keepOld)) return DOS_SETTINGS_WRITTEN;
        // Missing: made, where a link to nothing is, as the file it names.
        std::string target = path;
        for (int links = 0; links < 40; ++links) {
            std::string next = linkTarget(target);
            if (next.empty()) break;
            target = next;
        }
        bool made = dosReplaceFile(target.c_str(), contents, textMode);
        return change.end() && made ? DOS_SETTINGS_WRITTEN : DOS_SETTINGS_NOT_CREATED;
    }
    // There: changed under its lock, through a link, whole or not at all.
    bool copyFailed = false;
    DosChange result = dosRewriteFile(path.c_str(), false, [&](std::string& old) {
        std::string contents;
        bool keepOld = false;
        const std::string text = textMode ? fromTextLineEnds(old) : old;
        if (!make(&text, contents, keepOld)) return false;
        if (keepOld && !keepCopy(path, old, keptAs)) {
            copyFailed = true;
            return false;
        }
        old = textMode ? toTextLineEnds(contents.data(), contents.size()) : contents;
        return true;
    });
    if (copyFailed) return DOS_SETTINGS_NOT_KEPT;
    if (!change.end() && result == DOS_CHANGED) result = DOS_NOT_WRITTEN;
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
