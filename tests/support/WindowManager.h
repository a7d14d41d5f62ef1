#pragma once
// A real window manager (openbox) on the test display, started by a test and
// stopped by its own process id when the test ends. Tests that run the game
// as players do, under a manager that reparents, places and focuses windows,
// use it; without the program installed they are skipped.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace testwm {

inline bool Installed() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (size_t at = 0; at <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', at), dirs.size());
        if (end > at && access((dirs.substr(at, end - at) + "/openbox").c_str(), X_OK) == 0)
            return true;
        at = end + 1;
    }
    return false;
}

// The manager's own window, named on the root and on itself (EWMH); 0 while
// none runs.
inline Window SupportingWindow(Display* d) {
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    auto read = [&](Window w) -> Window {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window found = 0;
        if (XGetWindowProperty(d, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
                Success &&
            data) {
            if (count == 1)
                found = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
            XFree(data);
        }
        return found;
    };
    const Window w = read(DefaultRootWindow(d));
    return w && read(w) == w ? w : 0;
}

class Openbox {
public:
    Openbox() = default;
    ~Openbox() { Stop(); }
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;

    // Starts it and waits until it manages the display.
    bool Start() {
        watcher = XOpenDisplay(nullptr);
        if (!watcher)
            return false;
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        pid = fork();
        if (pid == 0) {
            // its chatter about menus and themes is of no interest here
            freopen("openbox.log", "w", stdout);
            freopen("openbox.log", "a", stderr);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (SupportingWindow(watcher))
                return true;
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Ends it and waits until it has let go of the display.
    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
        if (watcher) {
            for (int i = 0; i < 100 && SupportingWindow(watcher); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            XCloseDisplay(watcher);
            watcher = nullptr;
        }
    }

    // Asks the manager to close a client's window, as its title bar's close
    // button does.
    static void CloseWindow(Display* d, Window w) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = CurrentTime;
        ev.xclient.data.l[1] = 1; // from a pager or the like, on the user's behalf
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
        XFlush(d);
    }

private:
    pid_t pid = -1;
    Display* watcher = nullptr;
};

} // namespace testwm
