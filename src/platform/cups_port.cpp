// The system print queue through libcups: ready test and job submission,
// each on its own connection with a deadline.
#include "platform/cups_port.h"

#include <cups/cups.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/screenshot.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Deadline {
    Clock::time_point end;
};

bool past(const Deadline& deadline) { return Clock::now() >= deadline.end; }

// libcups asks each time a read or write has waited a while: keep waiting
// until the deadline, then give up.
int keepWaiting(http_t*, void* data) { return past(*static_cast<const Deadline*>(data)) ? 0 : 1; }

// One conversation with the server.
struct Session {
    Deadline deadline;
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

PrintOutcome serverTrouble(const Session& session) {
    return {past(session.deadline) ? PRINT_SYSTEM_NOT_ANSWERING : PRINT_SYSTEM_DOWN, ""};
}

bool failed(ipp_status_t status) { return status > IPP_STATUS_OK_EVENTS_COMPLETE; }

// Connects, finds the destination and tells whether it takes jobs now.
PrintOutcome openSession(Session& session, const std::string& destination) {
    session.deadline.end = Clock::now() + std::chrono::milliseconds(PRINT_JOB_BOUND_MS);
    // Forget a server found earlier: CUPS_SERVER and client.conf count as they are now.
    cupsSetServer(nullptr);
    session.http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                PRINT_JOB_BOUND_MS, nullptr);
    if (session.http == nullptr) return serverTrouble(session);
    httpSetTimeout(session.http, 0.1, keepWaiting, &session.deadline);

    session.destCount = cupsGetDests2(session.http, &session.dests);
    // A server without printers answers "not found"; anything worse is the server's.
    ipp_status_t status = cupsLastError();
    if (session.destCount == 0 && failed(status) && status != IPP_STATUS_ERROR_NOT_FOUND)
        return serverTrouble(session);
    if (destination.empty()) {
        session.dest = cupsGetDest(nullptr, nullptr, session.destCount, session.dests);
        if (session.dest == nullptr) return {PRINT_NO_PRINTER, ""};
    } else {
        size_t slash = destination.find('/');
        std::string name = destination.substr(0, slash);
        std::string instance = slash == std::string::npos ? "" : destination.substr(slash + 1);
        session.dest = cupsGetDest(name.c_str(), instance.empty() ? nullptr : instance.c_str(), session.destCount,
                                   session.dests);
        if (session.dest == nullptr) return {PRINT_PRINTER_UNKNOWN, destination};
    }
    const cups_dest_t& dest = *session.dest;
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
    const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
    bool rejects = accepting != nullptr && std::strcmp(accepting, "true") != 0;
    bool stopped = state != nullptr && std::atoi(state) == IPP_PSTATE_STOPPED;
    if (rejects || stopped) return {PRINT_NOT_ACCEPTING, dest.name};
    return {};
}

PrintOutcome jobTrouble(const Session& session, const char* name) {
    if (past(session.deadline)) return {PRINT_SYSTEM_NOT_ANSWERING, ""};
    switch (cupsLastError()) {
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
            return {PRINT_NOT_ACCEPTING, name};
        case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        case IPP_STATUS_ERROR_INTERNAL:
            return {PRINT_SYSTEM_DOWN, ""};
        default:
            return {PRINT_JOB_REFUSED, name};
    }
}

// Job names travel as UTF-8; the program's text may hold any byte.
std::string plainTitle(const std::string& title) {
    std::string out = title;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    return out;
}

PrintOutcome submit(const std::string& destination, const std::string& title, const char* format,
                    const std::string& document, int optionCount, cups_option_t* options) {
    Session session;
    PrintOutcome ready = openSession(session, destination);
    if (ready.problem != PRINT_OK) return ready;
    const char* name = session.dest->name;
    std::string jobTitle = plainTitle(title);
    int job = cupsCreateJob(session.http, name, jobTitle.c_str(), optionCount, options);
    if (job == 0) return jobTrouble(session, name);
    bool sent = cupsStartDocument(session.http, name, job, jobTitle.c_str(), format, 1) == HTTP_STATUS_CONTINUE &&
                cupsWriteRequestData(session.http, document.data(), document.size()) == HTTP_STATUS_CONTINUE &&
                !failed(cupsFinishDocument(session.http, name));
    if (sent) return {};
    PrintOutcome outcome = jobTrouble(session, name);
    // A job without its document would wait in the queue; a server that
    // stopped answering is left to drop it.
    if (outcome.problem != PRINT_SYSTEM_NOT_ANSWERING) cupsCancelJob2(session.http, name, job, 0);
    return outcome;
}

PrintOutcome checkDestination(const std::string& destination) {
    Session session;
    return openSession(session, destination);
}

PrintOutcome printText(const std::string& destination, const std::string& title, const std::string& bytes) {
    return submit(destination, title, CUPS_FORMAT_TEXT, bytes, 0, nullptr);
}

PrintOutcome printImage(const std::string& destination, const std::string& title, const InkImage& ink) {
    std::string grey(ink.size(), '\xff');
    for (size_t i = 0; i < ink.size(); ++i)
        if (ink[i]) grey[i] = 0;
    std::string png;
    if (!encodePng(reinterpret_cast<const uint8_t*>(grey.data()), 640, 480, 1, png)) return {PRINT_JOB_REFUSED, ""};
    cups_option_t* options = nullptr;
    int count = 0;
    // Without a landscape request CUPS turns the picture onto portrait paper.
    count = cupsAddOption("orientation-requested", "4", count, &options);
    count = cupsAddOption("fit-to-page", "true", count, &options);
    PrintOutcome outcome = submit(destination, title, "image/png", png, count, options);
    cupsFreeOptions(count, options);
    return outcome;
}

}  // namespace

const JobPort CUPS_JOB_PORT = {checkDestination, printText, printImage};
