/*
 * Fits a designed drawing area into the window with one scale and centred offsets, and maps
 * pointer and grab coordinates between the two. SetVirtualGraphics stores the designed size,
 * computes the letterbox and applies it to max2d; FollowWindowSize repeats the last two steps for
 * a new window size. Init has to run before graphics are opened, and graphics have to be open
 * before SetVirtualGraphics can fit anything. Offsets are held in designed units, so they are
 * multiplied by the scale to give window pixels.
 */
#include "app/TVirtualGfx.h"

#include <algorithm>
#include <cmath>

#include "platform/draw2d/Max2D.h"
#include "platform/os/OsProcess.h"
#include "platform/window/TWindow.h"

namespace {
bool initialized = false;
int desktopWidth = 640;
int desktopHeight = 480;

TVirtualGfx*& Instance() {
    static TVirtualGfx* instance = nullptr;
    return instance;
}

// Misuse of the set-up order is the programmer's, not the player's: a line on
// standard error, and the program goes on.
void Notice(const std::string& text) {
    os::PrintError(text);
}
} // namespace

TVirtualGfx* TVirtualGfx::getInstance() {
    if (!Instance()) {
        // Built once, but registered again with 800 x 600 if a later instance took its place and
        // was then destroyed, which leaves the pointer null.
        static TVirtualGfx first;
        first.Create(800, 600);
    }
    return Instance();
}

TVirtualGfx::~TVirtualGfx() {
    if (Instance() == this)
        Instance() = nullptr;
}

// Makes this object the current instance and changes only the designed size. Scale, offsets and
// effective size keep their old values until ComputeLetterbox runs.
TVirtualGfx* TVirtualGfx::Create(int width, int height) {
    Instance() = this;
    vwidth = width;
    vheight = height;
    return this;
}

void TVirtualGfx::Init() {
    if (max2d::CurrentGraphics()) {
        max2d::CloseGraphics();
        Notice("Programmer error! Call InitVirtualGraphics BEFORE Graphics!");
    }
    TWindow& window = TWindow::GetInstance();
    desktopWidth = window.DesktopWidth();
    desktopHeight = window.DesktopHeight();
    // An unusable desktop size falls back to 640 x 480, so the fullscreen fit always has positive
    // numbers to work with.
    if (desktopWidth <= 0 || desktopHeight <= 0) {
        desktopWidth = 640;
        desktopHeight = 480;
    }
    initialized = true;
}

int TVirtualGfx::IsInitialized() {
    return initialized ? 1 : 0;
}
int TVirtualGfx::DesktopWidth() {
    return desktopWidth;
}
int TVirtualGfx::DesktopHeight() {
    return desktopHeight;
}

void TVirtualGfx::SetVirtualGraphics(int width, int height, int useDesktop) {
    TVirtualGfx* self = getInstance();
    if (!initialized) {
        max2d::CloseGraphics();
        Notice("Programmer error! Call InitVirtualGraphics before Graphics!");
    } else if (max2d::GraphicsWidth() <= 0 || max2d::GraphicsHeight() <= 0) {
        Notice("Programmer error! Must call Graphics before SetVirtualGraphics");
    }
    if (!max2d::CurrentGraphics() || max2d::GraphicsWidth() <= 0 || max2d::GraphicsHeight() <= 0) {
        // Without a window there is nothing to fit; the sizes would only give
        // 0 / 0 below.
        self->Create(width, height);
        return;
    }

    ResetVirtualGraphicsArea();
    // All buffers of the swap chain start black, so no bar shows old pixels.
    int r, g, b;
    // The caller's clear colour is set aside here and put back after the black frames.
    max2d::GetClsColor(r, g, b);
    max2d::SetClsColor(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        max2d::Cls();
        max2d::Flip(0);
    }
    max2d::SetClsColor(r, g, b);

    self->Create(width, height);
    float gw = static_cast<float>(max2d::GraphicsWidth());
    float gh = static_cast<float>(max2d::GraphicsHeight());
    // In fullscreen with useDesktop set, the fit uses the desktop size that Init read instead of
    // the graphics size.
    if (useDesktop && TWindow::GetInstance().IsFullscreen()) {
        gw = static_cast<float>(desktopWidth);
        gh = static_cast<float>(desktopHeight);
    }
    self->ComputeLetterbox(gw, gh);
    SetupVirtualGraphicsArea();
}

void TVirtualGfx::FollowWindowSize() {
    if (!max2d::CurrentGraphics() || max2d::GraphicsWidth() <= 0 || max2d::GraphicsHeight() <= 0)
        return;
    getInstance()->ComputeLetterbox(static_cast<float>(max2d::GraphicsWidth()),
                                    static_cast<float>(max2d::GraphicsHeight()));
    SetupVirtualGraphicsArea();
}

