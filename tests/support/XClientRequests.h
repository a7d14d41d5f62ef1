#pragma once
// Requests one X client sends to another's window, shared by the suites that
// drive the game in their own process (TXInjector) and those that drive the
// built game from outside (the game harness).
#include <X11/Xlib.h>

namespace testx {

// What a window manager sends when the title bar's close button is pressed:
// WM_DELETE_WINDOW of the WM_PROTOCOLS the window takes part in.
inline void SendCloseRequest(Display* d, Window w) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &ev);
    XFlush(d);
}

} // namespace testx
