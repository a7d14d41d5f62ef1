// Desktop size and video modes of TWindow, through XF86VidMode where the
// display offers it.
#include "platform/window/TWindow.h"
#include "platform/window/TWindowImpl.h"

#include <X11/extensions/xf86vmode.h>

namespace {
// The dot clock is in kHz, so times 1000 and divided by the pixels of a whole frame, blanking
// included, it gives the refresh rate; adding 0.5 rounds it. A clock of 25175 with totals of 800 x
// 525 gives 59.94, returned as 60.
int ModeHertz(const XF86VidModeModeInfo& m) {
    // Guards the division; the 0 returned can't match a requested rate in SwitchVideoMode, which
    // compares only when hz is above 0.
    if (m.htotal == 0 || m.vtotal == 0)
        return 0;
    return static_cast<int>((m.dotclock * 1000.0) / (m.htotal * m.vtotal) + 0.5);
}
} // namespace

void TWindow::ReadDesktopMode() {
    desktopW = 640;
    desktopH = 480;
    desktopHz = 60;
    Display* d = impl->display;
    if (!d)
        return;
    desktopW = DisplayWidth(d, impl->screen);
    desktopH = DisplayHeight(d, impl->screen);
    // The mode line refines the size read above and supplies the real rate; if the query fails, 60
    // Hz stays.
    if (impl->hasVidMode) {
        int dotclock = 0;
        XF86VidModeModeLine line{};
        if (XF86VidModeGetModeLine(d, impl->screen, &dotclock, &line)) {
            if (line.hdisplay > 0 && line.vdisplay > 0) {
                desktopW = line.hdisplay;
                desktopH = line.vdisplay;
            }
            if (line.htotal && line.vtotal)
                desktopHz = static_cast<int>(dotclock * 1000.0 / (line.htotal * line.vtotal) + 0.5);
            if (line.privsize > 0)
                XFree(line.c_private);
        }
    }
}

// A desktopW of 0 means not read yet. The fallback is stored too, so after a failed Connect these
// getters don't try again.
int TWindow::DesktopWidth() {
    if (!desktopW && !Connect())
        desktopW = 640, desktopH = 480, desktopHz = 60;
    return desktopW;
}

int TWindow::DesktopHeight() {
    // Called for its side effect: it fills all three desktop fields.
    DesktopWidth();
    return desktopH;
}

int TWindow::DesktopHertz() {
    DesktopWidth();
    return desktopHz;
}

std::vector<TDisplayMode> TWindow::DisplayModes() {
    std::vector<TDisplayMode> modes;
    if (!Connect())
        return modes;
    int depth = DefaultDepth(impl->display, impl->screen);
    if (impl->hasVidMode) {
        int count = 0;
        XF86VidModeModeInfo** list = nullptr;
        if (XF86VidModeGetAllModeLines(impl->display, impl->screen, &count, &list)) {
            for (int i = 0; i < count; ++i)
                modes.push_back({list[i]->hdisplay, list[i]->vdisplay, depth, ModeHertz(*list[i])});
            XFree(list);
        }
    }
    if (modes.empty())
        modes.push_back({DesktopWidth(), DesktopHeight(), depth, DesktopHertz()});
    return modes;
}

void TWindow::SwitchVideoMode(int w, int h, int hz) {
    if (!impl->hasVidMode)
        return;
    int count = 0;
    XF86VidModeModeInfo** list = nullptr;
    if (!XF86VidModeGetAllModeLines(impl->display, impl->screen, &count, &list))
        return;
    int best = -1;
    for (int i = 0; i < count; ++i) {
        if (list[i]->hdisplay != w || list[i]->vdisplay != h)
            continue;
        // The first mode of the right size is kept until one with the exact rate replaces it. With
        // 60 and 75 Hz listed, hz 75 picks the second and hz 0 the first.
        if (best < 0 || (hz > 0 && ModeHertz(*list[i]) == hz))
            best = i;
    }
    // entry 0 is the mode in use now
    if (best > 0 && XF86VidModeSwitchToMode(impl->display, impl->screen, list[best])) {
        // The X screen keeps its size in a smaller mode, so the visible part is pinned to the
        // top-left corner.
        XF86VidModeSetViewPort(impl->display, impl->screen, 0, 0);
        impl->modeSwitched = true;
        impl->savedModeIndex = 0;
    }
    XFree(list);
}

void TWindow::RestoreVideoMode() {
    if (!impl->modeSwitched)
        return;
    int count = 0;
    XF86VidModeModeInfo** list = nullptr;
    if (XF86VidModeGetAllModeLines(impl->display, impl->screen, &count, &list)) {
        // Searched by size, because after a switch entry 0 is the game's mode, not the desktop's.
        for (int i = 0; i < count; ++i)
            if (list[i]->hdisplay == desktopW && list[i]->vdisplay == desktopH) {
                XF86VidModeSwitchToMode(impl->display, impl->screen, list[i]);
                break;
            }
        XFree(list);
    }
    impl->modeSwitched = false;
}
