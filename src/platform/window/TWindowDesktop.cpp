// How the window presents itself to the desktop: its class, icon and size
// hints, the keyboard focus where no window manager hands it out, size changes
// made by others, and full screen switched on the live window.
#include "platform/window/TWindow.h"
#include "platform/window/TWindowImpl.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {
// Small enough for any desktop, large enough that the picture stays readable.
constexpr int MIN_WIDTH = 320, MIN_HEIGHT = 180;
// _NET_WM_STATE client-message actions
constexpr long STATE_REMOVE = 0, STATE_ADD = 1;
// the request comes from a normal application
constexpr long SOURCE_APPLICATION = 1;

// The window id stored in a window's _NET_SUPPORTING_WM_CHECK, or 0.
Window CheckWindow(Display* d, Window w, Atom check) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(d, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (type == XA_WINDOW && format == 32 && count == 1)
            found = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return found;
}
} // namespace

void TWindow::DescribeWindow(int x, int y, int w, int h) {
    Display* d = impl->display;
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PPosition | PSize | PMinSize;
    hints->x = x;
    hints->y = y;
    hints->width = w;
    hints->height = h;
    hints->min_width = std::min(w, MIN_WIDTH);
    hints->min_height = std::min(h, MIN_HEIGHT);
    XSetWMNormalHints(d, impl->window, hints);
    XFree(hints);

    // takes keyboard input when the manager gives it the focus
    XWMHints* wmHints = XAllocWMHints();
    wmHints->flags = InputHint | StateHint;
    wmHints->input = True;
    wmHints->initial_state = NormalState;
    XSetWMHints(d, impl->window, wmHints);
    XFree(wmHints);

    XClassHint* classHint = XAllocClassHint();
    std::string name = CLASS_NAME, cls = CLASS_CLASS;
    classHint->res_name = name.data();
    classHint->res_class = cls.data();
    XSetClassHint(d, impl->window, classHint);
    XFree(classHint);
    ApplyIcons();
}

void TWindow::SetIcons(std::vector<TWindowIcon> pictures) {
    icons = std::move(pictures);
    if (IsOpen()) {
        ApplyIcons();
        XFlush(impl->display);
    }
}

void TWindow::ApplyIcons() {
    Display* d = impl->display;
    // _NET_WM_ICON: width, height, then the pixels, for each size; Xlib
    // passes 32-bit items as longs
    std::vector<unsigned long> data;
    for (const TWindowIcon& icon : icons) {
        const size_t n = static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height);
        if (icon.width <= 0 || icon.height <= 0 || icon.argb.size() != n)
            continue;
        data.push_back(static_cast<unsigned long>(icon.width));
        data.push_back(static_cast<unsigned long>(icon.height));
        for (uint32_t p : icon.argb)
            data.push_back(p);
    }
    if (data.empty()) {
        XDeleteProperty(d, impl->window, impl->netWmIcon);
        return;
    }
    XChangeProperty(d, impl->window, impl->netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
}

bool TWindow::HasWindowManager() {
    if (!impl->display)
        return false;
    Display* d = impl->display;
    // The manager names a window of its own on the root and on that window
    // itself; a stale name left by a manager that ended fails the second test.
    const Window check = CheckWindow(d, RootWindow(d, impl->screen), impl->netSupportingWmCheck);
    return check != 0 && CheckWindow(d, check, impl->netSupportingWmCheck) == check;
}

void TWindow::TakeFocus() {
    Display* d = impl->display;
    if (HasWindowManager()) {
        // A game started by the player is what the player wants to type to:
        // ask the manager to activate it, as launchers do for new windows.
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = impl->window;
        ev.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = SOURCE_APPLICATION;
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, RootWindow(d, impl->screen), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &ev);
        return;
    }
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, impl->window, &a) && a.map_state == IsViewable)
        XSetInputFocus(d, impl->window, RevertToPointerRoot, CurrentTime);
}

bool TWindow::SetFullscreenState(bool on) {
    if (!IsOpen())
        return false;
    if (on == fullscreen)
        return true;
    Display* d = impl->display;
    const Window root = RootWindow(d, impl->screen);
    if (HasWindowManager() && !emulatedFullscreen) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = impl->window;
        ev.xclient.message_type = impl->netWmState;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = on ? STATE_ADD : STATE_REMOVE;
        ev.xclient.data.l[1] = static_cast<long>(impl->netWmStateFullscreen);
        ev.xclient.data.l[2] = 0;
        ev.xclient.data.l[3] = SOURCE_APPLICATION;
        XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
        if (!on)
            RestoreVideoMode();
    } else if (on) {
        int x = 0, y = 0;
        if (GetScreenPosition(x, y)) {
            restoreX = x;
            restoreY = y;
        }
        restoreW = width;
        restoreH = height;
        XMoveResizeWindow(d, impl->window, 0, 0, static_cast<unsigned>(DesktopWidth()),
                          static_cast<unsigned>(DesktopHeight()));
        XRaiseWindow(d, impl->window);
        emulatedFullscreen = true;
    } else {
        RestoreVideoMode();
        XMoveResizeWindow(d, impl->window, restoreX, restoreY, static_cast<unsigned>(restoreW),
                          static_cast<unsigned>(restoreH));
        emulatedFullscreen = false;
    }
    XFlush(d);
    fullscreen = on;
    return true;
}

void TWindow::ReadFullscreenState() {
    if (emulatedFullscreen)
        return;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(impl->display, impl->window, impl->netWmState, 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &data) != Success)
        return;
    bool full = false;
    if (data && type == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        full = std::find(atoms, atoms + count, impl->netWmStateFullscreen) != atoms + count;
    }
    if (data)
        XFree(data);
    fullscreen = full;
}

void TWindow::OnConfigure(int w, int h) {
    if (w <= 0 || h <= 0 || (w == width && h == height))
        return;
    width = w;
    height = h;
    ++resizeCount;
}
