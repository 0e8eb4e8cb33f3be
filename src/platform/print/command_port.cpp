/*
 * Runs a shell command as a child process fed through a pipe, and sees to its end. The caller
 * writes to the descriptor from startCommand, closes it so the command sees end of input, then
 * calls waitCommand; if that gives up, stopCommand ends the process group. Both waits poll every 5
 * ms so that the display is still answered meanwhile.
 */
#include "platform/print/command_port.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/host/host.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Time a stopped command gets to end before it is killed.
constexpr int STOP_GRACE_MS = 500;

bool past(Clock::time_point deadline) {
    return Clock::now() >= deadline;
}

// True once the child has ended, within ms; it is left to be reaped, so its
// process group cannot pass to another.
bool childEnded(pid_t child, int ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        siginfo_t info{};
        // With WNOHANG, waitid also returns 0 while the child still runs; the zeroed si_pid tells
        // the two apart.
        if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child)
            return true;
        if (past(deadline)) return false;
        keepDisplayAnswering();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

// Only the first blank-separated word is looked up, with no shell quoting or expansion: "lpr -P x"
// tests "lpr".
bool commandFound(const std::string& command) {
    size_t start = command.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    size_t end = command.find_first_of(" \t", start);
    std::string program = command.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    size_t from = 0;
    // The bound is inclusive so that an empty last entry counts: "/bin:" gives from = 5, equal to
    // the size, and the empty entry becomes the current directory.
    while (from <= dirs.size()) {
        size_t colon = dirs.find(':', from);
        // Built a character at a time: gcc 12 warns of a false overlap
        // (-Wrestrict) where short strings are assigned or joined.
        std::string candidate(dirs, from, colon == std::string::npos ? std::string::npos : colon - from);
        if (candidate.empty()) candidate.push_back('.');
        candidate.push_back('/');
        candidate.append(program);
        struct stat info;
        // Directories can pass the X_OK test too, hence the check for a regular file.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return true;
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    return false;
}

// True also means the child is reaped, so its pid must not go to stopCommand afterwards. A failed
// wait gives status -1, which does not read as a normal exit.
bool waitCommand(pid_t child, int ms, int& status) {
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) return true;
        if (done < 0 && errno != EINTR) {
            status = -1;
            return true;
        }
        if (past(deadline)) return false;
        keepDisplayAnswering();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void stopCommand(pid_t child) {
    ::kill(-child, SIGTERM);
    childEnded(child, STOP_GRACE_MS);
    ::kill(-child, SIGKILL);
    int status;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

int startCommand(const std::string& command, pid_t& child) {
    int ends[2];
    // Close-on-exec keeps the write end out of the command, which would otherwise hold its own
    // input open; the dup2 copy on standard input stays open.
    if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    // Group 0 makes the child's pid its group id, which stopCommand relies on when it signals
    // -child.
    posix_spawnattr_setpgroup(&attributes, 0);
    // The command starts with the usual signal actions, not the program's.
    sigset_t defaults;
    sigemptyset(&defaults);
    // Ignored signals stay ignored across exec, and the program ignores both of these.
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    // Output the program has buffered goes out before the command's own.
    std::fflush(nullptr);
    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    std::string text = command;
    char* argv[] = {shell, dashC, text.data(), nullptr};
    int failed = ::posix_spawn(&child, shell, &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (failed != 0) {
        ::close(ends[1]);
        return -1;
    }
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    return ends[1];
}
