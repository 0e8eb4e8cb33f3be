// A private X display for the tests of the real window: Xvfb with the
// openbox window manager, both started and stopped by pid, and the X tools
// that drive and photograph windows on it (xdotool, wmctrl, ImageMagick's
// import).
#pragma once

#include <string>
#include <vector>

#include "child.h"
#include "e2e.h"

struct XSession {
    std::string display;  // ":N"
    int width = 0, height = 0;
    BackgroundChild server;
    BackgroundChild windowManager;
};

// The path of a program found on PATH; empty when there is none.
std::string findProgram(const std::string& name);

// Starts a screen of that size on the first free display from :90 on and a
// window manager on it. False, with the reason in *why, when a tool is
// missing or the server does not come up.
bool startXSession(XSession& session, int width, int height, std::string* why);
void stopXSession(XSession& session);

// Runs an X tool on the session's display; output and status.
ChildResult runXTool(const XSession& session, const std::string& tool, const std::vector<std::string>& args,
                     int timeoutMs = 15000);

// A window on the display: its id, size and picture.
struct WindowSize {
    int width = 0, height = 0;
};
// The first visible window of the process, waiting up to timeoutMs for it;
// empty when there is none.
std::string findWindowOf(const XSession& session, int pid, int timeoutMs);
WindowSize windowSize(const XSession& session, const std::string& window);
std::string windowTitle(const XSession& session, const std::string& window);
// The window's picture as the X server holds it; invalid when it cannot be
// taken. No window (an empty id): nothing is asked of the server, a zero
// size, an empty title, no picture.
Image captureWindow(const XSession& session, const std::string& window, const std::string& pngPath);
