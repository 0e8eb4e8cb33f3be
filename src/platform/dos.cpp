// Operating-system services over POSIX files.
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/display.h"
#include "platform/printer.h"
#include "platform/screen_print.h"

// An open file or printer port. dosOpen sets exactly one of stream and printer and leaves the
// other null; the functions below tell the two kinds apart by that.
struct DosFile {
    FILE* stream = nullptr;            // a disk file
    PrinterStream* printer = nullptr;  // or a printer port
    bool textMode = false;
    // Stays set once a dosWrite fails, so dosClose reports the loss even if later writes succeed.
    bool failed = false;    // a write did not get through
    bool writable = false;  // opened for writing: closing it changes the folder
};

namespace {

bool faultRead = false;
DosFault activeFault = DOS_FAULT_NONE;

// The environment is read on the first call only; a later change to the variable has no effect. An
// unknown value means no fault.
DosFault fault() {
    if (!faultRead) {
        faultRead = true;
        const char* value = std::getenv("FLETCHWISE_TEST_FAULT");
        if (value != nullptr) {
            if (std::strcmp(value, "write-half") == 0)
                activeFault = DOS_FAULT_WRITE_HALF;
            else if (std::strcmp(value, "create") == 0)
                activeFault = DOS_FAULT_CREATE;
            else if (std::strcmp(value, "printer-gone") == 0)
                activeFault = DOS_FAULT_PRINTER_GONE;
        }
    }
    return activeFault;
}

bool pathExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The LF -> CR LF form of data for text mode.
std::string toTextLineEnds(const char* data, size_t length) {
    std::string out;
    // The extra eighth is only a guess at the number of line ends; the string grows if there are
    // more. "a\nb" goes from 3 bytes to 4.
    out.reserve(length + length / 8);
    for (size_t i = 0; i < length; ++i) {
        if (data[i] == '\n') out += '\r';
        out += data[i];
    }
    return out;
}

// Writes bytes through the fault switch to a disk file or a printer; false
// when not all got through.
bool writeBytes(FILE* stream, PrinterStream* printer, const char* data, size_t length) {
    DosFault current = fault();
    if (printer != nullptr && current == DOS_FAULT_PRINTER_GONE) return false;
    // Writes the first half and still reports failure, as a disk that fills up midway would: of 9
    // bytes, 4 go out. An empty write fails here too.
    if (current == DOS_FAULT_WRITE_HALF) {
        if (printer != nullptr)
            writePrinterStream(printer, data, length / 2);
        else
            std::fwrite(data, 1, length / 2, stream);
        return false;
    }
    if (length == 0) return true;
    if (printer != nullptr) return writePrinterStream(printer, data, length);
    return std::fwrite(data, 1, length, stream) == length;
}

// The names found by the last dosFindFirst and the place reached in them. There is one such state
// for the whole program, so a new search ends the one before.
struct FindState {
    std::vector<std::string> names;
    size_t next = 0;
};
FindState findState;

bool copyFoundName(std::string& name) {
    if (findState.next >= findState.names.size()) {
        name.clear();
        return false;
    }
    name = findState.names[findState.next++];
    return true;
}

// "MAJOR.MINOR" or "MAJOR"; false when malformed.
bool parseVersion(const char* text, int& major, int& minor) {
    if (text == nullptr) return false;
    const char* p = text;
    // Reads one to three digits and moves p past them; a fourth digit or a value over 255 fails.
    // "6.22" gives 6 and 22, "6.2" gives minor 2 and not 20, and "6." fails because no digit
    // follows the dot.
    auto number = [&p](int& out) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
        long value = 0;
        int digits = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            value = value * 10 + (*p - '0');
            ++p;
            if (++digits > 3) return false;
        }
        out = static_cast<int>(value);
        return out <= 255;
    };
    int ma = 0, mi = 0;
    if (!number(ma)) return false;
    if (*p == '.') {
        ++p;
        if (!number(mi)) return false;
    }
    if (*p != '\0') return false;
    // Set only once the whole text has parsed, so a malformed one leaves the caller's values
    // alone.
    major = ma;
    minor = mi;
    return true;
}

