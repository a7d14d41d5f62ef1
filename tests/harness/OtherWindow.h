#pragma once

#include <X11/Xlib.h>

// Another program's window that takes the keyboard focus, as a player's
// click on it would.
class OtherWindow {
public:
    explicit OtherWindow(Display* d) : display(d) {
        window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 100, 100, 0, 0, 0);
        XMapWindow(d, window);
        XSync(d, False);
    }
    ~OtherWindow() {
        XDestroyWindow(display, window);
        XSync(display, False);
    }
    void TakeFocus() {
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
    }
    Display* display;
    Window window;
};
