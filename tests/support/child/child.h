// Runs a program as a child process, for the tests, benchmarks and fuzzers
// that drive the real binary.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using EnvList = std::vector<std::pair<std::string, std::string>>;

struct ChildRun {
    std::string program;            // path of the program to run
    std::vector<std::string> args;  // its arguments, after its name
    std::string dir;                // working directory; empty keeps the caller's
    EnvList env;                    // set over the caller's environment; an empty value unsets
    bool captureOut = false;        // standard output kept in ChildResult::out, else /dev/null
    bool captureErr = false;        // standard error kept in ChildResult::err, else /dev/null
    int timeoutMs = 0;              // killed after this long; 0 waits for ever
    size_t captureLimit = 1 << 24;  // bytes kept of each captured stream
    // Run by root: as this user and group alone (-1: as the caller). The
    // program is then run from a copy in reachableScratch(), which the user
    // can reach wherever the original lies.
    int userId = -1;
    // startChild: in a process group of its own, out of reach of the job
    // control of the caller's group (a server a test stops on purpose must
    // not be continued by the kernel when that group loses its last
    // outside parent).
    bool ownProcessGroup = false;
    // The largest file the child may write, in bytes (as ulimit -f sets it,
    // a quota or a container's limit); negative: the caller's limit.
    long long fileSizeLimit = -1;
    // The most address space the child may map, in bytes; negative: the
    // caller's limit.
    long long addressSpaceLimit = -1;
};

struct ChildResult {
    int status = -1;        // exit status, or -1 when killed, timed out or not started
    int signal = 0;         // the signal that ended it, 0 when it exited
    bool timedOut = false;  // killed at the time limit
    std::string out;        // captured standard output
    std::string err;        // captured standard error
    long maxRssKb = 0;      // peak resident memory of the child
};

// Standard input is /dev/null. Returns once the child has ended and been
// reaped; a child that could not start has status 127 (or -1 with no fork).
ChildResult runChild(const ChildRun& run);

// Runs body in a forked copy of the caller, set up as runChild sets up a
// program (dir, env, userId, captures, time limit; program and args unused):
// the status is what body returns. Standard output and error are flushed
// before it ends. For a single-threaded caller.
ChildResult runFunction(const ChildRun& run, const std::function<int()>& body);

// A folder of this process's that every user can reach (each folder above it
// searchable by all; itself searchable, not readable, by others), made under
// the system's temporary folder at the first call and removed, with all in
// it, when the process ends. What a child run as another user needs (its
// working folder and files, a copy of its program) goes there, so it can
// reach them even where the caller's own folders are closed to it. Empty
// when none could be made.
std::string reachableScratch();

// A child that runs beside the caller (a server, a program driven from
// outside), its standard output and error going to files.
struct BackgroundChild {
    pid_t pid = -1;
    bool ended = false;
    ChildResult result;  // once ended
};
// Starts run (its capture and time settings unused) with standard output
// appended to outPath and standard error to errPath (empty: /dev/null).
// pid is -1 when it could not be started.
BackgroundChild startChild(const ChildRun& run, const std::string& outPath, const std::string& errPath);
// True once the child has ended (reaped, result filled in); waits up to
// timeoutMs for that, 0 only looks.
bool childEnded(BackgroundChild& child, int timeoutMs);
// Ends the child unless it has ended: SIGTERM, then SIGKILL after graceMs.
void stopChild(BackgroundChild& child, int graceMs = 2000);
