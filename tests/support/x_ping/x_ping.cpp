// x_ping WINDOW TIMEOUT_MS: asks a window "are you there" as a window manager
// does (a _NET_WM_PING message, answered on the root window by a client
// that reads its events) and waits up to TIMEOUT_MS for the answer. Status
// 0 once answered, 1 when no answer came in time, 2 on a bad call or no
// display. For the window tests: a program busy with long work must go on
// answering.
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: x_ping WINDOW TIMEOUT_MS\n");
        return 2;
    }
    Window window = std::strtoul(argv[1], nullptr, 0);
    long timeoutMs = std::strtol(argv[2], nullptr, 10);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || window == 0 || timeoutMs <= 0) return 2;
    Window root = DefaultRootWindow(display);
    // The answer goes to the root window, to those who watch its children.
    XSelectInput(display, root, SubstructureNotifyMask);
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    // A stamp of this ping's own, told from the window manager's.
    long stamp = 0x5A000000L | (static_cast<long>(getpid()) & 0xFFFFFF);

    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = protocols;
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(ping);
    message.xclient.data.l[1] = stamp;
    message.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &message);
    XFlush(display);

    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == protocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == stamp) {
                XCloseDisplay(display);
                return 0;
            }
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd readable{ConnectionNumber(display), POLLIN, 0};
        poll(&readable, 1, static_cast<int>(left));
    }
    XCloseDisplay(display);
    return 1;
}
