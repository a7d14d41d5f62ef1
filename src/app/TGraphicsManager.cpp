/*
 * Holds the display settings and applies them when the window is opened. The setters mostly just
 * store a value and report whether it changed; InitGraphics then closes an open window, opens the
 * new one and sets up drawing state, input and the virtual area. Later size changes are picked up
 * after each flip without opening again. Viewports pass through here to be clipped to the designed
 * area and shifted by the letterbox offsets.
 */
#include "app/TGraphicsManager.h"

#include <GL/gl.h>

#include <algorithm>

#include "app/TGraphicsFailure.h"
#include "app/TMax2DColorState.h"
#include "app/TVirtualGfx.h"
#include "app/TWindowIcons.h"
#include "app/TWindowInputSource.h"
#include "core/TLogger.h"
#include "platform/draw2d/Max2D.h"
#include "platform/os/OsProcess.h"
#include "platform/window/TWindow.h"

namespace {
const char* const SOURCE = "GraphicsManager.InitGraphics()";
}

TGraphicsManager* TGraphicsManager::GetInstance() {
    // Allocated once and never deleted, so it stays usable while static objects are destroyed at
    // exit.
    static TGraphicsManager* instance = new TGraphicsManager();
    return instance;
}

int TGraphicsManager::SetResolution(int width, int height) {
    if (width == realWidth && height == realHeight)
        return 0;
    realWidth = width;
    realHeight = height;
    return 1;
}

void TGraphicsManager::SetDesignedResolution(int width, int height) {
    designedWidth = width;
    designedHeight = height;
}

int TGraphicsManager::SetFullscreen(int value, int apply) {
    if (value == fullscreen)
        return 0;
    fullscreen = value;
    // Without apply, or with no window open, the value waits for the next InitGraphics. That
    // multiplies it by the colour depth: with the default 16, a value of 1 gives 16 and full
    // screen, 0 gives 0 and a window.
    if (apply && IsWindowOpen())
        InitGraphics();
    return 1;
}

int TGraphicsManager::SetVSync(int value) {
    if (value == vsync)
        return 0;
    vsync = value;
    return 1;
}

int TGraphicsManager::SetColordepth(int value) {
    if (value == colorDepth)
        return 0;
    colorDepth = value;
    return 1;
}

int TGraphicsManager::SetRenderer(int value) {
    if (value == renderer)
        return 0;
    renderer = value;
    return 1;
}

std::string TGraphicsManager::GetRendererName(int id) const {
    if (id == -1)
        id = renderer;
    switch (id) {
    case RENDERER_OPENGL:
        return "OpenGL";
    case RENDERER_DIRECTX7:
        return "DirectX 7";
    case RENDERER_DIRECTX9:
        return "DirectX 9";
    case RENDERER_DIRECTX11:
        return "DirectX 11";
    case RENDERER_BUFFEREDOPENGL:
        return "Buffered OpenGL";
    case RENDERER_GL2SDL:
        return "GL2SDL";
    default:
        return "UNKNOWN";
    }
}

int TGraphicsManager::HasBlackBars() const {
    if (designedWidth == -1 && designedHeight == -1)
        return 0;
    // A designed 800x600 on a real 1600x1200 yields 1, although the two have the same shape.
    return (designedWidth != realWidth || designedHeight != realHeight) ? 1 : 0;
}

int TGraphicsManager::IsWindowOpen() const {
    return max2d::CurrentGraphics() ? 1 : 0;
}

void TGraphicsManager::InitGraphics() {
    TLogger::Log(SOURCE, "Initializing graphics.", LOG_DBG);
    // The virtual area is initialised only when no window is open; a re-opening closes the old
    // window instead.
    if (!IsWindowOpen())
        TVirtualGfx::getInstance()->Init();
    else
        max2d::CloseGraphics();

    TLogger::Log(SOURCE, "SetGraphicsDriver \"OpenGL\".", LOG_DBG);
    // Replaces whatever SetRenderer stored, so the name logged below and the check in
    // EnableSmoothLines go by OpenGL.
    renderer = RENDERER_OPENGL;
    TWindow::GetInstance().SetAppTitle(os::AppTitle());
    TWindowIcons::Install();
    // Depth 0 opens a window, anything else full screen.
    auto graphics = max2d::Graphics(realWidth, realHeight, colorDepth * fullscreen, hertz, flags);
    if (!graphics) {
        TLogger::Log(SOURCE, "Failed to initialize graphics.", LOG_ERR);
        TGraphicsFailure::Report(SOURCE);
        os::FatalError("Failed to initialize graphics! No render engine available.");
    }
    TLogger::Log(SOURCE, "Initialized graphics with \"" + GetRendererName(-1) + "\".", LOG_DBG);

    // Set on every opening, not just the first, because the window before it was closed along with
    // its graphics.
    max2d::SetBlend(max2d::ALPHABLEND);
    max2d::SetMaskColor(0, 0, 0);
    // The game draws its own pointer.
    TWindow::GetInstance().HidePointer();

    TWindowInputSource::Install();
    TMax2DColorState::Install();

    // Uses the designed size, or the real one where none is designed: with the defaults this is
    // 800x600.
    TVirtualGfx::SetVirtualGraphics(GetWidth(), GetHeight(), 0);
    TLogger::Log(SOURCE, "Initialized virtual graphics (for optional letterboxes).", LOG_DBG);
}

