#include "platform/window/TWindowLoss.h"

#include "platform/window/TInput.h"
#include "platform/window/TWindow.h"
#include "platform/window/TWindowImpl.h"

namespace {

int OnXIOError(Display* /*display*/) {
    // The exit hook below decides what happens; nothing to print here.
    return 0;
}

void OnXIOErrorExit(Display* /*display*/, void* userData) {
    // Returning keeps the process alive; the main loop sees the terminate
    // request and ends normally.
    static_cast<TWindow*>(userData)->NoteConnectionLost();
}

} // namespace

void InstallConnectionLossHooks(Display* display, TWindow* window) {
    XSetIOErrorHandler(OnXIOError);
    XSetIOErrorExitHandler(display, OnXIOErrorExit, window);
}

void TWindow::NoteConnectionLost() {
    // Runs inside an Xlib call: only flags here, the window is forgotten on
    // the next poll or flip.
    connectionLost = true;
    terminateRequested = true;
    if (lastError.empty() || failureKind == FAILURE_NONE)
        lastError = "the connection to the X display was lost";
}

void TWindow::ForgetLostWindow(bool connectionAlive) {
    if (impl->window == 0)
        return;
    if (connectionAlive) {
        glXMakeCurrent(impl->display, None, nullptr);
        RestoreVideoMode();
        XSync(impl->display, False);
    }
    impl->window = 0;
    width = height = 0;
    fullscreen = false;
    windowLost = true;
    terminateRequested = true;
    TInput::GetInstance().ReleaseAll();
}
