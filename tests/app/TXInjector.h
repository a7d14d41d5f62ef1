#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/window/TWindow.h"
#include "support/XClientRequests.h"

// Real X input through the XTest extension, sent on a connection of its own as
// another program would, aimed at the game window.
class TXInjector {
public:
    TXInjector() : display(XOpenDisplay(nullptr)) {}
    ~TXInjector() {
        if (display)
            XCloseDisplay(display);
    }
    bool Ok() const { return display != nullptr; }

    // Window pixel (x, y) of the game window.
    void MoveTo(int x, int y) {
        int wx = 0, wy = 0;
        TWindow::GetInstance().GetScreenPosition(wx, wy);
        XTestFakeMotionEvent(display, -1, wx + x, wy + y, CurrentTime);
        XFlush(display);
    }
    // Keys go to the focused window: give the focus to the game window, as a
    // click on it would under a window manager.
    void FocusGameWindow() {
        XSetInputFocus(display, TWindow::GetInstance().NativeWindow(), RevertToPointerRoot, CurrentTime);
        XSync(display, False);
    }
    void Button(unsigned xbutton, bool down) {
        XTestFakeButtonEvent(display, xbutton, down ? True : False, CurrentTime);
        XFlush(display);
    }
    void Key(KeySym sym, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down ? True : False, CurrentTime);
        XFlush(display);
    }
    // Asks the window to close the way a window manager's close button does.
    void SendCloseRequest() { testx::SendCloseRequest(display, TWindow::GetInstance().NativeWindow()); }
    void Sync() { XSync(display, False); }

    // Runs step() every few milliseconds until it returns true or time is up.
    static bool RunUntil(const std::function<bool()>& step, int timeoutMs = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (step())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    static void RunFor(int ms, const std::function<void()>& step) {
        RunUntil(
            [&] {
                step();
                return false;
            },
            ms);
    }

    Display* display;
};
