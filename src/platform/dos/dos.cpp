// Operating-system services over POSIX files.
#include "platform/dos/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/files.h"
#include "platform/dos/dos_io.h"
#include "platform/dos/write_beside.h"
#include "platform/host/host.h"
#include "platform/print/printer.h"

// Gives the program its file, name-search and version calls on top of C streams and POSIX
// directory calls. An open file is either a disk stream or a printer port. Disk streams are opened
// in binary, so line ends are converted here, on reading and before writing. Writes through an
// open file pass one helper that also applies the test fault, and a failure stays recorded in the
// file until closing reports it. Opening and replacing disk files first look up the name's
// spelling on disk. The directory search and the version number keep state for the whole process.
struct DosFile {
    FILE* stream = nullptr;            // a disk file
    PrinterStream* printer = nullptr;  // or a printer port
    bool textMode = false;
    bool failed = false;    // a write did not get through
    bool writable = false;  // opened for writing: closing it changes the folder
};

namespace {

// Writes bytes through the fault switch to a disk file or a printer; false
// when not all got through.
bool writeBytes(FILE* stream, PrinterStream* printer, const char* data, size_t length) {
    DosFault current = dosFault();
    if (printer != nullptr && current == DOS_FAULT_PRINTER_GONE) return false;
    // Half of the bytes really go out before the failure is reported: of 5 bytes, 2 are written.
    // With this fault even an empty write returns false, because the test comes before the one for
    // zero length.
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

// The names of one search, collected and sorted when it starts, and the position of the next one
// to hand out. There is a single search for the whole program, so starting another drops the names
// still left of the first.
struct FindState {
    std::vector<std::string> names;
    size_t next = 0;
};
FindState findState;

// Hands out the next name and moves on. Past the end it empties name and returns false, however
// often it is called.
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
    // Reads one run of digits and leaves p on the character after it, so the second call goes on
    // where the first stopped. It fails without a digit, which refuses "6." and ".22".
    auto number = [&p](int& out) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
        long value = 0;
        int digits = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            value = value * 10 + (*p - '0');
            ++p;
            // A fourth digit is refused at once, which keeps value small however long the text is.
            // Even "0006" fails for its length.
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
    // The results are set only once the whole text has passed: "6.22" gives 6 and 22, "7" gives 7
    // and 0, and "6.22a" changes neither.
    major = ma;
    minor = mi;
    return true;
}

// The environment is read at the first call only, so a later change to it has no effect. A missing
// or malformed value leaves both default numbers in place, never one of them mixed with a new one.
void dosVersion(int& major, int& minor) {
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

// The disk file at path as a stream of that mode; null when it cannot be
// opened or is no regular file. It is opened without waiting, so a FIFO or a
// device of that name never holds the program up: such a file is refused as
// a missing one is.
FILE* openRegularFile(const std::string& path, char kind, bool plus) {
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (kind == 'r')
        flags |= plus ? O_RDWR : O_RDONLY;
    else
        flags |= O_WRONLY | O_CREAT | (kind == 'w' ? O_TRUNC : O_APPEND);
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return nullptr;
    struct stat info;
    // Waiting on the file's data is as before once it is known to be a file.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, flags & O_APPEND) != 0) {
        ::close(fd);
        return nullptr;
    }
    const char* cmode = kind == 'r' ? (plus ? "r+b" : "rb") : (kind == 'w' ? "wb" : "ab");
    FILE* stream = ::fdopen(fd, cmode);
    if (stream == nullptr) ::close(fd);
    return stream;
}

}  // namespace

std::string dosResolveName(const char* name) {
    std::string given = name;
    // An exact match wins without a search, so a file whose name differs only in case cannot take
    // its place.
    if (given.empty() || pathExists(given)) return given;
    std::string dir = folderOfPath(given);
    size_t slash = given.rfind('/');
    std::string base = slash == std::string::npos ? given : given.substr(slash + 1);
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
    // Only the last part of the path is matched without regard to case; the folder part stays as
    // given. If "data/" holds "README.TXT", then "data/readme.txt" becomes "data/README.TXT".
    return slash == std::string::npos ? best : given.substr(0, slash + 1) + best;
}

DosFile* dosOpen(const char* name, const char* mode) {
    if (name == nullptr || mode == nullptr) return nullptr;
    char kind = mode[0];
    if (kind != 'r' && kind != 'w' && kind != 'a') return nullptr;
    bool plus = false, binary = false;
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

    // The folder as it is now, where others change it too.
    hostRefreshFiles();
    std::string path = dosResolveName(name);
    // Appending to a file that exists neither creates nor replaces it.
    if (dosFault() == DOS_FAULT_CREATE && (kind == 'w' || (kind == 'a' && !pathExists(path)))) return nullptr;
    FILE* stream = openRegularFile(path, kind, plus);
    if (stream == nullptr) return nullptr;
    DosFile* file = new DosFile;
    file->stream = stream;
    file->textMode = !binary;
    file->writable = kind != 'r' || plus;
    return file;
}

