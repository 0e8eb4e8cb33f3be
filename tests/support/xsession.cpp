/*
 * Finds a free display number, starts an X server there and a window manager on it, then answers
 * questions about windows by running one command-line X tool per question. startXSession fills the
 * XSession the other functions read; the tools reach the right screen through the DISPLAY value
 * that serverUp stores in it. No connection is held between calls, so an answer is the state at
 * that moment. A successful start is paired with stopXSession.
 */
#include "xsession.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// With the count below, displays 90 to 289 are tried.
const int FIRST_DISPLAY = 90;
const int DISPLAYS_TRIED = 200;

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The pid in an X server's lock file, -1 when there is none.
long lockOwner(int display) {
    // The file holds the pid as text padded with blanks, which >> skips. Text that is no number
    // sets pid to 0, so the stream is tested, not the value.
    std::ifstream lock("/tmp/.X" + std::to_string(display) + "-lock");
    long pid = -1;
    if (!(lock >> pid)) return -1;
    return pid;
}

bool socketExists(int display) {
    return fileExists("/tmp/.X11-unix/X" + std::to_string(display));
}

// Our server on that display once it answers; false when it gave up (the
// display was taken) or never came up.
bool serverUp(XSession& session, int display) {
    // The 10 seconds count the pauses alone: 500 rounds of 20 ms, with the probes' time on top.
    for (int waited = 0; waited < 10000; waited += 20) {
        if (childEnded(session.server, 0)) return false;
        // Another process may have taken the number since it was looked at, and its server would
        // answer here too; the pid in the lock tells ours from it.
        if (lockOwner(display) == session.server.pid && socketExists(display)) {
            // Set before the probe, since runXTool passes it on as DISPLAY.
            session.display = ":" + std::to_string(display);
            ChildResult probe = runXTool(session, "xdotool", {"getdisplaygeometry"}, 5000);
            if (probe.status == 0) return true;
        }
        pause(20);
    }
    return false;
}

}  // namespace

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

bool startXSession(XSession& session, int width, int height, std::string* why) {
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "wmctrl", "import"}) {
        if (findProgram(tool).empty()) {
            *why = std::string(tool) + " is missing: run scripts/setup.sh";
            return false;
        }
    }
    session.width = width;
    session.height = height;
    // Each test process has its own server; the first free display number is
    // the one whose lock our server gets.
    int start = FIRST_DISPLAY + static_cast<int>(getpid() % DISPLAYS_TRIED);
    for (int i = 0; i < DISPLAYS_TRIED; ++i) {
        // Wraps round the range: pid 12345 starts at 90 + 145 = 235, and for i = 60 the display is
        // 90 + 205 % 200 = 95.
        int display = FIRST_DISPLAY + (start - FIRST_DISPLAY + i) % DISPLAYS_TRIED;
        // Two processes can both pass this for one number; serverUp settles who got it.
        if (lockOwner(display) > 0 || socketExists(display)) continue;
        ChildRun run;
        run.program = findProgram("Xvfb");
        // Without -noreset the server would reset itself whenever its last client leaves, and the
        // probes come and go one by one.
        run.args = {":" + std::to_string(display),
                    "-screen",
                    "0",
                    std::to_string(width) + "x" + std::to_string(height) + "x24",
                    "-nolisten",
                    "tcp",
                    "-noreset"};
        session.server = startChild(run, "", "");
        // A server that cannot even be launched would fail on the other numbers as well.
        if (session.server.pid < 0) break;
        if (serverUp(session, display)) {
            ChildRun wm;
            wm.program = findProgram("openbox");
            wm.env = {{"DISPLAY", session.display}};
            session.windowManager = startChild(wm, "", "");
            // The manager is up once it has claimed the screen.
            for (int waited = 0; waited < 10000; waited += 50) {
                ChildResult check = runXTool(session, "wmctrl", {"-m"}, 5000);
                if (check.status == 0) return true;
                pause(50);
            }
            *why = "openbox did not start on " + session.display;
            stopXSession(session);
            return false;
        }
        stopChild(session.server);
    }
    *why = "no X server could be started";
    return false;
}

void stopXSession(XSession& session) {
    // The manager is a client of the server, so it goes first.
    stopChild(session.windowManager);
    stopChild(session.server);
}

ChildResult runXTool(const XSession& session, const std::string& tool, const std::vector<std::string>& args,
                     int timeoutMs) {
    ChildRun run;
    run.program = findProgram(tool);
    run.args = args;
    run.env = {{"DISPLAY", session.display}};
    run.captureOut = run.captureErr = true;
    run.timeoutMs = timeoutMs;
    return runChild(run);
}

std::string findWindowOf(const XSession& session, int pid, int timeoutMs) {
    // With <= a timeout of 0 still gets one look.
    for (int waited = 0; waited <= timeoutMs; waited += 50) {
        ChildResult found = runXTool(session, "xdotool", {"search", "--onlyvisible", "--pid", std::to_string(pid)});
        std::string id = found.out.substr(0, found.out.find('\n'));
        if (found.status == 0 && !id.empty()) return id;
        pause(50);
    }
    return "";
}

WindowSize windowSize(const XSession& session, const std::string& window) {
    WindowSize size;
    if (window.empty()) return size;
    ChildResult geometry = runXTool(session, "xdotool", {"getwindowgeometry", "--shell", window});
    std::stringstream lines(geometry.out);
    std::string line;
    while (std::getline(lines, line)) {
        // The tool prints lines such as WIDTH=640; 6 and 7 are the lengths of the prefixes.
        // Without such a line the size stays 0.
        if (line.rfind("WIDTH=", 0) == 0) size.width = std::atoi(line.c_str() + 6);
        if (line.rfind("HEIGHT=", 0) == 0) size.height = std::atoi(line.c_str() + 7);
    }
    return size;
}

std::string windowTitle(const XSession& session, const std::string& window) {
    if (window.empty()) return "";
    ChildResult name = runXTool(session, "xdotool", {"getwindowname", window});
    std::string title = name.out;
    while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
    return title;
}

Image captureWindow(const XSession& session, const std::string& window, const std::string& pngPath) {
    // Without a window import would wait for one to be clicked.
    if (window.empty()) return Image{};
    ChildResult taken = runXTool(session, "import", {"-window", window, "png24:" + pngPath});
    if (taken.status != 0) return Image{};
    return loadPng(pngPath);
}
