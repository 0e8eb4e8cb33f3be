// Printer ports and the screen-printing service.
#include "platform/printer.h"

#include <fcntl.h>
#if __has_include(<linux/lp.h>)
#include <linux/lp.h>
#endif
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

// Where port 0..3 prints: FLETCHWISE_LPTn or the parallel-port device.
std::string portTarget(int port) {
    // Ports count from 0 and the names from 1 here, while the device names count from 0: port 0
    // reads FLETCHWISE_LPT1 and falls back to /dev/lp0.
    std::string variable = "FLETCHWISE_LPT" + std::to_string(port + 1);
    const char* value = std::getenv(variable.c_str());
    // An empty value counts as unset, so the result always has a first character for callers to
    // test. A leading '|' is left on, since it is what tells them the target is a command.
    if (value != nullptr && value[0] != '\0') return value;
    return "/dev/lp" + std::to_string(port);
}

// Judges a command without running it, by looking up its first word alone: " lpr -o raw" checks
// for "lpr". Shell syntax is not interpreted.
bool programOnPath(const std::string& command) {
    size_t start = command.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    size_t end = command.find_first_of(" \t", start);
    std::string program = command.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // As in the shell, a name with a slash is a path of its own and PATH is not searched.
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    size_t from = 0;
    // The bound includes the length itself so that an empty last entry is still visited: "/bin:"
    // leaves from at 5, which equals the size.
    while (from <= dirs.size()) {
        size_t colon = dirs.find(':', from);
        std::string dir = dirs.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        // An empty PATH entry means the current directory.
        if (dir.empty()) dir = ".";
        std::string candidate = dir + "/" + program;
        struct stat info;
        // Directories can pass the X_OK test too, so only a regular file counts as a program.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return true;
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    return false;
}

// Base 0 lets the text be hexadecimal, octal or decimal: "0x90", "0220" and "144" all give 144.
// status is written only on success.
bool parseStatus(const char* text, uint8_t& status) {
    if (text == nullptr || text[0] == '\0') return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old error would look like a bad
    // number.
    errno = 0;
    long value = std::strtol(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || value < 0 || value > 255) return false;
    status = static_cast<uint8_t>(value);
    return true;
}

constexpr uint8_t STATUS_READY = 0x90;
constexpr uint8_t STATUS_IO_ERROR = 0x08;

// The parallel port's status register as the BIOS reports it: busy comes
// inverted from the hardware already, acknowledge and error are active low.
uint8_t deviceStatus(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return STATUS_IO_ERROR;
#ifdef LPGETSTATUS
    int raw = 0;
    int result = ::ioctl(fd, LPGETSTATUS, &raw);
    // Saved at once, because close may overwrite errno before it is examined below.
    int error = errno;
    ::close(fd);
    // An idle printer reads 0xD8; flipping acknowledge (0x40) and error (0x08) gives 0x90, which
    // is STATUS_READY. The mask drops the low three bits, which are not printer status lines.
    if (result == 0) return static_cast<uint8_t>((raw ^ (LP_PACK | LP_PERRORP)) & 0xF8);
#else
    int error = ENOTTY;
    ::close(fd);
#endif
    // A device without a parallel port's status lines (/dev/null, a serial
    // line) takes data whenever it opens for writing.
    return error == ENOTTY || error == EINVAL ? STATUS_READY : STATUS_IO_ERROR;
}

uint8_t pathStatus(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISCHR(info.st_mode)) return deviceStatus(path);
        if (S_ISDIR(info.st_mode)) return STATUS_IO_ERROR;
        return ::access(path.c_str(), W_OK) == 0 ? STATUS_READY : STATUS_IO_ERROR;
    }
    // A file that can still be created is as good as a ready printer.
    size_t slash = path.rfind('/');
    // "out.txt" gives ".", "/out.txt" gives "/" and "/tmp/a/out.txt" gives "/tmp/a".
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return STATUS_IO_ERROR;
    // Making a new entry takes both write and search permission on the directory.
    return ::access(dir.c_str(), W_OK | X_OK) == 0 ? STATUS_READY : STATUS_IO_ERROR;
}

// --- The host's print dialog: LPT1 when the display has one ---

struct DialogJob {
    // open_memstream fills in bytes and size, which can be relied on only after a flush or close.
    // The buffer then belongs to this program and must be freed.
    FILE* stream = nullptr;  // collects the printout until it is closed
    char* bytes = nullptr;
    size_t size = 0;
};
// There is one job at a time; a non-null stream marks the port as taken.
DialogJob dialogJob;

