// Printer ports: files and devices, commands, and the system print queue.
#include "platform/print/printer.h"

#include <fcntl.h>
#if __has_include(<linux/lp.h>)
#include <linux/lp.h>
#endif
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/files.h"
#include "platform/host/host.h"
#include "platform/print/command_port.h"
#include "platform/print/print_queue.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PORT_COUNT = 4;
constexpr const char* QUEUE_PREFIX = "cups:";
// A job is collected in memory before it goes to the queue.
constexpr size_t JOB_LIMIT = size_t{16} << 20;

PrinterProblem problems[PORT_COUNT];

void setProblem(int port, PrinterProblem problem) {
    if (port >= 0 && port < PORT_COUNT) problems[port] = std::move(problem);
}

enum TargetKind {
    TARGET_PATH,
    TARGET_COMMAND,
    TARGET_QUEUE,
    TARGET_DIALOG,  // the display's print dialog
    TARGET_NONE,    // not connected
};

struct Target {
    TargetKind kind;
    std::string where;  // the path, the command, or the destination ("" the default)
};

// A character device that can be opened for writing right now.
bool usableDevice(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Where port 0..3 prints: LPT1 to the display's print dialog where it has
// one (the other ports then lead nowhere); else FLETCHWISE_LPTn, else the
// parallel-port device when there is one, else the default print queue.
Target portTarget(int port) {
    if (hostPrintDialog() != nullptr) return {port == 0 ? TARGET_DIALOG : TARGET_NONE, ""};
    std::string variable = "FLETCHWISE_LPT" + std::to_string(port + 1);
    const char* value = std::getenv(variable.c_str());
    if (value != nullptr && value[0] != '\0') {
        if (value[0] == '|') return {TARGET_COMMAND, value + 1};
        if (std::strncmp(value, QUEUE_PREFIX, std::strlen(QUEUE_PREFIX)) == 0)
            return {TARGET_QUEUE, value + std::strlen(QUEUE_PREFIX)};
        return {TARGET_PATH, value};
    }
    std::string device = "/dev/lp" + std::to_string(port);
    if (usableDevice(device)) return {TARGET_PATH, device};
    return {TARGET_QUEUE, ""};
}

bool parseStatus(const char* text, uint8_t& status) {
    if (text == nullptr || text[0] == '\0') return false;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || value < 0 || value > 255) return false;
    status = static_cast<uint8_t>(value);
    return true;
}

// The parallel port's status register as the BIOS reports it: busy comes
// inverted from the hardware already, acknowledge and error are active low.
uint8_t deviceStatus(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return PRINTER_IO_ERROR;
#ifdef LPGETSTATUS
    int raw = 0;
    int result = ::ioctl(fd, LPGETSTATUS, &raw);
    int error = errno;
    ::close(fd);
    if (result == 0) return static_cast<uint8_t>((raw ^ (LP_PACK | LP_PERRORP)) & 0xF8);
#else
    int error = ENOTTY;
    ::close(fd);
#endif
    // A device without a parallel port's status lines (/dev/null, a serial
    // line) takes data whenever it opens for writing.
    return error == ENOTTY || error == EINVAL ? PRINTER_READY : PRINTER_IO_ERROR;
}

// New files are never made among the devices, where a missing printer
// device would otherwise turn into a plain file.
bool mayCreateIn(const std::string& dir) {
    char resolved[PATH_MAX];
    if (::realpath(dir.c_str(), resolved) == nullptr) return false;
    return std::strcmp(resolved, "/dev") != 0 && std::strncmp(resolved, "/dev/", 5) != 0;
}

uint8_t pathStatus(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISCHR(info.st_mode)) return deviceStatus(path);
        if (S_ISDIR(info.st_mode)) return PRINTER_IO_ERROR;
        return ::access(path.c_str(), W_OK) == 0 ? PRINTER_READY : PRINTER_IO_ERROR;
    }
    // A file that can still be created is as good as a ready printer.
    std::string dir = folderOfPath(path);
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !mayCreateIn(dir)) return PRINTER_IO_ERROR;
    return ::access(dir.c_str(), W_OK | X_OK) == 0 ? PRINTER_READY : PRINTER_IO_ERROR;
}

uint8_t queueStatus(int port, const std::string& destination) {
    if (SYSTEM_PRINT_QUEUE == nullptr) {
        setProblem(port, {PRINT_SYSTEM_MISSING, ""});
        return PRINTER_IO_ERROR;
    }
    PrinterProblem problem = SYSTEM_PRINT_QUEUE->check(destination);
    bool ready = problem.trouble == PRINTER_TROUBLE_NONE;
    setProblem(port, std::move(problem));
    return ready ? PRINTER_READY : PRINTER_IO_ERROR;
}

int millisLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(left);
}

// Writes all of it to a non-blocking descriptor, waiting at most
// PRINTER_WAIT_MS for each bit of progress. False on error or when the
// reader stopped taking data; stuck tells which.
bool writeAll(int fd, const char* data, size_t length, bool& stuck) {
    auto deadline = Clock::now() + std::chrono::milliseconds(PRINTER_WAIT_MS);
    while (length > 0) {
        ssize_t written = ::write(fd, data, length);
        if (written > 0) {
            data += written;
            length -= static_cast<size_t>(written);
            deadline = Clock::now() + std::chrono::milliseconds(PRINTER_WAIT_MS);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        int left = millisLeft(deadline);
        if (left == 0) {
            stuck = true;
            return false;
        }
        keepDisplayAnswering();
        // A printer device may not support poll; look again soon either way.
        pollfd waiting{fd, POLLOUT, 0};
        ::poll(&waiting, 1, left < 20 ? left : 20);
    }
    return true;
}

int openPath(const std::string& path) {
    int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    struct stat info;
    bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) return -1;
    if (!exists && mayCreateIn(folderOfPath(path))) flags |= O_CREAT;
    return ::open(path.c_str(), flags, 0666);
}

}  // namespace