void TVirtualGfx::ComputeLetterbox(float gw, float gh) {
    // A size of zero or less would end in a division by zero below, so the fit becomes scale 1
    // without offsets, and the effective size is kept at 1 x 1 or more.
    if (vwidth <= 0 || vheight <= 0 || gw <= 0 || gh <= 0) {
        effectiveVWidth = std::max(vwidth, 1);
        effectiveVHeight = std::max(vheight, 1);
        vxoff = vyoff = 0;
        vscale = 1.0f;
        return;
    }
    const float vw = static_cast<float>(vwidth);
    const float vh = static_cast<float>(vheight);
    const float graphicsAspect = gw / gh;
    const float virtualAspect = vw / vh;
    // The window is at least as wide in shape as the designed area, so the height sets the scale
    // and bars go left and right. For 800 x 600 in 1920 x 1080 the scale is 1.8, 1440 pixels are
    // used, the effective width is 1066, and the 480 spare pixels give an offset of 133 designed
    // units.
    if (graphicsAspect >= virtualAspect) {
        vscale = gh / vh;
        const int usedPixels = static_cast<int>(vw * vscale);
        effectiveVWidth = static_cast<int>(std::floor(vw * graphicsAspect / virtualAspect));
        effectiveVHeight = vheight;
        vxoff = static_cast<int>(std::floor((gw - static_cast<float>(usedPixels)) * (0.5f / vscale) + 0.5f));
        vyoff = 0;
    } else {
        // The window is narrower in shape, so the width sets the scale and bars go above and
        // below. For 800 x 600 in 600 x 800 the scale is 0.75, 450 pixels are used, the effective
        // height is 1066 and the offset is 233.
        vscale = gw / vw;
        const int usedPixels = static_cast<int>(vh * vscale);
        effectiveVWidth = vwidth;
        effectiveVHeight = static_cast<int>(std::floor(vh * virtualAspect / graphicsAspect));
        vxoff = 0;
        vyoff = static_cast<int>(std::floor((gh - static_cast<float>(usedPixels)) * (0.5f / vscale) + 0.5f));
    }
}

void TVirtualGfx::ResetVirtualGraphicsArea() {
    const float w = static_cast<float>(max2d::GraphicsWidth());
    const float h = static_cast<float>(max2d::GraphicsHeight());
    max2d::SetVirtualResolution(w, h);
    max2d::SetViewport(0, 0, w, h);
    max2d::SetOrigin(0, 0);
}

void TVirtualGfx::SetupVirtualGraphicsArea() {
    const TVirtualGfx* v = getInstance();
    // The virtual resolution spans the whole window including the bars, while the viewport is the
    // designed rectangle inside it. Moving the origin by the same offsets puts designed 0, 0 at
    // that rectangle's corner.
    max2d::SetVirtualResolution(static_cast<float>(v->effectiveVWidth),
                                static_cast<float>(v->effectiveVHeight));
    max2d::SetViewport(static_cast<float>(v->vxoff), static_cast<float>(v->vyoff),
                       static_cast<float>(v->vwidth), static_cast<float>(v->vheight));
    max2d::SetOrigin(static_cast<float>(v->vxoff), static_cast<float>(v->vyoff));
}

float TVirtualGfx::VMouseX() const {
    const float x = max2d::VirtualMouseX() - static_cast<float>(vxoff);
    // The last reachable coordinate is one less than the width, 799 for 800. The inner max keeps
    // the upper bound from dropping below the lower one, for which std::clamp is undefined.
    return std::clamp(x, 0.0f, static_cast<float>(std::max(0, vwidth - 1)));
}

float TVirtualGfx::VMouseY() const {
    const float y = max2d::VirtualMouseY() - static_cast<float>(vyoff);
    return std::clamp(y, 0.0f, static_cast<float>(std::max(0, vheight - 1)));
}

std::shared_ptr<TPixmap> TVirtualGfx::VirtualGrabPixmap(float x, float y, float w, float h) const {
    // One uniform scale and the offset in designed units, so the rectangle is
    // found in letterboxed windows too (per-axis window/designed factors only
    // fit when the aspect ratios match).
    const int px = static_cast<int>(ToWindowX(x));
    const int py = static_cast<int>(ToWindowY(y));
    // Lengths take the scale but not the offset, and fractions are cut off: at scale 1.5 a width
    // of 101 gives 151 pixels.
    const int pw = static_cast<int>(w * vscale);
    const int ph = static_cast<int>(h * vscale);
    return max2d::GrabPixmap(px, py, pw, ph);
}