const PrintDialog* dialogOf(int port) { return port == 0 ? display().printDialog : nullptr; }

// --- The screen-printing service ---

enum PrinterLanguage { LANGUAGE_NONE, LANGUAGE_PCL, LANGUAGE_IBM };

// Loading and configuring are separate steps that may come in either order; printing needs both.
struct ScreenPrintService {
    bool loaded = false;
    bool configured = false;
    PrinterLanguage language = LANGUAGE_NONE;
    bool darkIsInk = true;
};
ScreenPrintService service;

PrinterLanguage languageOfType(const char* type) {
    static const char* const PCL_TYPES[] = {"hpdefault",    "deskjet",      "laserjet",
                                            "laserjetii",   "paintjet",     "quietjet",
                                            "quietjetplus", "ruggedwriter", "ruggedwriterwide",
                                            "thinkjet"};
    static const char* const IBM_TYPES[] = {"graphics", "graphicswide", "thermal",
                                            "color1",   "color4",       "color8"};
    for (const char* known : PCL_TYPES)
        if (strcasecmp(type, known) == 0) return LANGUAGE_PCL;
    for (const char* known : IBM_TYPES)
        if (strcasecmp(type, known) == 0) return LANGUAGE_IBM;
    return LANGUAGE_NONE;
}

// One bit a pixel, row after row, true where the printer puts ink. Ink
// depends only on the colour a number shows, so it is decided per number.
std::vector<bool> inkBitmap(bool darkIsInk) {
    bool inkOf[16];
    for (int c = 0; c < 16; ++c) {
        uint32_t rgb = vgaRgb(displayedColour(c));
        double luminance = 0.299 * ((rgb >> 16) & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * (rgb & 0xFF);
        // With darkIsInk, black (0) is ink and white (255) is not; without it the comparison turns
        // round and white becomes ink.
        inkOf[c] = (luminance < 128.0) == darkIsInk;
    }
    std::vector<bool> ink(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            ink[static_cast<size_t>(y) * SCREEN_WIDTH + x] = inkOf[screenPixel(x, y) & 15];
    return ink;
}

// PCL raster at 100 dots an inch, so 640 pixels come out 6.4 inches wide. The 80 in each row's
// header is the byte count, 640 / 8, and must agree with the inner loop.
std::string pclImage(const std::vector<bool>& ink) {
    std::string out = "\x1b" "E" "\x1b*t100R" "\x1b*r1A";
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        out += "\x1b*b80W";
        for (int byte = 0; byte < SCREEN_WIDTH / 8; ++byte) {
            unsigned char bits = 0;
            // The leftmost pixel goes in the highest bit.
            for (int bit = 0; bit < 8; ++bit)
                if (ink[static_cast<size_t>(y) * SCREEN_WIDTH + byte * 8 + bit]) bits |= 0x80 >> bit;
            out += static_cast<char>(bits);
        }
    }
    out += "\x1b*rB\x0c";
    return out;
}

// Prints bands of eight rows, each byte being one column with its top pixel in the highest bit.
// The line spacing of 24/216 inch equals eight dots at 72 an inch, so the bands meet without gaps.
std::string ibmImage(const std::vector<bool>& ink) {
    std::string out = "\x1b" "3";
    out += static_cast<char>(24);
    for (int band = 0; band < SCREEN_HEIGHT / 8; ++band) {
        out += "\x1bL";
        // The column count, low byte first: 0x80 + 2 * 256 = 640. It must match SCREEN_WIDTH, or
        // the printer would take picture bytes for text or the reverse.
        out += static_cast<char>(0x80);
        out += static_cast<char>(0x02);
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            unsigned char bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (ink[static_cast<size_t>(band * 8 + bit) * SCREEN_WIDTH + x]) bits |= 0x80 >> bit;
            out += static_cast<char>(bits);
        }
        out += "\r\n";
    }
    // Puts the normal line spacing back before ejecting the page, so later text is not squeezed.
    out += "\x1b" "2" "\x0c";
    return out;
}

}  // namespace

int printerPortOfName(const char* name) {
    if (name == nullptr) return -1;
    size_t length = std::strlen(name);
    if (length == 5 && name[4] == ':') length = 4;
    // "lpt2:" gives port 1, while "LPT10" keeps its length of 5 and is refused.
    if (length != 4 || strncasecmp(name, "LPT", 3) != 0) return -1;
    if (name[3] < '1' || name[3] > '4') return -1;
    return name[3] - '1';
}

