// Operating-system services over POSIX files.
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fnmatch.h>
#include <vector>

#include "platform/printer.h"

struct DosFile {
    FILE* stream = nullptr;
    bool textMode = false;
    bool printer = false;
    bool pipe = false;
    bool failed = false;  // a write did not get through
};

namespace {

bool faultRead = false;
DosFault activeFault = DOS_FAULT_NONE;

DosFault fault() {
    if (!faultRead) {
        faultRead = true;
        const char* value = std::getenv("FLETCHWISE_TEST_FAULT");
        if (value != nullptr) {
            if (std::strcmp(value, "write-half") == 0) activeFault = DOS_FAULT_WRITE_HALF;
            else if (std::strcmp(value, "create") == 0) activeFault = DOS_FAULT_CREATE;
            else if (std::strcmp(value, "printer-gone") == 0) activeFault = DOS_FAULT_PRINTER_GONE;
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
    out.reserve(length + length / 8);
    for (size_t i = 0; i < length; ++i) {
        if (data[i] == '\n') out += '\r';
        out += data[i];
    }
    return out;
}

// Writes bytes through the fault switch; false when not all got through.
bool writeBytes(FILE* stream, bool printer, const char* data, size_t length) {
    DosFault current = fault();
    if (printer && current == DOS_FAULT_PRINTER_GONE) return false;
    if (current == DOS_FAULT_WRITE_HALF) {
        std::fwrite(data, 1, length / 2, stream);
        return false;
    }
    if (length == 0) return true;
    return std::fwrite(data, 1, length, stream) == length;
}

// The same for a file descriptor, through short writes and signals.
bool writeDescriptor(int fd, const char* data, size_t length) {
    bool half = fault() == DOS_FAULT_WRITE_HALF;
    size_t goal = half ? length / 2 : length;
    size_t done = 0;
    while (done < goal) {
        ssize_t n = ::write(fd, data + done, goal - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return !half;
}

struct FindState {
    std::vector<std::string> names;
    size_t next = 0;
};
FindState findState;

bool copyFoundName(char name[13]) {
    if (findState.next >= findState.names.size()) {
        name[0] = '\0';
        return false;
    }
    const std::string& found = findState.names[findState.next++];
    std::memcpy(name, found.c_str(), found.size() + 1);
    return true;
}

// "MAJOR.MINOR" or "MAJOR"; false when malformed.
bool parseVersion(const char* text, int& major, int& minor) {
    if (text == nullptr) return false;
    const char* p = text;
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
    major = ma;
    minor = mi;
    return true;
}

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

}  // namespace

void setDosFault(DosFault value) {
    faultRead = true;
    activeFault = value;
}

std::string dosResolveName(const char* name) {
    std::string given = name;
    if (given.empty() || pathExists(given)) return given;
    std::string dir = ".";
    std::string base = given;
    size_t slash = given.rfind('/');
    if (slash != std::string::npos) {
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
    return slash == std::string::npos ? best : given.substr(0, slash + 1) + best;
}

DosFile* dosOpen(const char* name, const char* mode) {
    if (name == nullptr || mode == nullptr) return nullptr;
    char kind = mode[0];
    if (kind != 'r' && kind != 'w' && kind != 'a') return nullptr;
    bool plus = false, binary = false;
    for (const char* m = mode + 1; *m != '\0'; ++m) {
        if (*m == '+' && kind == 'r' && !plus) plus = true;
        else if (*m == 'b' && !binary) binary = true;
        else return nullptr;
    }

    int port = printerPortOfName(name);
    if (port >= 0) {
        // Printers are output-only devices.
        if (kind == 'r' && !plus) return nullptr;
        bool isPipe = false;
        FILE* stream = openPrinterStream(port, &isPipe);
        if (stream == nullptr) return nullptr;
        DosFile* file = new DosFile;
        file->stream = stream;
        file->textMode = !binary;
        file->printer = true;
        file->pipe = isPipe;
        return file;
    }

    std::string path = dosResolveName(name);
    // Appending to a file that exists neither creates nor replaces it.
    if (fault() == DOS_FAULT_CREATE && (kind == 'w' || (kind == 'a' && !pathExists(path)))) return nullptr;
    const char* cmode = kind == 'r' ? (plus ? "r+b" : "rb") : (kind == 'w' ? "wb" : "ab");
    FILE* stream = std::fopen(path.c_str(), cmode);
    if (stream == nullptr) return nullptr;
    struct stat info;
    if (::fstat(::fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(stream);
        return nullptr;
    }
    DosFile* file = new DosFile;
    file->stream = stream;
    file->textMode = !binary;
    return file;
}

int dosGetc(DosFile* file) {
    if (file == nullptr) return -1;
    int c = std::getc(file->stream);
    if (c == EOF) return -1;
    if (file->textMode && c == '\r') {
        int next = std::getc(file->stream);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, file->stream);
    }
    return c;
}

char* dosGets(char* buffer, int size, DosFile* file) {
    if (file == nullptr || buffer == nullptr || size <= 0) return nullptr;
    int count = 0;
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
        std::string converted = toTextLineEnds(bytes, length);
        ok = writeBytes(file->stream, file->printer, converted.data(), converted.size());
    } else {
        ok = writeBytes(file->stream, file->printer, bytes, length);
    }
    // A printer that went away should be noticed at the write, not at close.
    if (ok && file->printer && std::fflush(file->stream) != 0) ok = false;
    if (!ok) file->failed = true;
    return ok;
}

bool dosPuts(DosFile* file, const char* text) {
    if (text == nullptr) return false;
    return dosWrite(file, text, std::strlen(text));
}

void dosRewind(DosFile* file) {
    if (file != nullptr) std::rewind(file->stream);
}

bool dosClose(DosFile* file) {
    if (file == nullptr) return false;
    bool ok = !file->failed;
    if (file->printer) {
        if (!closePrinterStream(file->stream, file->pipe)) ok = false;
    } else if (std::fclose(file->stream) != 0) {
        ok = false;
    }
    delete file;
    return ok;
}

bool dosReadFile(const char* name, bool textMode, std::string& contents) {
    contents.clear();
    if (printerPortOfName(name) >= 0) return false;
    DosFile* file = dosOpen(name, textMode ? "r" : "rb");
    if (file == nullptr) return false;
    int c;
    while ((c = dosGetc(file)) >= 0) contents += static_cast<char>(c);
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
    if (fault() == DOS_FAULT_CREATE) return false;

    std::string target = dosResolveName(name);
    std::string dir = ".";
    size_t slash = target.rfind('/');
    if (slash != std::string::npos) dir = slash == 0 ? "/" : target.substr(0, slash);

    std::string temp = dir + "/.fletchwise-XXXXXX";
    std::vector<char> tempName(temp.begin(), temp.end());
    tempName.push_back('\0');
    int fd = ::mkstemp(tempName.data());
    if (fd < 0) return false;

    // The new file keeps the old one's permissions, or gets the usual ones.
    struct stat info;
    if (::stat(target.c_str(), &info) == 0) {
        ::fchmod(fd, info.st_mode & 07777);
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }

    FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) {
        ::close(fd);
        ::unlink(tempName.data());
        return false;
    }
    std::string bytes = textMode ? toTextLineEnds(contents.data(), contents.size()) : contents;
    bool ok = writeBytes(stream, false, bytes.data(), bytes.size());
    if (std::fflush(stream) != 0) ok = false;
    if (ok && ::fsync(::fileno(stream)) != 0) ok = false;
    if (std::fclose(stream) != 0) ok = false;
    if (ok && std::rename(tempName.data(), target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tempName.data());
    return ok;
}

bool dosAppendFile(const char* name, const std::string& contents, bool textMode, bool ownLine) {
    if (name == nullptr || name[0] == '\0' || printerPortOfName(name) >= 0) return false;
    std::string path = dosResolveName(name);
    if (fault() == DOS_FAULT_CREATE && !pathExists(path)) return false;
    // Read access too, for the look at the last byte; a file that may be
    // written but not read is appended to without it.
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    bool readable = fd >= 0;
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    off_t oldLength = info.st_size;
    std::string bytes = textMode ? toTextLineEnds(contents.data(), contents.size()) : contents;
    bool ok = true;
    if (ownLine && readable && oldLength > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, oldLength - 1) != 1) ok = false;
        // After a lone CR the LF alone completes the CR LF.
        if (last == '\r') bytes.insert(0, "\n");
        else if (last != '\n') bytes.insert(0, textMode ? "\r\n" : "\n");
    }
    if (ok) ok = writeDescriptor(fd, bytes.data(), bytes.size());
    // A half-written record would shift every record appended after it.
    if (!ok && ::ftruncate(fd, oldLength) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    return ok;
}

// Names longer than 12 characters cannot be given back in the 8.3 record and
// are skipped rather than cut, since a cut name would not open.
bool dosFindFirst(const char* pattern, char name[13]) {
    findState = FindState{};
    DIR* listing = ::opendir(".");
    if (listing == nullptr || pattern == nullptr) {
        if (listing != nullptr) ::closedir(listing);
        name[0] = '\0';
        return false;
    }
    while (dirent* entry = ::readdir(listing)) {
        size_t length = std::strlen(entry->d_name);
        if (length == 0 || length > 12) continue;
        if (::fnmatch(pattern, entry->d_name, FNM_CASEFOLD) != 0) continue;
        struct stat info;
        if (::stat(entry->d_name, &info) != 0 || !S_ISREG(info.st_mode)) continue;
        findState.names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    // As the upper-case names of the original platform sort; byte order breaks ties.
    std::sort(findState.names.begin(), findState.names.end(),
              [](const std::string& a, const std::string& b) {
                  int folded = strcasecmp(a.c_str(), b.c_str());
                  return folded != 0 ? folded < 0 : a < b;
              });
    return copyFoundName(name);
}

bool dosFindNext(char name[13]) { return copyFoundName(name); }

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

int dosRunCommand(const char* line) {
    if (line == nullptr) return 1;
    // Words separated by blanks or tabs; anything but the utility's own
    // lines is refused, so no program data ever reaches a shell.
    std::vector<std::string> words;
    std::string word;
    for (const char* p = line;; ++p) {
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
