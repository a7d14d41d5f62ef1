/*
 * Finds the game window by title over its own X connection and drives it with XTest events.
 * WaitForWindow stores the window id that measuring, pointer moves, focus and the close request
 * use, so it must succeed before them. Designed positions go through the letterbox to window
 * pixels and then to screen coordinates. Click, Drag and TapKey are built from single moves,
 * presses and releases, with sleeps between them so that the game can notice each state.
 */
#include "harness/GameWindow.h"

#include <chrono>
#include <thread>

#include "harness/Waiting.h"
#include "support/XClientRequests.h"

namespace harness {

namespace {

// Searches depth first and returns the first match, or 0. The whole tree is walked because a
// window manager may put the game's window inside a frame of its own, below the root's direct
// children.
Window FindWindowNamed(Display* d, Window w, const std::string& name) {
    char* title = nullptr;
    if (XFetchName(d, w, &title) && title) {
        const bool match = name == title;
        XFree(title);
        if (match)
            return w;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = FindWindowNamed(d, children[i], name);
        if (children)
            XFree(children);
    }
    return found;
}

// Xlib's default handler ends the process on an error. With this one a request on a vanished
// window merely fails. The handler is process-wide, so it covers other display connections too.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

GameWindow::GameWindow() : display(XOpenDisplay(nullptr)) {
    // The window goes away when the game re-opens it or ends.
    XSetErrorHandler(IgnoreErrors);
}

GameWindow::GameWindow(const std::string& displayName) : display(XOpenDisplay(displayName.c_str())) {
    XSetErrorHandler(IgnoreErrors);
}

GameWindow::~GameWindow() {
    if (display)
        XCloseDisplay(display);
}

bool GameWindow::WaitForWindow(int timeoutMs) {
    return WaitFor(
        [&] {
            // Looked up afresh on each poll, since a re-opened window has a new id. A window that
            // exists but is not viewable yet does not count.
            window = FindWindowNamed(display, DefaultRootWindow(display), "Brimkettle");
            XWindowAttributes a{};
            return window && XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable;
        },
        timeoutMs);
}

bool GameWindow::WaitForNoWindow(int timeoutMs) {
    // Counts unmapped windows as well, and leaves the stored `window` id unchanged.
    return WaitFor([&] { return FindWindowNamed(display, DefaultRootWindow(display), "Brimkettle") == 0; },
                   timeoutMs);
}

bool GameWindow::WaitForSize(int width, int height, int timeoutMs) {
    return WaitFor(
        [&] {
            // Refreshes the id in each round, so the size is not read from a window that has been
            // replaced.
            if (!WaitForWindow(200))
                return false;
            return Width() == width && Height() == height;
        },
        timeoutMs);
}

int GameWindow::Width() {
    XWindowAttributes a{};
    return XGetWindowAttributes(display, window, &a) ? a.width : 0;
}

int GameWindow::Height() {
    XWindowAttributes a{};
    return XGetWindowAttributes(display, window, &a) ? a.height : 0;
}

void GameWindow::MoveTo(float x, float y) {
    const Letterbox fit = Fit();
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rx, &ry, &child);
    // The event takes screen coordinates. For a 960 x 540 window at (100, 50) the scale is 0.5, so
    // designed (960, 725) becomes (480, 362) in the window and (580, 412) on the screen.
    XTestFakeMotionEvent(display, -1, rx + fit.X(x), ry + fit.Y(y), CurrentTime);
    XFlush(display);
}

void GameWindow::MoveAway() {
    XTestFakeMotionEvent(display, -1, 1, 1, CurrentTime);
    XSync(display, False);
}

void GameWindow::Button(bool down) {
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XFlush(display);
}

void GameWindow::Click(float x, float y) {
    MoveTo(x, y);
    // Held over several update steps: the mouse is read 30 times a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Button(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    Button(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void GameWindow::Drag(float fromX, float fromY, float toX, float toY) {
    MoveTo(fromX, fromY);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Button(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) {
        // From 100 to 300 each step adds 20, and the tenth lands exactly on the target.
        MoveTo(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    // The pointer rests on the target before the release, so the drop is read there and not at an
    // earlier step.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Button(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void GameWindow::Focus() {
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    // Waits until the server has handled the focus change, so keys sent next, even over another
    // connection, find it in place.
    XSync(display, False);
}

void GameWindow::Key(KeySym sym, bool down) {
    // XTest sends key codes, not symbols, and no modifier is pressed here: a symbol that needs
    // Shift arrives as its plain key.
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down ? True : False, CurrentTime);
    XFlush(display);
}

void GameWindow::TapKey(KeySym sym, int holdMs, KeyFocus focus) {
    if (focus == KeyFocus::Give)
        Focus();
    Key(sym, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    Key(sym, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

void GameWindow::RequestClose() {
    testx::SendCloseRequest(display, window);
}

void GameWindow::Sync() {
    XSync(display, False);
}

} // namespace harness