void dosVersion(int& major, int& minor) {
    // The setting is read once. When it is unset or malformed, the version stays 6.22.
    static bool read = false;
    static int cachedMajor = 6, cachedMinor = 22;
    if (!read) {
        read = true;
        int ma, mi;
        if (parseVersion(std::getenv("FLETCHWISE_DOS_VERSION"), ma, mi)) {
            cachedMajor = ma;
            cachedMinor = mi;
        }
    }
    major = cachedMajor;
    minor = cachedMinor;
}

}  // namespace

void setDosFault(DosFault value) {
    // Marks the environment as read, so a later fault() cannot replace this value with the
    // variable's.
    faultRead = true;
    activeFault = value;
}

std::string dosResolveName(const char* name) {
    std::string given = name;
    // An exact match wins, so the folder is searched only when the spelling as given does not
    // exist.
    if (given.empty() || pathExists(given)) return given;
    std::string dir = ".";
    std::string base = given;
    size_t slash = given.rfind('/');
    if (slash != std::string::npos) {
        // For "/NAME" the slash is at 0 and the part before it is empty, so the root folder is
        // named outright.
        dir = slash == 0 ? "/" : given.substr(0, slash);
        base = given.substr(slash + 1);
    }
    if (base.empty()) return given;
    DIR* listing = ::opendir(dir.c_str());
    if (listing == nullptr) return given;
    std::string best;
    while (dirent* entry = ::readdir(listing)) {
        if (strcasecmp(entry->d_name, base.c_str()) != 0) continue;
        // Several spellings may match; take the first in byte order.
        if (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0) best = entry->d_name;
    }
    ::closedir(listing);
    if (best.empty()) return given;
    // Only the last part of the path is matched without regard to case; the folder part is kept as
    // given. When nothing matches, the name is returned unchanged, so a new file gets the caller's
    // spelling.
    return slash == std::string::npos ? best : given.substr(0, slash + 1) + best;
}

DosFile* dosOpen(const char* name, const char* mode) {
    if (name == nullptr || mode == nullptr) return nullptr;
    char kind = mode[0];
    if (kind != 'r' && kind != 'w' && kind != 'a') return nullptr;
    bool plus = false, binary = false;
    // Accepts "b" once, and "+" once after 'r' only, in either order: "r+b" and "rb+" pass, "w+"
    // and "rt" are refused.
    for (const char* m = mode + 1; *m != '\0'; ++m) {
        if (*m == '+' && kind == 'r' && !plus)
            plus = true;
        else if (*m == 'b' && !binary)
            binary = true;
        else
            return nullptr;
    }

    int port = printerPortOfName(name);
    if (port >= 0) {
        // Printers are output-only devices.
        if (kind == 'r' && !plus) return nullptr;
        PrinterStream* printer = openPrinterStream(port);
        if (printer == nullptr) return nullptr;
        DosFile* file = new DosFile;
        file->printer = printer;
        file->textMode = !binary;
        return file;
    }

    std::string path = dosResolveName(name);
    // Appending to a file that exists neither creates nor replaces it.
    if (fault() == DOS_FAULT_CREATE && (kind == 'w' || (kind == 'a' && !pathExists(path)))) return nullptr;
    // The stream is opened as binary even in text mode, since dosGetc, dosRead and dosWrite
    // convert the line ends themselves.
    const char* cmode = kind == 'r' ? (plus ? "r+b" : "rb") : (kind == 'w' ? "wb" : "ab");
    FILE* stream = std::fopen(path.c_str(), cmode);
    if (stream == nullptr) return nullptr;
    struct stat info;
    // fopen can open a folder for reading; only the later reads would fail.
    if (::fstat(::fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(stream);
        return nullptr;
    }
    DosFile* file = new DosFile;
    file->stream = stream;
    file->textMode = !binary;
    // "w", "a" and "r+" count as writing, whether or not a byte is written; dosClose then reports
    // a changed folder. A printer handle leaves this false.
    file->writable = kind != 'r' || plus;
    return file;
}

int dosGetc(DosFile* file) {
    if (file == nullptr || file->stream == nullptr) return -1;
    int c = std::getc(file->stream);
    if (c == EOF) return -1;
    // A CR needs a look at the next byte. CR LF comes back as one LF; otherwise the next byte is
    // pushed back and the CR returned. So CR CR LF reads as a CR and then an LF.
    if (file->textMode && c == '\r') {
        int next = std::getc(file->stream);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, file->stream);
    }
    return c;
}

