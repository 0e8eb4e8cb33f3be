// The system print queue through libcups: the ready test and job submission,
// each on a connection of its own with a deadline, in a child process of its
// own. libcups bounds its waits by the deadline but not its retries: a server
// that takes the connection and then fails every send has a request (a job's
// cancel among them) retried for ever. The child is killed at the deadline,
// so no call of it, the clean-up included, outlasts the print's bound.
//
// The server is the one libcups finds (CUPS_SERVER, ~/.cups/client.conf, the
// local socket). The default destination is the one cupsGetDest(NULL, NULL)
// picks from cupsGetDests2 (LPDEST, PRINTER, lpoptions, the server's
// default), none when that one does not exist. "QUEUE/INSTANCE" names an
// instance.
//
// libcups is loaded when the print queue is first asked, not linked: a run
// that never prints maps neither it nor the libraries it brings.
#include <cups/cups.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/base/shared_library.h"
#include "platform/host/host.h"
#include "platform/print/print_queue.h"

namespace {

// Every libcups function the port calls, taken from the library once loaded.
// clang-format off
#define FLETCHWISE_CUPS_FUNCTIONS(X) \
    X(cupsAddOption) \
    X(cupsCancelJob2) \
    X(cupsCreateJob) \
    X(cupsEncryption) \
    X(cupsFinishDocument) \
    X(cupsFreeDests) \
    X(cupsFreeOptions) \
    X(cupsGetDest) \
    X(cupsGetDests2) \
    X(cupsGetOption) \
    X(cupsLastError) \
    X(cupsServer) \
    X(cupsSetServer) \
    X(cupsStartDocument) \
    X(cupsWriteRequestData) \
    X(httpClose) \
    X(httpConnect2) \
    X(httpSetTimeout) \
    X(ippPort)
// clang-format on

// libcups by the soname the program would have linked, loaded on the first
// call; not there or lacking a function, it is no print system.
FLETCHWISE_SHARED_LIBRARY(loadCups, "libcups.so.2", "no print queue", FLETCHWISE_CUPS_FUNCTIONS)

using Clock = std::chrono::steady_clock;

// libcups waits a second before it first asks whether to go on waiting, and
// a request after a given-up one may wait that second again: the deadline
// leaves room for it within PRINTER_WAIT_MS.
constexpr int CONVERSATION_MS = PRINTER_WAIT_MS - 1500;
// The child that holds the conversation is killed this long after it
// started: its own deadline and the time to report and end.
constexpr int CHILD_MS = PRINTER_WAIT_MS - 500;
// A server that let a deadline pass is not asked again for this long, so a
// ready test of four ports waits once, not four times.
constexpr int SILENT_MEMORY_MS = 2000;

// The ready test of all four ports asks about one destination four times
// in a row: an answer is kept this long for the same question.
constexpr int CHECK_MEMORY_MS = 300;

struct Silence {
    std::string server;
    Clock::time_point until;
};
Silence lastSilence;

struct Check {
    std::string server;
    std::string destination;
    PrinterProblem answer;
    Clock::time_point until;
};
Check lastCheck;

bool past(Clock::time_point deadline) {
    return Clock::now() >= deadline;
}

// libcups asks this while a read or write waits: go on until the deadline.
int keepWaiting(http_t*, void* data) {
    keepDisplayAnswering();
    return past(*static_cast<const Clock::time_point*>(data)) ? 0 : 1;
}

// One conversation with the server.
struct Session {
    Clock::time_point deadline;
    http_t* http = nullptr;
    cups_dest_t* dests = nullptr;
    int destCount = 0;
    cups_dest_t* dest = nullptr;

    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        if (dests != nullptr) cupsFreeDests(destCount, dests);
        if (http != nullptr) httpClose(http);
    }
};

// The server libcups will talk to, as CUPS_SERVER and client.conf say now.
std::string currentServer() {
    cupsSetServer(nullptr);
    return cupsServer();
}

