/*
 * Converts line ends between LF and CR LF, and writes bytes at a file offset in a loop that
 * carries on after short writes. The fault in force is shared state, which writeAt consults only
 * when its caller passes faults.
 */
#include "platform/dos/dos_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/host/host.h"

namespace {

// Large writes go out in pieces of this size.
constexpr size_t WRITE_PIECE = 1 << 20;

bool faultRead = false;
DosFault activeFault = DOS_FAULT_NONE;

}  // namespace

void setDosFault(DosFault fault) {
    // Marks the fault as settled, so a later dosFault does not replace it with the environment's.
    faultRead = true;
    activeFault = fault;
}

DosFault dosFault() {
#ifdef FLETCHWISE_TEST_FAULT_SWITCH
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
            else if (std::strcmp(value, "no-unnamed") == 0)
                activeFault = DOS_FAULT_NO_UNNAMED;
        }
    }
#endif
    return activeFault;
}

std::string toTextLineEnds(const char* data, size_t length) {
    std::string out;
    out.reserve(length + length / 8);
    for (size_t i = 0; i < length; ++i) {
        if (data[i] == '\n') out += '\r';
        out += data[i];
    }
    return out;
}

std::string fromTextLineEnds(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Only the CR right before an LF is dropped: CR CR LF becomes CR LF, and a CR as the last
        // byte stays.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        out += bytes[i];
    }
    return out;
}

bool writeAt(int fd, const char* data, size_t length, off_t at, bool faults) {
    bool half = faults && dosFault() == DOS_FAULT_WRITE_HALF;
    // With the fault on, 5 bytes give a goal of 2: those are really written, then the result is
    // false.
    size_t goal = half ? length / 2 : length;
    for (size_t done = 0; done < goal;) {
        // In pieces, with the window answered between them.
        keepDisplayAnswering();
        size_t piece = goal - done < WRITE_PIECE ? goal - done : WRITE_PIECE;
        ssize_t n = ::pwrite(fd, data + done, piece, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as failure too, since retrying without progress could loop
        // forever.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return !half;
}