int dosGetc(DosFile* file) {
    if (file == nullptr || file->stream == nullptr) return -1;
    int c = std::getc(file->stream);
    if (c == EOF) return -1;
    if (file->textMode && c == '\r') {
        // One character of look-ahead decides whether the CR belongs to a line end. Any other
        // character is pushed back, so CR CR LF reads as a CR and then an LF.
        int next = std::getc(file->stream);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, file->stream);
    }
    return c;
}

size_t dosRead(DosFile* file, char* buffer, size_t size) {
    if (file == nullptr || buffer == nullptr) return 0;
    // A large file is read a block at a time: the window is answered meanwhile.
    keepDisplayAnswering();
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
            if (out != in) std::memmove(out, in, static_cast<size_t>(stop - in));
            out += stop - in;
            in = stop;
            if (cr == nullptr) break;
            // A CR with its LF is the LF; a lone CR stays.
            if (cr + 1 < end) {
                if (cr[1] == '\n') ++in;
            } else {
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
    // A line too long for the buffer comes in pieces: with size 4, "abcdef" and its LF arrive as
    // "abc", "def" and then the LF alone. A last line without a line end is still returned, and
    // the call after it gives null.
    while (count < size - 1) {
        int c = dosGetc(file);
        if (c < 0) break;
        buffer[count++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[count] = '\0';
    return count == 0 ? nullptr : buffer;
}

bool dosFailed(DosFile* file) {
    if (file == nullptr) return true;
    return file->failed || (file->stream != nullptr && std::ferror(file->stream) != 0);
}

bool dosWrite(DosFile* file, const void* data, size_t length) {
    if (file == nullptr) return false;
    const char* bytes = static_cast<const char*>(data);
    bool ok;
    if (file->textMode) {
        std::string converted = toTextLineEnds(bytes, length);
        ok = writeBytes(file->stream, file->printer, converted.data(), converted.size());
    } else {
        ok = writeBytes(file->stream, file->printer, bytes, length);
    }
    // The mark is never cleared, so a later write that succeeds does not hide this failure from
    // dosClose.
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

bool dosClose(DosFile* file) {
    if (file == nullptr) return false;
    bool ok = !file->failed;
    if (file->printer != nullptr) {
        if (!closePrinterStream(file->printer)) ok = false;
    } else if (std::fclose(file->stream) != 0) {
        ok = false;
    }
    bool changed = file->writable;
    delete file;
    if (changed) hostFilesChanged();
    return ok;
}

bool dosReadFile(const char* name, bool textMode, std::string& contents) {
    contents.clear();
    if (printerPortOfName(name) >= 0) return false;
    DosFile* file = dosOpen(name, textMode ? "r" : "rb");
    if (file == nullptr) return false;
    int c;
    while ((c = dosGetc(file)) >= 0) contents += static_cast<char>(c);
    // dosGetc gives -1 both at the end and on an error, so the stream itself is asked which it
    // was. This has to happen before dosClose frees it.
    bool ok = std::ferror(file->stream) == 0;
    dosClose(file);
    return ok;
}

bool dosReplaceFile(const char* name, const std::string& contents, bool textMode) {
    if (name == nullptr || name[0] == '\0') return false;
    if (printerPortOfName(name) >= 0) {
        DosFile* file = dosOpen(name, textMode ? "w" : "wb");
        if (file == nullptr) return false;
        bool ok = dosWrite(file, contents.data(), contents.size());
        return dosClose(file) && ok;
    }
    if (dosFault() == DOS_FAULT_CREATE) return false;

    HostFileChange change;
    std::string target = dosResolveName(name);
    // The new file keeps the old one's permissions, or gets the usual ones.
    struct stat info;
    mode_t mode;
    if (::stat(target.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        // The program must be able to read back what it wrote, whatever the
        // mask (where umask is missing, as in the browser, it is garbage).
        mode = (0666 & ~mask) | 0600;
    }
    std::string bytes = textMode ? toTextLineEnds(contents.data(), contents.size()) : contents;
    bool ok = writeBeside(target, bytes, mode, nullptr) == BESIDE_WRITTEN;
    hostFilesChanged();
    return change.end() && ok;
}

bool dosFindFirst(const char* pattern, std::string& name) {
    findState = FindState{};
    hostRefreshFiles();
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
        if (::stat(entry->d_name, &info) != 0 || !S_ISREG(info.st_mode)) continue;
        findState.names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    // As the upper-case names of the original platform sort; byte order breaks ties.
    std::sort(findState.names.begin(), findState.names.end(), [](const std::string& a, const std::string& b) {
        int folded = strcasecmp(a.c_str(), b.c_str());
        return folded != 0 ? folded < 0 : a < b;
    });
    return copyFoundName(name);
}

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