bool failed(ipp_status_t status) {
    return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

PrinterProblem serverTrouble(const Session& session) {
    return {past(session.deadline) ? PRINT_SYSTEM_SILENT : PRINT_SYSTEM_DOWN, ""};
}

PrinterProblem destinationState(const cups_dest_t& dest) {
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
    const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
    if (accepting != nullptr && std::strcmp(accepting, "true") != 0) return {PRINT_QUEUE_REJECTING, dest.name};
    if (state != nullptr && std::atoi(state) == IPP_PSTATE_STOPPED) return {PRINT_QUEUE_STOPPED, dest.name};
    return {};
}

// Connects, finds the destination and tells whether it takes jobs now.
PrinterProblem openSession(Session& session, const std::string& destination) {
    session.deadline = Clock::now() + std::chrono::milliseconds(CONVERSATION_MS);
    // CUPS_SERVER and client.conf count as they are now, not as first read.
    std::string server = currentServer();
    session.http =
        httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, CONVERSATION_MS, nullptr);
    if (session.http == nullptr) return serverTrouble(session);
    httpSetTimeout(session.http, 0.1, keepWaiting, &session.deadline);

    session.destCount = cupsGetDests2(session.http, &session.dests);
    // A server without printers answers "not found"; anything worse is the server's.
    ipp_status_t status = cupsLastError();
    if (past(session.deadline) || (session.destCount == 0 && failed(status) && status != IPP_STATUS_ERROR_NOT_FOUND))
        return serverTrouble(session);
    if (destination.empty()) {
        session.dest = cupsGetDest(nullptr, nullptr, session.destCount, session.dests);
        if (session.dest == nullptr) return {PRINT_NO_DEFAULT, ""};
    } else {
        size_t slash = destination.find('/');
        std::string name = destination.substr(0, slash);
        std::string instance = slash == std::string::npos ? "" : destination.substr(slash + 1);
        session.dest =
            cupsGetDest(name.c_str(), instance.empty() ? nullptr : instance.c_str(), session.destCount, session.dests);
        if (session.dest == nullptr) return {PRINT_QUEUE_UNKNOWN, destination};
    }
    return destinationState(*session.dest);
}

PrinterProblem jobTrouble(const Session& session, const char* name) {
    if (past(session.deadline)) return serverTrouble(session);
    switch (cupsLastError()) {
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
            return {PRINT_QUEUE_REJECTING, name};
        case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        case IPP_STATUS_ERROR_INTERNAL:
            return {PRINT_SYSTEM_DOWN, ""};
        default:
            return {PRINT_JOB_REFUSED, name};
    }
}

// Job names travel as UTF-8 text; the program's own text may hold any byte.
std::string plainTitle(const std::string& title) {
    std::string out = title;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    return out;
}

// The resolution a PNG states (its pHYs chunk in dots a metre), to the
// nearest dot an inch; 0 when it states none.
int pngDotsPerInch(const std::string& png) {
    // The signature, then chunks: length, type, data, CRC.
    size_t at = 8;
    while (at + 12 <= png.size()) {
        auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(png[i])); };
        const uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        if (length > png.size() - at - 12) return 0;
        if (png.compare(at + 4, 4, "pHYs") == 0 && length == 9 && byte(at + 16) == 1) {
            const uint32_t perMetre = byte(at + 8) << 24 | byte(at + 9) << 16 | byte(at + 10) << 8 | byte(at + 11);
            return static_cast<int>(std::lround(perMetre * 0.0254));
        }
        if (png.compare(at + 4, 4, "IDAT") == 0) return 0;
        at += 12 + length;
    }
    return 0;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Runs the conversation in a child process and returns what it found. A