uint8_t biosPrinterStatus(int port) {
    if (port < 0 || port > 3) return STATUS_IO_ERROR;
    std::string variable = "FLETCHWISE_LPT" + std::to_string(port + 1) + "_STATUS";
    uint8_t status;
    // A valid emulated status wins over the dialog and the real target alike.
    if (parseStatus(std::getenv(variable.c_str()), status)) return status;
    if (display().printDialog) return dialogOf(port) ? STATUS_READY : STATUS_IO_ERROR;
    std::string target = portTarget(port);
    if (target[0] == '|') return programOnPath(target.substr(1)) ? STATUS_READY : STATUS_IO_ERROR;
    return pathStatus(target);
}

// The stream must be ended with closePrinterStream, given the isPipe value set here, because a
// pipe and a file close differently. isPipe may be null.
FILE* openPrinterStream(int port, bool* isPipe) {
    if (port < 0 || port > 3) return nullptr;
    if (display().printDialog) {
        if (!dialogOf(port) || dialogJob.stream) return nullptr;
        if (isPipe != nullptr) *isPipe = false;
        dialogJob.stream = ::open_memstream(&dialogJob.bytes, &dialogJob.size);
        return dialogJob.stream;
    }
    std::string target = portTarget(port);
    if (target[0] == '|') {
        // A reader that goes away must fail the write, not end the program.
        std::signal(SIGPIPE, SIG_IGN);
        // Empties the output buffers before the new process starts, so it holds no copy of
        // unwritten data.
        std::fflush(nullptr);
        FILE* stream = ::popen(target.c_str() + 1, "w");
        if (isPipe != nullptr) *isPipe = stream != nullptr;
        return stream;
    }
    if (isPipe != nullptr) *isPipe = false;
    struct stat info;
    if (::stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return nullptr;
    // Appending lets successive printouts to one file follow each other.
    return std::fopen(target.c_str(), "ab");
}

bool closePrinterStream(FILE* stream, bool isPipe) {
    if (stream == nullptr) return false;
    // No dialog job means a null dialogJob.stream, which cannot match here because a null stream
    // was turned away above.
    if (stream == dialogJob.stream) {
        // Closing completes bytes and size, so it has to come before they are handed to the
        // dialog.
        bool ok = std::fclose(stream) == 0;
        if (ok) display().printDialog->printText(dialogJob.bytes, dialogJob.size);
        std::free(dialogJob.bytes);
        // Clearing the job lets port 0 be opened again, even after a failed close.
        dialogJob = DialogJob{};
        return ok;
    }
    if (isPipe) {
        bool flushed = std::fflush(stream) == 0;
        // pclose stands first so that a failed flush cannot skip it and leave the child process
        // uncollected.
        return ::pclose(stream) != -1 && flushed;
    }
    return std::fclose(stream) == 0;
}

void loadScreenPrintService() { service.loaded = true; }

bool configureScreenPrintService(const char* type, bool darkIsInk) {
    PrinterLanguage language = languageOfType(type);
    // An unknown type leaves the earlier configuration as it was.
    if (language == LANGUAGE_NONE) return false;
    service.configured = true;
    service.language = language;
    service.darkIsInk = darkIsInk;
    return true;
}

void resetScreenPrintService() { service = ScreenPrintService{}; }

void biosPrintScreen() {
    if (!service.loaded || !service.configured || !graphicsOpen()) return;
    std::vector<bool> ink = inkBitmap(service.darkIsInk);
    if (const PrintDialog* dialog = dialogOf(0)) {
        // vector<bool> packs its bits and has no plain array to point to, so the dots are copied
        // to one byte each, 1 for ink.
        std::vector<uint8_t> dots(ink.begin(), ink.end());
        dialog->printImage(dots.data(), SCREEN_WIDTH, SCREEN_HEIGHT);
        return;
    }
    std::string bytes = service.language == LANGUAGE_PCL ? pclImage(ink) : ibmImage(ink);
    DosFile* printer = dosOpen("LPT1", "wb");
    if (printer == nullptr) return;
    // Picture data can contain zero bytes, so the length is passed explicitly.
    dosWrite(printer, bytes.data(), bytes.size());
    dosClose(printer);
}
