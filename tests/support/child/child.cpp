/*
 * Forks children for the tests, either to execute a program or to run a function of the caller,
 * with limits on time, file size and address space. What execve needs is built before the fork,
 * and a child whose setup fails leaves with status 127. The blocking calls share one routine that
 * sets up the child, drains its pipes and reaps it. A background child is instead polled by its
 * owner, and it must be seen to end before its result is meaningful. Runs as another user also
 * share one folder per process, which keeps the program copies and is removed by the process that
 * made it.
 */
#include "child.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>

extern char** environ;

namespace {

// The environment is built before fork so the child only calls what is safe
// between fork and exec.
std::vector<std::string> childEnvironment(const EnvList& changes) {
    // The map keeps one value per name, so a name found twice in the caller's environment is
    // passed on once, with its last value.
    std::map<std::string, std::string> vars;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const char* eq = std::strchr(*entry, '=');
        if (eq == nullptr) continue;
        vars[std::string(*entry, static_cast<size_t>(eq - *entry))] = eq + 1;
    }
    // Changes apply in order and the last one for a name wins: {A, "1"} followed by {A, ""} leaves
    // A unset.
    for (const auto& [name, value] : changes) {
        if (value.empty())
            vars.erase(name);
        else
            vars[name] = value;
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
    return out;
}

// What execve takes, made before fork: the program, its arguments and the
// environment. The vectors point into the strings, so it is not copied.
struct ExecVectors {
    std::vector<std::string> envStrings;
    std::vector<std::string> words;
    std::vector<char*> envp;
    std::vector<char*> argv;
    ExecVectors(const ExecVectors&) = delete;
    explicit ExecVectors(const ChildRun& run) : envStrings(childEnvironment(run.env)), words{run.program} {
        words.insert(words.end(), run.args.begin(), run.args.end());
        // Pointers are taken only once both string vectors are complete. A later insertion could
        // move the strings, and short ones hold their text inside the string object itself.
        for (std::string& s : envStrings) envp.push_back(s.data());
        envp.push_back(nullptr);
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
    }
};

// Decodes a wait status. A run that timed out keeps status -1 even if the child managed to exit
// before the kill; an exit with 3 gives status 3 and signal 0, a SIGKILL gives status -1 and
// signal 9.
void fillStatus(ChildResult& result, int status) {
    if (WIFEXITED(status) && !result.timedOut) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

// The run's limits on the child about to execute.
void applyLimits(const ChildRun& run) {
    struct Limit {
        decltype(RLIMIT_AS) resource;
        long long bytes;
    };
    const Limit limits[] = {{RLIMIT_FSIZE, run.fileSizeLimit}, {RLIMIT_AS, run.addressSpaceLimit}};
    for (const Limit& l : limits) {
        // Zero is a real limit: a fileSizeLimit of 0 lets the child write no file data at all.
        if (l.bytes < 0) continue;
        // Soft and hard limit are set together, so an unprivileged child cannot raise its own
        // again. By now root may have been given up, and asking for more than the inherited hard
        // limit then ends the child with 127.
        rlimit limit{static_cast<rlim_t>(l.bytes), static_cast<rlim_t>(l.bytes)};
        if (setrlimit(l.resource, &limit) != 0) _exit(127);
    }
}

// An end still at -1 was never opened, so this also cleans up when only one of two pipes could be
// made.
void closePipe(int fds[2]) {
    if (fds[0] >= 0) close(fds[0]);
    if (fds[1] >= 0) close(fds[1]);
}

namespace fs = std::filesystem;

// Every folder from the root down to this one can be searched by others.
bool reachableByAll(const fs::path& folder) {
    std::error_code failure;
    fs::path absolute = fs::absolute(folder, failure);
    if (failure) return false;
    fs::path at;
    for (const fs::path& part : absolute) {
        // Tests each prefix in turn: for /var/tmp that is /, /var and /var/tmp. One folder without
        // the search bit for others is enough to refuse the path.
        at /= part;
        struct stat info;
        if (::stat(at.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !(info.st_mode & S_IXOTH)) return false;
    }
    return true;
}

struct Scratch {
    std::string path;
    pid_t owner = 0;
    std::map<std::string, std::string> copies;  // program -> its copy inside
    Scratch() {
        const char* tmpdir = std::getenv("TMPDIR");
        // The first base that every user can reach and that accepts a new folder wins. If none
        // does, path stays empty and callers must cope with that.
        for (std::string base : {std::string(tmpdir ? tmpdir : ""), std::string("/tmp"), std::string("/var/tmp")}) {
            if (base.empty() || !reachableByAll(base)) continue;
            // mkdtemp replaces the X's in place, so afterwards pattern holds the real folder name.
            std::string pattern = base + "/fletchwise-child-XXXXXX";
            if (::mkdtemp(pattern.data()) == nullptr) continue;
            // Others may pass through to the folders made inside, not list it.
            ::chmod(pattern.c_str(), 0711);
            path = pattern;
            owner = ::getpid();
            return;
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        std::error_code failure;
        // Forked children inherit this object. The process id check keeps one that runs its exit
        // handlers from deleting the folder under its parent.
        if (!path.empty() && ::getpid() == owner) fs::remove_all(path, failure);
    }
};

Scratch& scratch() {
    static Scratch folder;
    return folder;
}

// A copy of the program, runnable by anyone, in the reachable folder (made
// once a process); the program itself when it cannot be made.
std::string reachableCopy(const std::string& program) {
    Scratch& folder = scratch();
    if (folder.path.empty()) return program;
    auto known = folder.copies.find(program);
    if (known != folder.copies.end()) return known->second;
    std::error_code failure;
    // The number keeps programs with the same file name apart: the first goes to program-0, the
    // second to program-1. A failed copy is not recorded, so the next attempt takes the same
    // number again, which is why an existing file may be overwritten.
    fs::path into = fs::path(folder.path) / ("program-" + std::to_string(folder.copies.size()));
    fs::create_directory(into, failure);
    // Set explicitly because the umask may have narrowed the mode at creation. If the folder could
    // not be made this call fails too, so the check below covers both steps.
    fs::permissions(into, fs::perms(0755), failure);
    fs::path copy = into / fs::path(program).filename();
    if (failure || !fs::copy_file(program, copy, fs::copy_options::overwrite_existing, failure) || failure)
        return program;
    fs::permissions(copy, fs::perms(0755), failure);
    if (failure) return program;
    folder.copies[program] = copy.string();
    return copy.string();
}

// Only root can change user; for any other caller userId is ignored and the child runs as the
// caller.
bool asAnotherUser(const ChildRun& run) {
    return run.userId >= 0 && ::geteuid() == 0;
}

// Forks; the child, its working folder, user and standard streams set up,
// calls become, which must not return (it executes a program or exits).
ChildResult runForked(const ChildRun& run, const std::function<void()>& become) {
    ChildResult result;
    int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    if ((run.captureOut && pipe(outPipe) != 0) || (run.captureErr && pipe(errPipe) != 0)) {
        closePipe(outPipe);
        closePipe(errPipe);
        return result;
    }
    pid_t pid = fork();
    if (pid < 0) {
        closePipe(outPipe);
        closePipe(errPipe);
        return result;
    }
    if (pid == 0) {
        if (!run.dir.empty() && chdir(run.dir.c_str()) != 0) _exit(127);
        if (run.userId >= 0 && geteuid() == 0) {
            gid_t id = static_cast<gid_t>(run.userId);
            // The order matters: dropping the groups and changing the group need root, which
            // setuid gives away for good.
            if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(static_cast<uid_t>(run.userId)) != 0)
                _exit(127);
        }
        int devnull = open("/dev/null", O_RDWR);
        if (devnull < 0) _exit(127);
        dup2(devnull, 0);
        dup2(run.captureOut ? outPipe[1] : devnull, 1);
        dup2(run.captureErr ? errPipe[1] : devnull, 2);
        applyLimits(run);
        become();
        _exit(127);
    }
    // The parent must give up its write ends, or its reads would never see the end of the stream.
    if (outPipe[1] >= 0) close(outPipe[1]);
    if (errPipe[1] >= 0) close(errPipe[1]);

    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(run.timeoutMs);
    int fds[2] = {outPipe[0], errPipe[0]};
    std::string* into[2] = {&result.out, &result.err};
    // Runs until both streams reach their end, which needs every holder of a write end to close
    // it, including processes the child itself started.
    while (fds[0] >= 0 || fds[1] >= 0) {
        int wait = -1;
        if (run.timeoutMs > 0) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // The remainder is cut to whole milliseconds, so 0.6 ms left counts as 0 and the time
            // is up.
            if (left.count() <= 0) {
                result.timedOut = true;
                kill(pid, SIGKILL);
                break;
            }
            wait = static_cast<int>(left.count());
        }
        // A closed stream is left out, so the loop waits instead of spinning on it.
        pollfd polled[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        // A timeout or an interrupted call goes back to the top, where the deadline is checked
        // again.
        if (poll(polled, 2, wait) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i] < 0 || !(polled[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            ssize_t got = read(fds[i], buffer, sizeof buffer);
            if (got > 0) {
                // Output past the limit is still read but dropped, so the child never blocks on a
                // full pipe. With a limit of 10, 8 bytes kept and 5 read, room is 2 and only 2 are
                // added.
                size_t room = run.captureLimit > into[i]->size() ? run.captureLimit - into[i]->size() : 0;
                into[i]->append(buffer, std::min(room, static_cast<size_t>(got)));
            } else {
                close(fds[i]);
                fds[i] = -1;
            }
        }
    }
    for (int fd : fds)
        if (fd >= 0) close(fd);

    int status = 0;
    rusage usage{};
    // Without captured streams the time limit is kept here.
    if (run.timeoutMs > 0 && !result.timedOut && !run.captureOut && !run.captureErr) {
        // With WNOHANG wait4 returns 0 while the child runs, so this looks every 2 ms until it
        // ends or the deadline passes.
        while (wait4(pid, &status, WNOHANG, &usage) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                result.timedOut = true;
                kill(pid, SIGKILL);
                wait4(pid, &status, 0, &usage);
                break;
            }
            usleep(2000);
        }
    } else {
        wait4(pid, &status, 0, &usage);
    }
    result.maxRssKb = usage.ru_maxrss;
    fillStatus(result, status);
    return result;
}

}  // namespace

ChildResult runChild(const ChildRun& run) {
    ChildRun copied = run;
    // The original may lie where the user cannot reach it.
    if (asAnotherUser(run)) copied.program = reachableCopy(run.program);
    ExecVectors exec(copied);
    // execve does not search PATH, and it runs after the chdir, so a relative program path counts
    // from run.dir. It returns only on failure, and the child then exits with 127.
    return runForked(copied, [&] { execve(exec.argv[0], exec.argv.data(), exec.envp.data()); });
}

ChildResult runFunction(const ChildRun& run, const std::function<int()>& body) {
    return runForked(run, [&] {
        // Changes only the forked copy's environment; the caller's stays as it was.
        for (const auto& [name, value] : run.env) {
            if (value.empty())
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), value.c_str(), 1);
        }
        // An exception from body ends as 127, the same status as a failed setup.
        int status = 127;
        try {
            status = body();
        } catch (...) {
        }
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        // Only the low byte survives: 256 becomes 0 and -1 becomes 255. _exit skips the exit
        // handlers and static destructors copied from the caller, hence the flushes above.
        _exit(status & 0xFF);
    });
}

