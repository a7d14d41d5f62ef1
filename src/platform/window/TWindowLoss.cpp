#include "platform/window/TWindowLoss.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/window/TInput.h"
#include "platform/window/TWindow.h"
#include "platform/window/TWindowImpl.h"

namespace {

int OnXIOError(Display* /*display*/) {
    // The exit hook below decides what happens; nothing to print here.
    return 0;
}

void OnXIOErrorExit(Display* display, void* userData) {
    // The failed read or write left its reason; an orderly close by the
    // server leaves none (or a "try again" that means the same).
    const int error = errno;
    std::string why;
    if (error != 0 && error != EAGAIN)
        why = std::strerror(error);
    const char* name = display ? DisplayString(display) : nullptr;
    // Returning keeps the process alive; the main loop sees the terminate
    // request and ends normally.
    static_cast<TWindow*>(userData)->NoteConnectionLost(name ? name : "", why);
}

} // namespace

void InstallConnectionLossHooks(Display* display, TWindow* window) {
    XSetIOErrorHandler(OnXIOError);
    XSetIOErrorExitHandler(display, OnXIOErrorExit, window);
}

void TWindow::NoteConnectionLost(const std::string& display, const std::string& why) {
    // Runs inside an Xlib call: only flags here, the window is forgotten on
    // the next poll or flip.
    if (!connectionLost) {
        lossReason = "the connection to the X display" +
                     (display.empty() ? std::string() : " \"" + display + "\"") + " was lost" +
                     (why.empty() ? std::string(" (the server closed it)") : " (" + why + ")");
    }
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
    if (lossReason.empty())
        lossReason = "the window was closed by another program";
    TInput::GetInstance().ReleaseAll();
}