struct PrinterStream {
    int port = 0;
    TargetKind kind = TARGET_PATH;
    int fd = -1;
    pid_t child = -1;
    std::string destination;
    std::string title;
    PrinterDocument document = PRINTER_TEXT;
    std::string job;
    bool failed = false;
    bool stuck = false;  // the reader stopped taking data
};

int printerPortOfName(const char* name) {
    if (name == nullptr) return -1;
    size_t length = std::strlen(name);
    if (length == 5 && name[4] == ':') length = 4;
    if (length != 4 || strncasecmp(name, "LPT", 3) != 0) return -1;
    if (name[3] < '1' || name[3] > '4') return -1;
    return name[3] - '1';
}

uint8_t biosPrinterStatus(int port) {
    if (port < 0 || port >= PORT_COUNT) return PRINTER_IO_ERROR;
    setProblem(port, {});
    std::string variable = "FLETCHWISE_LPT" + std::to_string(port + 1) + "_STATUS";
    uint8_t status;
    if (parseStatus(std::getenv(variable.c_str()), status)) return status;
    Target target = portTarget(port);
    switch (target.kind) {
        case TARGET_COMMAND:
            return commandFound(target.where) ? PRINTER_READY : PRINTER_IO_ERROR;
        case TARGET_QUEUE:
            return queueStatus(port, target.where);
        case TARGET_DIALOG:
            return PRINTER_READY;
        case TARGET_NONE:
            return PRINTER_IO_ERROR;
        case TARGET_PATH:
            break;
    }
    return pathStatus(target.where);
}

PrinterProblem printerProblem(int port) {
    if (port < 0 || port >= PORT_COUNT) return {};
    return problems[port];
}

PrinterStream* openPrinterStream(int port) {
    if (port < 0 || port >= PORT_COUNT) return nullptr;
    setProblem(port, {});
    Target target = portTarget(port);
    auto* stream = new PrinterStream;
    stream->port = port;
    stream->kind = target.kind;
    switch (target.kind) {
        case TARGET_NONE:
            delete stream;
            return nullptr;
        case TARGET_DIALOG:
            // Collected and handed to the dialog whole at the close.
            return stream;
        case TARGET_QUEUE:
            if (SYSTEM_PRINT_QUEUE == nullptr) {
                setProblem(port, {PRINT_SYSTEM_MISSING, ""});
                delete stream;
                return nullptr;
            }
            stream->destination = target.where;
            return stream;
        case TARGET_COMMAND:
            // A reader that goes away must fail the write, not end the program.
            ::signal(SIGPIPE, SIG_IGN);
            if (target.where.find_first_not_of(" \t") != std::string::npos)
                stream->fd = startCommand(target.where, stream->child);
            break;
        case TARGET_PATH:
            stream->fd = openPath(target.where);
            break;
    }
    if (stream->fd < 0) {
        delete stream;
        return nullptr;
    }
    return stream;
}

bool printerPortTakesJobs(int port) {
    return port >= 0 && port < PORT_COUNT && portTarget(port).kind == TARGET_QUEUE;
}

void describePrinterJob(PrinterStream* stream, const std::string& title, PrinterDocument document) {
    if (stream == nullptr) return;
    stream->title = title;
    stream->document = document;
}

bool writePrinterStream(PrinterStream* stream, const char* data, size_t length) {
    if (stream == nullptr) return false;
    if (stream->failed) return false;
    if (stream->kind == TARGET_QUEUE || stream->kind == TARGET_DIALOG) {
        if (stream->job.size() + length > JOB_LIMIT)
            stream->failed = true;
        else
            stream->job.append(data, length);
    } else if (!writeAll(stream->fd, data, length, stream->stuck)) {
        stream->failed = true;
    }
    return !stream->failed;
}

bool closePrinterStream(PrinterStream* stream) {
    if (stream == nullptr) return false;
    bool ok = !stream->failed;
    PrinterProblem problem;
    if (stream->kind == TARGET_DIALOG) {
        if (ok) hostPrintDialog()->printText(stream->job.data(), stream->job.size());
    } else if (stream->kind == TARGET_QUEUE) {
        if (ok) {
            std::string title = stream->title.empty() ? "FLETCHWISE PLUS" : stream->title;
            problem = SYSTEM_PRINT_QUEUE->submit(stream->destination, title, stream->document, stream->job);
            ok = problem.trouble == PRINTER_TROUBLE_NONE;
        }
    } else {
        if (::close(stream->fd) != 0) ok = false;
        if (stream->child > 0) {
            int status = 0;
            // A command that stopped reading is not waited for again.
            if (stream->stuck || !waitCommand(stream->child, PRINTER_WAIT_MS, status)) {
                stopCommand(stream->child);
                problem = {PRINT_COMMAND_STUCK, ""};
                ok = false;
            } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || stream->failed) {
                // Ending before it has read everything fails too.
                problem = {PRINT_COMMAND_FAILED, ""};
                ok = false;
            }
        }
    }
    setProblem(stream->port, std::move(problem));
    delete stream;
    return ok;
}