std::string reachableScratch() {
    return scratch().path;
}

BackgroundChild startChild(const ChildRun& run, const std::string& outPath, const std::string& errPath) {
    BackgroundChild child;
    ExecVectors exec(run);
    std::string outName = outPath.empty() ? "/dev/null" : outPath;
    std::string errName = errPath.empty() ? "/dev/null" : errPath;
    pid_t pid = fork();
    if (pid < 0) return child;
    if (pid == 0) {
        if (run.ownProcessGroup) setpgid(0, 0);
        if (!run.dir.empty() && chdir(run.dir.c_str()) != 0) _exit(127);
        int in = open("/dev/null", O_RDONLY);
        // Opened after the chdir, so relative names count from run.dir. With O_APPEND both streams
        // can share one file without overwriting each other.
        int out = open(outName.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        int err = open(errName.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // The caller already holds a valid pid by then; this failure shows only later, as status
        // 127 from childEnded.
        if (in < 0 || out < 0 || err < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        applyLimits(run);
        execve(exec.argv[0], exec.argv.data(), exec.envp.data());
        _exit(127);
    }
    child.pid = pid;
    return child;
}

bool childEnded(BackgroundChild& child, int timeoutMs) {
    if (child.ended || child.pid < 0) return true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        rusage usage{};
        pid_t got = wait4(child.pid, &status, WNOHANG, &usage);
        // A negative return means there is no such child left to wait for. It counts as ended, but
        // the status stays -1.
        if (got == child.pid || got < 0) {
            child.ended = true;
            child.result.maxRssKb = usage.ru_maxrss;
            if (got == child.pid) fillStatus(child.result, status);
            return true;
        }
        // Checked after the look at the child, so a timeout of 0 still looks once.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        usleep(2000);
    }
}

// Signals go to the one process, not to its group. They are sent only while the child is unreaped,
// so its pid cannot yet belong to another process. The last wait reaps it after SIGKILL, for up to
// a minute.
void stopChild(BackgroundChild& child, int graceMs) {
    if (childEnded(child, 0)) return;
    kill(child.pid, SIGTERM);
    if (childEnded(child, graceMs)) return;
    kill(child.pid, SIGKILL);
    childEnded(child, 60000);
}
