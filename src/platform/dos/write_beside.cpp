#include "platform/dos/write_beside.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/base/files.h"
#include "platform/dos/dos_io.h"

bool cannotWrite(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

BesideWrite writeBeside(const std::string& target, const std::string& bytes, mode_t mode, const struct stat* owner) {
    if (dosFault() == DOS_FAULT_CREATE) return BESIDE_FAILED;
    std::string temp = folderOfPath(target) + "/.fletchwise-XXXXXX";
    std::vector<char> tempName(temp.begin(), temp.end());
    tempName.push_back('\0');
    int fd = ::mkstemp(tempName.data());
    if (fd < 0) return cannotWrite(errno) ? BESIDE_NO_ROOM : BESIDE_FAILED;
    // Only root may give a file away; anyone else's copy is their own.
    if (owner != nullptr && ::fchown(fd, owner->st_uid, owner->st_gid) != 0) {
    }
    bool ok = ::fchmod(fd, mode & 07777) == 0;
    ok = ok && writeAt(fd, bytes.data(), bytes.size(), 0, true) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(tempName.data(), target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tempName.data());
    return ok ? BESIDE_WRITTEN : BESIDE_FAILED;
}
