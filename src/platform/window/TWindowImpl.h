#pragma once
// X11/GLX state of TWindow, shared by its two source files only.
#include "platform/window/TWindow.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

struct TWindow::Impl {
    Display* display = nullptr;
    int screen = 0;
    GLXFBConfig fbConfig = nullptr;
    XVisualInfo* visual = nullptr;
    GLXContext context = nullptr;
    Colormap colormap = 0;
    Window window = 0;
    Cursor blankCursor = 0;
    Atom wmDelete = 0, wmProtocols = 0, netWmState = 0, netWmStateFullscreen = 0, netWmName = 0,
         utf8String = 0, netWmIcon = 0, netSupportingWmCheck = 0;
    bool hasVidMode = false;
    bool modeSwitched = false;
    int savedModeIndex = -1;
    // swap-control entry points, whichever the driver offers
    void (*swapIntervalEXT)(Display*, GLXDrawable, int) = nullptr;
    int (*swapIntervalMESA)(unsigned) = nullptr;
    int (*swapIntervalSGI)(int) = nullptr;
};
