#pragma once
// The game's one window: an X11 window with an OpenGL (GLX) context.
//
// Supports: a window with a caption, an icon and a class the desktop can tell
// it by; resizing by the user (Width()/Height() follow the server's
// ConfigureNotify, the layers above refit their drawing); full screen through
// the window manager's full-screen state (and a video-mode switch where the
// display offers XF86VidMode), switched on and off on the live window where a
// manager runs and emulated with a window of the desktop's size where none
// does; the close button as a terminate request, focus loss as "suspended", a
// hidden system pointer, swap control through the GLX swap extensions with
// sleep pacing where none exists. Does not support: several windows, several
// screens.
//
// Once mapped, the window asks the window manager to activate it (the player
// just started the game); on a bare server it takes the keyboard focus
// itself, as nobody else would hand it out.
//
// One GL context serves the whole process: closing the window and opening it
// again at another size keeps every texture. Failures are reported by return
// values and LastError(); this layer does not log.
#include "platform/window/TDisplayMode.h"
#include "platform/window/TWindowIcon.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TWindow {
public:
    static TWindow& GetInstance();

    void SetAppTitle(const std::string& title);
    const std::string& GetAppTitle() const { return title; }

    // depth 0 = windowed, any other value = full screen; hertz 0 = default
    bool Open(int width, int height, int depth = 0, int hertz = 0, int flags = 0);
    void Close();
    bool IsOpen() const;
    int Width() const { return width; }
    int Height() const { return height; }
    int Hertz() const { return hertz; }
    // Full screen now: opened so, switched on by SetFullscreenState, or put
    // there by the window manager.
    bool IsFullscreen() const { return fullscreen; }
    // Switches full screen on the open window without re-opening it: through
    // the window manager where one runs (it gives back the window's earlier
    // size), else by covering the desktop and later restoring the earlier
    // place and size. The new size arrives as a ConfigureNotify.
    bool SetFullscreenState(bool on);
    bool ToggleFullscreen() { return SetFullscreenState(!fullscreen); }
    // An EWMH window manager runs on the display.
    bool HasWindowManager();
    // The icon in one or more sizes; kept for every later open. Empty = none.
    void SetIcons(std::vector<TWindowIcon> pictures);
    const std::vector<TWindowIcon>& Icons() const { return icons; }
    // The WM_CLASS instance and class names.
    static constexpr const char* CLASS_NAME = "brimkettle";
    static constexpr const char* CLASS_CLASS = "Brimkettle";
    // counts successful opens; a new value means a new window (and a new
    // drawable for the one context)
    int OpenCount() const { return openCount; }

    // the display's mode when first asked (DisplayWidth/Height without
    // XF86VidMode, 640 x 480 when no display can be reached)
    int DesktopWidth();
    int DesktopHeight();
    int DesktopHertz();
    std::vector<TDisplayMode> DisplayModes();
    // Changes of the window's size (by the user, the manager or full
    // screen) since it was opened.
    int ResizeCount() const { return resizeCount; }

    // sync 1: wait for the display's refresh; 0: present at once; -1: pace
    // to the hertz given at open (the display's refresh when that was 0)
    void SwapBuffers(int sync);
    bool HasSwapControl() const;

    void PollEvents();
    // Also set when another program destroyed the window or the connection
    // to the X server broke (server gone, client killed): the game then ends
    // the way it ends on the close button.
    bool AppTerminate() const { return terminateRequested; }
    void RequestTerminate() { terminateRequested = true; }
    void ClearTerminate() { terminateRequested = false; }
    // The keyboard focus went elsewhere, or the window was unmapped
    // (minimised: a window manager unmaps an iconified window).
    bool AppSuspended() const { return suspended || hidden; }

    void HidePointer();
    void ShowPointer();

    // the window's top-left corner in screen coordinates
    bool GetScreenPosition(int& x, int& y) const;
    // the GL context exists and is current on an open window
    bool ContextCurrent() const;
    // X display connection and window id, for code that injects test input
    void* NativeDisplay() const;
    unsigned long NativeWindow() const;

    const std::string& LastError() const { return lastError; }
    // Why the last Open failed, for advice to the player.
    enum FailureKind { FAILURE_NONE, FAILURE_NO_DISPLAY, FAILURE_NO_OPENGL, FAILURE_OTHER };
    FailureKind LastFailureKind() const { return failureKind; }
    // The window was destroyed by another program, or the X connection broke.
    bool WindowLost() const { return windowLost; }
    bool ConnectionLost() const { return connectionLost; }
    // Why the window or the connection went, in words for the log; "" while
    // neither has.
    const std::string& LossReason() const { return lossReason; }
    // Called by the X error hooks when the connection to the server breaks;
    // `why` is the system's reason when it gave one.
    void NoteConnectionLost(const std::string& display = "", const std::string& why = "");

    struct Impl;

private:
    TWindow();
    ~TWindow();
    bool Connect();
    bool CreateContext();
    void ReadDesktopMode();
    void SwitchVideoMode(int w, int h, int hz);
    void RestoreVideoMode();
    void SetSwapInterval(int interval);
    // Desktop integration at open: class, icon, size hints; once mapped, the
    // focus (asked of the manager, or taken on a bare server).
    void DescribeWindow(int x, int y, int w, int h);
    void ApplyIcons();
    void TakeFocus();
    void ReadFullscreenState();
    void OnConfigure(int w, int h);
    void Fail(const std::string& text, FailureKind kind = FAILURE_OTHER) {
        lastError = text;
        failureKind = kind;
    }
    // The window is gone without us: forget it without touching X again.
    void ForgetLostWindow(bool connectionAlive);

    std::unique_ptr<Impl> impl;
    std::string title = "Brimkettle";
    std::string lastError;
    std::string lossReason;
    int width = 0, height = 0, hertz = 0;
    bool fullscreen = false;
    bool pointerHidden = false;
    bool terminateRequested = false;
    bool windowLost = false;
    bool connectionLost = false;
    FailureKind failureKind = FAILURE_NONE;
    bool hidden = false;
    bool suspended = false;
    int openCount = 0;
    int resizeCount = 0;
    std::vector<TWindowIcon> icons;
    // place and size to return to when full screen made without a manager ends
    int restoreX = 0, restoreY = 0, restoreW = 0, restoreH = 0;
    bool emulatedFullscreen = false;
    int desktopW = 0, desktopH = 0, desktopHz = 0;
    int swapInterval = -1;
    int64_t nextFlipNs = 0;
};
