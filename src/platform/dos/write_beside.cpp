#include "platform/dos/write_beside.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "platform/base/files.h"
#include "platform/dos/dos_io.h"

namespace {

// The names the program gives new files beside the ones they replace.
constexpr char TEMP_PREFIX[] = ".fletchwise-";
constexpr size_t TEMP_SUFFIX_LENGTH = 6;

// A fresh name of the program's pattern in folder.
std::string tempNameIn(const std::string& folder) {
    static std::mt19937 random{std::random_device{}()};
    static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = folder + "/" + TEMP_PREFIX;
    for (size_t i = 0; i < TEMP_SUFFIX_LENGTH; ++i) name += LETTERS[random() % (sizeof LETTERS - 1)];
    return name;
}

bool isTempName(const char* name) {
    size_t length = std::strlen(name);
    size_t prefix = sizeof TEMP_PREFIX - 1;
    return length == prefix + TEMP_SUFFIX_LENGTH && std::strncmp(name, TEMP_PREFIX, prefix) == 0;
}

using Fill = std::function<bool(int fd)>;

// The new text, its mode and owner, on the disk.
bool fillFile(int fd, const Fill& fill, mode_t mode, const struct stat* owner) {
    // Only root may give a file away; anyone else's copy is their own.
    if (owner != nullptr && ::fchown(fd, owner->st_uid, owner->st_gid) != 0) {
    }
    return ::fchmod(fd, mode & 07777) == 0 && fill(fd) && ::fsync(fd) == 0;
}

// A file of no name in the folder, written whole, then given a name of the
// program's pattern: a program stopped before that leaves nothing behind.
// -1 with errno set where the file system has no such files; the name then.
int writeUnnamed(const std::string& folder, const Fill& fill, mode_t mode, const struct stat* owner, std::string& name,
                 bool& failed) {
    failed = false;
#ifdef O_TMPFILE
    if (dosFault() == DOS_FAULT_NO_UNNAMED) {
        errno = EOPNOTSUPP;
        return -1;
    }
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode & 07777);
    if (fd < 0) return -1;
    // Held until the rename, so no clean-up takes it for a stale one.
    ::flock(fd, LOCK_EX);
    if (!fillFile(fd, fill, mode, owner)) {
        ::close(fd);
        failed = true;
        return -1;
    }
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int tries = 0; tries < 100; ++tries) {
        name = tempNameIn(folder);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return fd;
        if (errno == EEXIST) continue;
        // Without /proc, only a program that may read any folder links by
        // the descriptor itself.
        if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return fd;
        if (errno == EEXIST) continue;
        break;
    }
    // It cannot be named: the named way is taken instead, from the start.
    ::close(fd);
    errno = EOPNOTSUPP;
    return -1;
#else
    (void)folder, (void)fill, (void)mode, (void)owner, (void)name;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// A new file of the program's pattern, created and locked: one a clean-up
// took away before the lock is made again.
int createNamed(const std::string& folder, std::string& name) {
    for (int tries = 0; tries < 100; ++tries) {
        name = tempNameIn(folder);
        int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        struct stat info;
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool cannotWrite(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

bool syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot sync a folder; their renames are what they are.
    bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return ok;
}

BesideWrite writeBeside(const std::string& target, const std::string& bytes, mode_t mode, const struct stat* owner) {
    return writeBeside(
        target, [&bytes](int fd) { return writeAt(fd, bytes.data(), bytes.size(), 0, true); }, mode, owner);
}

BesideWrite writeBeside(const std::string& target, const Fill& fill, mode_t mode, const struct stat* owner) {
    if (dosFault() == DOS_FAULT_CREATE) return BESIDE_FAILED;
    std::string folder = folderOfPath(target);
    std::string name;
    bool failed = false;
    int fd = writeUnnamed(folder, fill, mode, owner, name, failed);
    if (failed) return BESIDE_FAILED;
    if (fd < 0) {
        if (cannotWrite(errno)) return BESIDE_NO_ROOM;
        fd = createNamed(folder, name);
        if (fd < 0) return cannotWrite(errno) ? BESIDE_NO_ROOM : BESIDE_FAILED;
        if (!fillFile(fd, fill, mode, owner)) {
            ::unlink(name.c_str());
            ::close(fd);
            return BESIDE_FAILED;
        }
    }
    bool ok = std::rename(name.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(name.c_str());
    // The rename itself on the disk: a change reported done stays done.
    if (ok && !syncFolder(folder)) ok = false;
    ::close(fd);
    return ok ? BESIDE_WRITTEN : BESIDE_FAILED;
}

int removeStaleTemporaries(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return 0;
    int removed = 0;
    while (dirent* entry = ::readdir(listing)) {
        if (!isTempName(entry->d_name)) continue;
        std::string path = folder + "/" + entry->d_name;
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info;
        // A change under way holds its file's lock; one that was stopped
        // holds none.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(path.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(listing);
    if (removed > 0) syncFolder(folder);
    return removed;
}
