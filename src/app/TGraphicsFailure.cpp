/*
 * Turns a failed window opening into a log entry and a message on standard error. Report collects
 * the reason and the failure kind, and Advice maps that kind and the display name to a sentence
 * without touching any state.
 */
#include "app/TGraphicsFailure.h"

#include <cstdlib>

#include "core/TLogger.h"
#include "platform/draw2d/Max2D.h"
#include "platform/os/OsProcess.h"
#include "platform/window/TWindow.h"

namespace {

const char* const VIRTUAL_SERVER_HINT = "xvfb-run -s '-screen 0 1920x1080x24' ./run";

} // namespace

std::string TGraphicsFailure::Advice(int failureKind, const char* display) {
    // An empty DISPLAY counts as unset. With ":7" the text names the X display ":7", otherwise it
    // speaks of "an X display".
    const std::string where = (display && *display) ? "the X display \"" + std::string(display) + "\""
                                                    : std::string("an X display");
    if (failureKind == TWindow::FAILURE_NO_DISPLAY) {
        const std::string cause =
            (display && *display)
                ? "cannot reach the X display \"" + std::string(display) + "\""
                : std::string("found no X display to open its window on (DISPLAY is not set)");
        return "Brimkettle " + cause +
               "; set DISPLAY to a running X server, or play without a screen under a "
               "virtual X server, for example: " +
               VIRTUAL_SERVER_HINT;
    }
    if (failureKind == TWindow::FAILURE_NO_OPENGL) {
        return "Brimkettle needs OpenGL (GLX 1.3) to draw its window, and " + where +
               " offers none; run it on a display with OpenGL, or under a virtual X server with Mesa, for "
               "example: " +
               VIRTUAL_SERVER_HINT;
    }
    return "";
}

void TGraphicsFailure::Report(const std::string& source) {
    const TWindow& window = TWindow::GetInstance();
    // The drawing layer's reason wins; the window's own is used only when that one is empty.
    std::string reason = max2d::LastError();
    if (reason.empty())
        reason = window.LastError();
    if (!reason.empty())
        TLogger::Log(source, "Cannot open the window: " + reason + ".", LOG_ERR);
    // Depends on the failure kind alone, so advice can appear even when both reasons are empty.
    // When there is advice, the raw reason goes to the log only.
    const std::string advice = Advice(window.LastFailureKind(), std::getenv("DISPLAY"));
    if (!advice.empty()) {
        os::PrintError(advice);
    } else if (!reason.empty()) {
        os::PrintError(reason);
    }
}