int TGraphicsManager::FollowWindowSize() {
    if (!IsWindowOpen() || !max2d::FollowWindowSize())
        return 0;
    // The real size must be taken over before the letterbox is fitted, so that both describe the
    // same window.
    realWidth = max2d::GraphicsWidth();
    realHeight = max2d::GraphicsHeight();
    TVirtualGfx::FollowWindowSize();
    return 1;
}

void TGraphicsManager::ToggleFullscreenWindow() {
    if (!IsWindowOpen())
        return;
    TWindow& window = TWindow::GetInstance();
    // Goes by the window's live state, because the fullscreen field keeps the open mode and may
    // differ after an earlier toggle.
    const bool on = !window.IsFullscreen();
    window.SetFullscreenState(on);
    TLogger::Log("GraphicsManager.ToggleFullscreenWindow()", on ? "Full screen." : "Window.", LOG_DBG);
}

void TGraphicsManager::ResetVirtualGraphicsArea() {
    TVirtualGfx::ResetVirtualGraphicsArea();
}

void TGraphicsManager::SetupVirtualGraphicsArea() {
    TVirtualGfx::SetupVirtualGraphicsArea();
}

void TGraphicsManager::Cls() {
    float x, y, w, h;
    // Remembered and put back at the end, so clearing does not disturb a viewport the caller has
    // set.
    max2d::GetViewport(x, y, w, h);
    // The whole window in the current virtual units, so the bars are cleared too.
    max2d::SetViewport(0, 0, max2d::VirtualResolutionWidth(), max2d::VirtualResolutionHeight());
    max2d::Cls();
    max2d::SetViewport(x, y, w, h);
}

void TGraphicsManager::Flip(int limitedFPS) {
    int sync;
    // With vsync on, the result is 1 either way; with it off, a limited frame rate passes -1 and
    // an unlimited one 0.
    if (!limitedFPS)
        sync = vsync ? 1 : 0;
    else
        sync = vsync ? 1 : -1;
    max2d::Flip(sync);
    // The flip read the window's events: a new size shapes the next frame.
    FollowWindowSize();
}

void TGraphicsManager::SetViewport(int x, int y, int w, int h) {
    const TVirtualGfx* v = TVirtualGfx::getInstance();
    // The origin is clamped first because the size limits depend on it. With vwidth 800, x 700 and
    // w 200, the width becomes min(200, 100) = 100; with vxoff 50 the viewport then starts at 750.
    x = std::max(0, x);
    y = std::max(0, y);
    // Also never negative: an origin beyond the designed area leaves nothing.
    w = std::max(0, std::min(w, v->vwidth - x));
    h = std::max(0, std::min(h, v->vheight - y));
    max2d::SetViewport(static_cast<float>(x + v->vxoff), static_cast<float>(y + v->vyoff),
                       static_cast<float>(w), static_cast<float>(h));
}

void TGraphicsManager::GetViewport(int& x, int& y, int& w, int& h) const {
    const TVirtualGfx* v = TVirtualGfx::getInstance();
    float fx, fy, fw, fh;
    max2d::GetViewport(fx, fy, fw, fh);
    // Undoes the shift made in SetViewport: a stored 750 with vxoff 50 gives 700 again. Fractions
    // are cut off before the offset is taken away.
    x = static_cast<int>(fx) - v->vxoff;
    y = static_cast<int>(fy) - v->vyoff;
    w = static_cast<int>(fw);
    h = static_cast<int>(fh);
}

int TGraphicsManager::EnableSmoothLines() {
    if (renderer != RENDERER_OPENGL && renderer != RENDERER_BUFFEREDOPENGL && renderer != RENDERER_GL2SDL)
        return 0;
    if (IsWindowOpen()) {
        // Flushed before the state changes, so that what is already queued is not drawn with
        // smoothing.
        max2d::Flush();
        glEnable(GL_LINE_SMOOTH);
        max2d::ResetGLState();
    }
    return 1;
}