// child that has not answered by CHILD_MS is killed: the print system did
// not answer, and is not asked again for a while. One that ended without an
// answer (a crash in the library) counts as a print system not running.
PrinterProblem inChild(const std::string& server, const std::function<PrinterProblem()>& conversation) {
    if (server == lastSilence.server && !past(lastSilence.until)) return {PRINT_SYSTEM_SILENT, ""};
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {PRINT_SYSTEM_DOWN, ""};
    Clock::time_point killAt = Clock::now() + std::chrono::milliseconds(CHILD_MS);
    pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return {PRINT_SYSTEM_DOWN, ""};
    }
    if (child == 0) {
        ::close(ends[0]);
        // A server that hangs up fails the write, not the child; and the
        // child never outlives its bound, even when the program is gone.
        ::signal(SIGPIPE, SIG_IGN);
        ::signal(SIGALRM, SIG_DFL);
        ::alarm((CHILD_MS + 999) / 1000 + 1);
        // Nothing unwinds out of the child into the program's own frames.
        try {
            PrinterProblem found = conversation();
            std::string answer(1, static_cast<char>(found.trouble));
            answer += found.printer;
            _exit(writeAll(ends[1], answer) ? 0 : 1);
        } catch (...) {
            _exit(1);
        }
    }
    ::close(ends[1]);
    std::string answer;
    bool killed = false;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now()).count();
        if (left <= 0) {
            ::kill(child, SIGKILL);
            killed = true;
            break;
        }
        // In slices, with the window answered between them.
        keepDisplayAnswering();
        pollfd waiting{ends[0], POLLIN, 0};
        int ready = ::poll(&waiting, 1, static_cast<int>(left < 50 ? left : 50));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        char buffer[512];
        ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        answer.append(buffer, static_cast<size_t>(got));
    }
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    PrinterProblem found{PRINT_SYSTEM_DOWN, ""};
    if (killed) {
        found = {PRINT_SYSTEM_SILENT, ""};
    } else if (!answer.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        found = {static_cast<PrinterTrouble>(static_cast<unsigned char>(answer[0])), answer.substr(1)};
    }
    if (found.trouble == PRINT_SYSTEM_SILENT)
        lastSilence = {server, Clock::now() + std::chrono::milliseconds(SILENT_MEMORY_MS)};
    return found;
}

PrinterProblem checkDestination(const std::string& destination) {
    if (!loadCups()) return {PRINT_SYSTEM_MISSING, ""};
    std::string server = currentServer();
    if (lastCheck.server == server && lastCheck.destination == destination && !past(lastCheck.until))
        return lastCheck.answer;
    PrinterProblem answer = inChild(server, [&] {
        Session session;
        return openSession(session, destination);
    });
    lastCheck = {server, destination, answer, Clock::now() + std::chrono::milliseconds(CHECK_MEMORY_MS)};
    return answer;
}

PrinterProblem submitInThisProcess(const std::string& destination, const std::string& title, PrinterDocument document,
                                   const std::string& bytes) {
    Session session;
    PrinterProblem ready = openSession(session, destination);
    if (ready.trouble != PRINTER_TROUBLE_NONE) return ready;
    const char* name = session.dest->name;
    const char* format = document == PRINTER_TEXT ? CUPS_FORMAT_TEXT : "image/png";
    cups_option_t* options = nullptr;
    int optionCount = 0;
    if (document == PRINTER_PICTURE) {
        // Otherwise CUPS turns the picture to fit portrait paper its own way.
        optionCount = cupsAddOption("orientation-requested", "4", optionCount, &options);
        optionCount = cupsAddOption("fit-to-page", "true", optionCount, &options);
    } else if (document == PRINTER_SIZED_PICTURE) {
        // Upright, and at the size the picture states, whatever the paper.
        optionCount = cupsAddOption("orientation-requested", "3", optionCount, &options);
        optionCount = cupsAddOption("print-scaling", "none", optionCount, &options);
        const int dpi = pngDotsPerInch(bytes);
        if (dpi > 0) optionCount = cupsAddOption("ppi", std::to_string(dpi).c_str(), optionCount, &options);
    }
    std::string jobTitle = plainTitle(title);
    int job = cupsCreateJob(session.http, name, jobTitle.c_str(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job == 0) return jobTrouble(session, name);
    bool sent = cupsStartDocument(session.http, name, job, jobTitle.c_str(), format, 1) == HTTP_STATUS_CONTINUE &&
                cupsWriteRequestData(session.http, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE &&
                !failed(cupsFinishDocument(session.http, name));
    if (sent) return {};
    PrinterProblem trouble = jobTrouble(session, name);
    // A job without its document would wait in the queue for ever; a server
    // that stopped answering drops it itself.
    if (trouble.trouble != PRINT_SYSTEM_SILENT) cupsCancelJob2(session.http, name, job, 0);
    return trouble;
}

PrinterProblem submitJob(const std::string& destination, const std::string& title, PrinterDocument document,
                         const std::string& bytes) {
    if (!loadCups()) return {PRINT_SYSTEM_MISSING, ""};
    return inChild(currentServer(), [&] { return submitInThisProcess(destination, title, document, bytes); });
}

}  // namespace

const PrintQueue CUPS_PRINT_QUEUE = {checkDestination, submitJob};
