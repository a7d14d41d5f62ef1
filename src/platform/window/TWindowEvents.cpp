#include "platform/window/TInput.h"
#include "platform/window/TKeyMap.h"
#include "platform/window/TWindow.h"
#include "platform/window/TWindowImpl.h"

#include <X11/Xutil.h>

namespace {
// X numbers the middle button 2 and the right one 3; the game wants 1 left,
// 2 right, 3 middle
int GameButton(unsigned xbutton) {
    switch (xbutton) {
    case Button1:
        return 1;
    case Button2:
        return 3;
    case Button3:
        return 2;
    default:
        return 0;
    }
}
} // namespace

void TWindow::PollEvents() {
    if (!IsOpen())
        return;
    Display* d = impl->display;
    TInput& input = TInput::GetInstance();
    while (!connectionLost && XPending(d) > 0) {
        XEvent ev;
        XNextEvent(d, &ev);
        if (ev.xany.window != impl->window)
            continue;
        switch (ev.type) {
        case DestroyNotify:
            // Another client destroyed our window: a terminate request, and
            // nothing may draw into the dead drawable any more.
            if (ev.xdestroywindow.window == impl->window) {
                ForgetLostWindow(true);
                return;
            }
            break;
        case ConfigureNotify:
            OnConfigure(ev.xconfigure.width, ev.xconfigure.height);
            break;
        case PropertyNotify:
            if (ev.xproperty.atom == impl->netWmState)
                ReadFullscreenState();
            break;
        case KeyPress:
        case KeyRelease: {
            KeySym sym = XLookupKeysym(&ev.xkey, 0);
            input.OnKey(TKeyMap::FromKeySym(sym), ev.type == KeyPress);
            break;
        }
        case ButtonPress:
        case ButtonRelease:
            input.OnMotion(ev.xbutton.x, ev.xbutton.y);
            if (ev.xbutton.button == Button4 || ev.xbutton.button == Button5) {
                // the wheel reports a press and a release per notch
                if (ev.type == ButtonPress)
                    input.OnWheel(ev.xbutton.button == Button4 ? 1 : -1);
            } else {
                input.OnButton(GameButton(ev.xbutton.button), ev.type == ButtonPress);
            }
            break;
        case MotionNotify:
            input.OnMotion(ev.xmotion.x, ev.xmotion.y);
            break;
        case EnterNotify:
            input.OnMotion(ev.xcrossing.x, ev.xcrossing.y);
            break;
        case FocusIn:
            // Also when the focus follows the pointer back into the window
            // (NotifyPointer): the keyboard is ours again, and staying
            // suspended would keep play paused for good.
            suspended = false;
            break;
        case FocusOut:
            // grabs by the window manager move the focus only for a moment
            if (ev.xfocus.mode == NotifyGrab || ev.xfocus.detail == NotifyPointer ||
                ev.xfocus.detail == NotifyInferior)
                break;
            suspended = true;
            // the releases of held keys go to the window that has the focus now
            input.ReleaseAll();
            break;
        case UnmapNotify:
            hidden = true;
            input.ReleaseAll();
            break;
        case MapNotify:
            hidden = false;
            break;
        case ClientMessage:
            if (ev.xclient.message_type == impl->wmProtocols &&
                static_cast<Atom>(ev.xclient.data.l[0]) == impl->wmDelete)
                terminateRequested = true;
            break;
        default:
            break;
        }
    }
    if (connectionLost)
        ForgetLostWindow(false);
}