// Text mode squeezes the block in place: in walks the bytes read, out the bytes kept, and out
// never passes in. With size 4 and the file "a\r\nbc", the first round reads "a\r\nb" and keeps
// "a\nb"; the second reads "c" to fill the fourth place. A result below size means the end of the
// file or a read error.
size_t dosRead(DosFile* file, char* buffer, size_t size) {
    if (file == nullptr || buffer == nullptr) return 0;
    size_t kept = 0;
    // A block whose CR LFs shrink to LFs is topped up until it is full.
    while (kept < size) {
        size_t got = std::fread(buffer + kept, 1, size - kept, file->stream);
        if (got == 0) break;
        if (!file->textMode) {
            kept += got;
            continue;
        }
        char* in = buffer + kept;
        char* end = in + got;
        char* out = in;
        while (in < end) {
            char* cr = static_cast<char*>(std::memchr(in, '\r', static_cast<size_t>(end - in)));
            char* stop = cr != nullptr ? cr : end;
            // The two ranges can overlap once a CR has been dropped, which memcpy does not allow.
            if (out != in) std::memmove(out, in, static_cast<size_t>(stop - in));
            out += stop - in;
            in = stop;
            if (cr == nullptr) break;
            // A CR with its LF is the LF; a lone CR stays.
            if (cr + 1 < end) {
                // Steps over the CR, so the copy at the end of the loop takes the LF.
                if (cr[1] == '\n') ++in;
            } else {
                // The CR is the last byte of the block, so its LF, if there is one, is still in
                // the stream. It is taken from there and the CR turned into the LF; any other byte
                // goes back for the next read.
                int next = std::getc(file->stream);
                if (next == '\n')
                    *cr = '\n';
                else if (next != EOF)
                    std::ungetc(next, file->stream);
            }
            *out++ = *in++;
        }
        kept = static_cast<size_t>(out - buffer);
    }
    return kept;
}

char* dosGets(char* buffer, int size, DosFile* file) {
    if (file == nullptr || buffer == nullptr || size <= 0) return nullptr;
    int count = 0;
    // One place is kept for the closing zero. A line too long for the buffer comes back in pieces,
    // and only the last piece ends in '\n'. With size 1 nothing can be read, and the result is
    // null as at the end of the file.
    while (count < size - 1) {
        int c = dosGetc(file);
        if (c < 0) break;
        buffer[count++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[count] = '\0';
    return count == 0 ? nullptr : buffer;
}

bool dosWrite(DosFile* file, const void* data, size_t length) {
    if (file == nullptr) return false;
    const char* bytes = static_cast<const char*>(data);
    bool ok;
    if (file->textMode) {
        // Each call converts on its own, and a CR already in the data stays: "\r\n" written in
        // text mode comes out as CR CR LF.
        std::string converted = toTextLineEnds(bytes, length);
        ok = writeBytes(file->stream, file->printer, converted.data(), converted.size());
    } else {
        ok = writeBytes(file->stream, file->printer, bytes, length);
    }
    if (!ok) file->failed = true;
    return ok;
}

bool dosPuts(DosFile* file, const char* text) {
    if (text == nullptr) return false;
    return dosWrite(file, text, std::strlen(text));
}

void dosRewind(DosFile* file) {
    if (file != nullptr && file->stream != nullptr) std::rewind(file->stream);
}

void dosSetPrintTitle(DosFile* file, const char* title) {
    if (file != nullptr && title != nullptr) describePrinterJob(file->printer, title, PRINTER_TEXT);
}

// Frees the file whatever the result, so the handle must not be used again even after false. The
// result covers the earlier writes as well as the close, which flushes what was still buffered.
bool dosClose(DosFile* file) {
    if (file == nullptr) return false;
    bool ok = !file->failed;
    if (file->printer != nullptr) {
        if (!closePrinterStream(file->printer)) ok = false;
    } else if (std::fclose(file->stream) != 0) {
        ok = false;
    }
    // Read before the delete, because the notice must come after the file is closed and freed.
    bool changed = file->writable;
    delete file;
    if (changed) display().filesChanged();
    return ok;
}

bool dosReadFile(const char* name, bool textMode, std::string& contents) {
    contents.clear();
    if (printerPortOfName(name) >= 0) return false;
    DosFile* file = dosOpen(name, textMode ? "r" : "rb");
    if (file == nullptr) return false;
    int c;
    while ((c = dosGetc(file)) >= 0) contents += static_cast<char>(c);
    // dosGetc gives -1 both at the end and on an error; only the stream tells them apart. After an
    // error, contents holds what was read up to there.
    bool ok = std::ferror(file->stream) == 0;
    dosClose(file);
    return ok;
}

// A disk file is written in full under a temporary name and then renamed over the target, so
// another program opening the name finds the old text or the new, not a part of it. A printer port
// has nothing to replace and is simply written to.
bool dosReplaceFile(const char* name, const std::string& contents, bool textMode) {
    if (name == nullptr || name[0] == '\0') return false;
    if (printerPortOfName(name) >= 0) {
        DosFile* file = dosOpen(name, textMode ? "w" : "wb");
        if (file == nullptr) return false;
        bool ok = dosWrite(file, contents.data(), contents.size());
        // dosClose stands first so that the port is closed even when the write failed.
        return dosClose(file) && ok;
    }
    if (fault() == DOS_FAULT_CREATE) return false;

    std::string target = dosResolveName(name);
    std::string dir = ".";
    size_t slash = target.rfind('/');
    if (slash != std::string::npos) dir = slash == 0 ? "/" : target.substr(0, slash);

    // The temporary file goes into the target's own folder, because rename cannot move a file to
    // another file system.
    std::string temp = dir + "/.fletchwise-XXXXXX";
    // mkstemp writes the name it picked over the X's, so it needs a writable buffer with a closing
    // zero.
    std::vector<char> tempName(temp.begin(), temp.end());
    tempName.push_back('\0');
    int fd = ::mkstemp(tempName.data());
    if (fd < 0) return false;

    // The new file keeps the old one's permissions, or gets the usual ones.
    struct stat info;
    if (::stat(target.c_str(), &info) == 0) {
        ::fchmod(fd, info.st_mode & 07777);
    } else {
        // The mask can be read only by setting it, so the second call puts it back. A mask of 022
        // gives 0666 & ~022 = 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        // The program must be able to read back what it wrote, whatever the
        // mask (where umask is missing, as in the browser, it is garbage).
        ::fchmod(fd, (0666 & ~mask) | 0600);
    }

    FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) {
        ::close(fd);
        ::unlink(tempName.data());
        return false;
    }
    std::string bytes = textMode ? toTextLineEnds(contents.data(), contents.size()) : contents;
    bool ok = writeBytes(stream, nullptr, bytes.data(), bytes.size());
    // fflush hands the bytes to the system and fsync has them put on the disk. Both come before
    // the rename, so the old file is not given up for data that was never stored.
    if (std::fflush(stream) != 0) ok = false;
    if (ok && ::fsync(::fileno(stream)) != 0) ok = false;
    if (std::fclose(stream) != 0) ok = false;
    if (ok && std::rename(tempName.data(), target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tempName.data());
    display().filesChanged();
    return ok;
}

namespace {

// The file the name names now, opened with flags and locked. One that another
// program renamed a new file over while this one waited is let go and the
// new one opened. -1 with errno set when it cannot be opened, or with busy
// when the lock was not had in time.
int openLocked(const std::string& path, int flags, bool& busy) {
    busy = false;
    // One deadline for all rounds: opening the file again after a rename does not start a new
    // wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DOS_LOCK_WAIT_MS);
    for (;;) {
        int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
        if (fd < 0) return -1;
        bool locked = false;
        for (;;) {
            // The lock is tried without blocking, every 10 ms, because a blocking flock has no
            // time limit.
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
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        struct stat opened, named;
        // The lock belongs to the opened file, not to its name. If device or inode differ, the
        // name leads to another file by now and a change made here would be lost with the old one.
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

// The errors that mean the file or its folder may not be written to: no permission, a read-only
// file system, or a program that is running. Other errors, such as a missing folder, are not among
// them.
bool cannotWrite(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

// Reads from offset 0 whatever the descriptor's position, and goes on until pread returns 0, so
// short reads and a file that grew are covered. expected only sizes the string in advance.
bool readDescriptor(int fd, std::string& contents, size_t expected = 0) {
    contents.clear();
    contents.reserve(expected);
    char buffer[65536];
    for (off_t at = 0;;) {
        ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        contents.append(buffer, static_cast<size_t>(n));
        at += n;
    }
}

// CR LF as LF; a lone CR or LF stays.
std::string fromTextLineEnds(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Drops the CR; the next round copies its LF.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        out += bytes[i];
    }
    return out;
}

// Writes at an offset through short writes; the fault switch applies when
// asked.
bool writeAt(int fd, const char* data, size_t length, off_t at, bool faults) {
    bool half = faults && fault() == DOS_FAULT_WRITE_HALF;
    // With the fault on, half the bytes really are written and the result is still false, so that
    // callers go through their undo steps.
    size_t goal = half ? length / 2 : length;
    for (size_t done = 0; done < goal;) {
        ssize_t n = ::pwrite(fd, data + done, goal - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return !half;
}

// The new text over the old in the locked file itself, from the first byte
// that differs.
DosChange writeInPlace(int fd, const std::string& old, const std::string& bytes) {
    // Bytes that agree are not written again. From "abcd" to "abXd!", same is 2 and "Xd!" is
    // written at offset 2; for text added at the end, same is the old length. When the new text is
    // shorter, the ftruncate below cuts off the old tail.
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

// Writes the new text to a temporary file and renames it over target. The caller holds the lock on
// lockedFd throughout; info and old describe that same file, for the owner, the permissions and
// the way back.
DosChange writeBeside(const std::string& target, const struct stat& info, int lockedFd, const std::string& old,
                      const std::string& bytes) {
    if (fault() == DOS_FAULT_CREATE) return DOS_NOT_WRITTEN;
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    std::string temp = dir + "/.fletchwise-XXXXXX";
    std::vector<char> tempName(temp.begin(), temp.end());
    tempName.push_back('\0');
    int fd = ::mkstemp(tempName.data());
    // Without the right to create files in the folder, the file itself may still be writable, so
    // the locked descriptor is used. Other failures, such as a full disk, leave the old file
    // alone.
    if (fd < 0) return cannotWrite(errno) ? writeInPlace(lockedFd, old, bytes) : DOS_NOT_WRITTEN;
    // Only root may give a file away; anyone else's copy is their own.
    if (::fchown(fd, info.st_uid, info.st_gid) != 0) {
    }
    // mkstemp creates the file for its owner only, so the old permissions are set again. This
    // follows the fchown, which can clear the set-ID bits.
    bool ok = ::fchmod(fd, info.st_mode & 07777) == 0;
    ok = ok && writeAt(fd, bytes.data(), bytes.size(), 0, true) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    // From here the name leads to a new inode. A program waiting in openLocked for the old file
    // sees the difference and opens the new one.
    if (ok && std::rename(tempName.data(), target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tempName.data());
    return ok ? DOS_CHANGED : DOS_NOT_WRITTEN;
}

}  // namespace

DosChange dosAppendFile(const char* name, const std::string& contents, bool textMode, bool ownLine) {
    if (name == nullptr || name[0] == '\0' || printerPortOfName(name) >= 0) return DOS_NOT_OPENED;
    std::string path = dosResolveName(name);
    // A file that exists can still be appended to under this fault; only creating one is refused.
    if (fault() == DOS_FAULT_CREATE && !pathExists(path)) return DOS_READ_ONLY;
    // Read access too, for the look at the last byte; a file that may be
    // written but not read is appended to without it.
    bool busy = false;
    int fd = openLocked(path, O_RDWR | O_APPEND | O_CREAT, busy);
    bool readable = fd >= 0;
    // errno still holds the reason from open, as openLocked returns at once when that fails.
    // readable stays false after this second try, so the last byte is not looked at.
    if (fd < 0 && !busy && errno == EACCES) fd = openLocked(path, O_WRONLY | O_APPEND | O_CREAT, busy);
    if (busy) return DOS_BUSY;
    if (fd < 0) return cannotWrite(errno) ? DOS_READ_ONLY : DOS_NOT_OPENED;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return DOS_NOT_OPENED;
    }
    // Taken under the lock, this is the place to write at, the position after the last byte, and
    // the length to cut back to on failure. On Linux, pwrite on an O_APPEND descriptor goes to the
    // end whatever the offset, which is this same place.
    off_t oldLength = info.st_size;
    std::string bytes = textMode ? toTextLineEnds(contents.data(), contents.size()) : contents;
    bool ok = true;
    // Makes the record start on a line of its own. If the file ends in "b", text mode puts CR LF
    // before the record; if it ends in LF, or is empty, nothing is added.
    if (ownLine && readable && oldLength > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, oldLength - 1) != 1) ok = false;
        // After a lone CR the LF alone completes the CR LF.
        if (last == '\r')
            bytes.insert(0, "\n");
        else if (last != '\n')
            bytes.insert(0, textMode ? "\r\n" : "\n");
    }
    // Under the lock the end stays where it was.
    if (ok) ok = writeAt(fd, bytes.data(), bytes.size(), oldLength, true);
    // A half-written record would shift every record appended after it.
    if (!ok && ::ftruncate(fd, oldLength) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    display().filesChanged();
    return ok ? DOS_CHANGED : DOS_NOT_WRITTEN;
}

DosChange dosRewriteFile(const char* name, bool textMode, const std::function<bool(std::string&)>& edit) {
    if (name == nullptr || name[0] == '\0' || printerPortOfName(name) >= 0) return DOS_NOT_OPENED;
    // Follows symbolic links, so the later rename replaces the real file and not the link to it. A
    // file that does not exist gives null, so nothing is created here.
    char* real = ::realpath(dosResolveName(name).c_str(), nullptr);
    if (real == nullptr) return DOS_NOT_OPENED;
    std::string target = real;
    std::free(real);
    bool busy = false;
    int fd = openLocked(target, O_RDWR, busy);
    if (busy) return DOS_BUSY;
    if (fd < 0) {
        if (!cannotWrite(errno)) return DOS_NOT_OPENED;
        // Opened only to learn whether the file can at least be read: if so it is read-only,
        // otherwise it counts as not opened.
        int reader = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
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
    // edit sees lines ending in LF, and the result is converted back as a whole. A line that ended
    // in a lone LF therefore ends in CR LF afterwards, even if edit did not touch it.
    std::string contents = textMode ? fromTextLineEnds(old) : old;
    DosChange result = DOS_CHANGED;
    // Runs with the lock held, so other programs wait as long as edit takes. edit must not append
    // to or rewrite the same file through these functions: the lock belongs to this descriptor,
    // and the inner call would wait its time out and return DOS_BUSY. When edit returns false,
    // nothing is written and the result stays DOS_CHANGED.
    bool written = edit(contents);
    if (written) {
        // In binary mode the edited text is the bytes, not copied again.
        std::string converted = textMode ? toTextLineEnds(contents.data(), contents.size()) : std::string();
        result = writeBeside(target, info, fd, old, textMode ? converted : contents);
    }
    ::close(fd);  // and the lock with it
    if (written) display().filesChanged();
    return result;
}

bool dosFindFirst(const char* pattern, std::string& name) {
    // Clears the last search first, so after a failure dosFindNext finds nothing instead of going
    // on with old names.
    findState = FindState{};
    DIR* listing = ::opendir(".");
    if (listing == nullptr || pattern == nullptr) {
        if (listing != nullptr) ::closedir(listing);
        name.clear();
        return false;
    }
    while (dirent* entry = ::readdir(listing)) {
        if (entry->d_name[0] == '\0') continue;
        if (::fnmatch(pattern, entry->d_name, FNM_CASEFOLD) != 0) continue;
        struct stat info;
        // stat follows links, so a link to a regular file is listed while folders and devices are
        // not.
        if (::stat(entry->d_name, &info) != 0 || !S_ISREG(info.st_mode)) continue;
        findState.names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    // As the upper-case names of the original platform sort; byte order breaks ties.
    std::sort(findState.names.begin(), findState.names.end(), [](const std::string& a, const std::string& b) {
        // "b.txt" and "A.txt" come out as A, b. Names that differ only in case compare equal here,
        // and a < b then gives them a fixed order that does not depend on readdir.
        int folded = strcasecmp(a.c_str(), b.c_str());
        return folded != 0 ? folded < 0 : a < b;
    });
    return copyFoundName(name);
}

// Takes the next name from the list made by dosFindFirst, without looking at the folder again; a
// file removed since then is still named. At the end, or with no search made, it clears name and
// returns false.
bool dosFindNext(std::string& name) {
    return copyFoundName(name);
}

int dosMajorVersion() {
    int major, minor;
    dosVersion(major, minor);
    return major;
}

int dosMinorVersion() {
    int major, minor;
    dosVersion(major, minor);
    return minor;
}

// Handles the GRAPHICS command itself and starts no other program; 0 means done, 1 refused.
// "graphics" alone loads the service, and "graphics X /r" configures it with X and dark as ink.
int dosRunCommand(const char* line) {
    if (line == nullptr) return 1;
    // Words separated by blanks or tabs; anything but the utility's own
    // lines is refused, so no program data ever reaches a shell.
    std::vector<std::string> words;
    std::string word;
    for (const char* p = line;; ++p) {
        // The closing zero counts as a separator too, so the last word is stored before the loop
        // ends. Runs of blanks yield no empty words.
        if (*p == ' ' || *p == '\t' || *p == '\0') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*p == '\0') break;
        } else {
            word += *p;
        }
    }
    if (words.empty() || words.size() > 3) return 1;
    if (strcasecmp(words[0].c_str(), "graphics") != 0) return 1;
    if (words.size() == 1) {
        loadScreenPrintService();
        return 0;
    }
    bool darkIsInk = false;
    if (words.size() == 3) {
        if (strcasecmp(words[2].c_str(), "/r") != 0) return 1;
        darkIsInk = true;
    }
    return configureScreenPrintService(words[1].c_str(), darkIsInk) ? 0 : 1;
}
