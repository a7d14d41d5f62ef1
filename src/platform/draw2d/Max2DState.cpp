// Opening and presenting the window, and the drawing state.
#include "platform/draw2d/Max2D.h"

#include "platform/draw2d/TBuiltinImageFont.h"
#include "platform/draw2d/TDrawContext.h"
#include "platform/window/TInput.h"
#include "platform/window/TWindow.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace max2d {
namespace {
TDrawContext& DC() {
    return TDrawContext::Get();
}

bool InitGLEW(std::string& error) {
    // Set only on success, so a failed start is tried again by the next call to Graphics. A GL
    // context must be current by then, which is why the window is opened first.
    static bool done = false;
    if (done)
        return true;
    glewExperimental = GL_TRUE;
    GLenum err = glewInit();
    // GLEW 2.2 built for EGL/GLX reports "no GLX display" in some set-ups
    // even though every GL entry point loaded
    if (err != GLEW_OK && err != GLEW_ERROR_NO_GLX_DISPLAY) {
        error = reinterpret_cast<const char*>(glewGetErrorString(err));
        return false;
    }
    // Empties the queue of errors left by the start-up, so that a later glGetError does not report
    // them as its own.
    while (glGetError() != GL_NO_ERROR) {
    }
    done = true;
    return true;
}
} // namespace

std::shared_ptr<TMax2DGraphics> Graphics(int width, int height, int depth, int hertz, int flags) {
    TDrawContext& dc = DC();
    TWindow& win = TWindow::GetInstance();
    // The old window still gets its queued drawing if its context is current. The Discard after it
    // drops whatever could not be sent, so nothing carries over into the new window.
    if (dc.graphics && win.ContextCurrent())
        dc.Batch().Flush();
    dc.Batch().Discard();
    dc.graphics.reset();
    // From here until the new object is made, graphics is null. A failed open therefore leaves no
    // current graphics, with the reason in lastError.
    if (!win.Open(width, height, depth, hertz, flags)) {
        dc.lastError = win.LastError();
        return nullptr;
    }
    if (!InitGLEW(dc.lastError)) {
        win.Close();
        return nullptr;
    }
    // Must be set before the updates at the end, because UpdateScissor and ApplyProjection read
    // the window size from it.
    dc.graphics =
        std::make_shared<TMax2DGraphics>(std::make_shared<TGLGraphics>(width, height, depth, hertz, flags));
    dc.Batch().ForgetGLState();
    dc.Batch().ResetDrawCalls();
    // a fresh window starts from the documented state
    dc.colorR = dc.colorG = dc.colorB = 255;
    dc.alpha = 1.0f;
    dc.blend = ALPHABLEND;
    dc.scaleX = dc.scaleY = 1.0f;
    dc.rotation = 0.0f;
    dc.originX = dc.originY = 0.0f;
    dc.handleX = dc.handleY = 0.0f;
    // One virtual unit starts as one window pixel. The clear colour, mask colour, line width,
    // image font and default image flags are not reset and carry over from before.
    dc.virtualW = static_cast<float>(width);
    dc.virtualH = static_cast<float>(height);
    dc.viewX = dc.viewY = 0;
    dc.viewW = dc.virtualW;
    dc.viewH = dc.virtualH;
    // The derived values come last, as each is worked out from the fields set above.
    dc.UpdatePackedColor();
    dc.UpdateTransform();
    dc.UpdateScissor();
    dc.ApplyProjection();
    dc.DeletePendingTextures();
    return dc.graphics;
}

void CloseGraphics() {
    TDrawContext& dc = DC();
    // Flushing and deleting textures need a current context, so both come before the window
    // closes.
    if (dc.graphics && TWindow::GetInstance().ContextCurrent()) {
        dc.Batch().Flush();
        dc.DeletePendingTextures();
    }
    dc.Batch().Discard();
    dc.graphics.reset();
    TWindow::GetInstance().Close();
}

std::shared_ptr<TMax2DGraphics> CurrentGraphics() {
    return DC().graphics;
}
int GraphicsWidth() {
    return DC().graphics ? DC().graphics->Width() : 0;
}
int GraphicsHeight() {
    return DC().graphics ? DC().graphics->Height() : 0;
}
// Returns true only when the size has changed and been applied, so a caller can use it to redo its
// layout.
bool FollowWindowSize() {
    TDrawContext& dc = DC();
    TWindow& win = TWindow::GetInstance();
    if (!dc.graphics || !dc.graphics->_graphics || !win.IsOpen())
        return false;
    const int w = win.Width(), h = win.Height();
    // A size of zero is ignored and the last usable size stays in force, which keeps zero out of
    // the later divisions.
    if (w <= 0 || h <= 0 || (w == dc.graphics->Width() && h == dc.graphics->Height()))
        return false;
    // what is queued was placed for the old size
    if (dc.ContextReady())
        dc.Batch().Flush();
    // Only the pixel size changes, not the virtual resolution, so the picture stretches: 800 x 600
    // units in a window grown to 1600 x 1200 take two pixels each.
    dc.graphics->_graphics->width = w;
    dc.graphics->_graphics->height = h;
    // The viewport is kept in virtual units, so its pixel rectangle has to be worked out again for
    // the new size.
    dc.UpdateScissor();
    dc.ApplyProjection();
    return true;
}

const std::string& LastError() {
    return DC().lastError;
}

void Flip(int sync) {
    TDrawContext& dc = DC();
    TWindow& win = TWindow::GetInstance();
    if (!dc.ContextReady())
        return;
    // Flushed before the count is read, so that the frame's last batch is part of
    // lastFrameDrawCalls.
    dc.Batch().Flush();
    dc.lastFrameDrawCalls = dc.Batch().DrawCalls();
    dc.Batch().ResetDrawCalls();
    dc.DeletePendingTextures();
    win.SwapBuffers(sync);
    // Events are read after the swap, so the next frame starts with fresh input.
    win.PollEvents();
}

void Cls() {
    TDrawContext& dc = DC();
    if (!dc.ContextReady())
        return;
    // What was drawn before the clear has to be sent before it; left in the queue, it would appear
    // on top of the cleared picture.
    dc.Batch().Flush();
    // The scissor is set directly below, behind the batch's back, so the batch must not rely on
    // what it remembers.
    dc.Batch().ForgetGLState();
    // glClear obeys the scissor test, so only the current viewport is cleared.
    if (dc.scissorOn) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(dc.scissorX, dc.scissorY, dc.scissorW, dc.scissorH);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glClearColor(dc.clsR / 255.0f, dc.clsG / 255.0f, dc.clsB / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Affects later drawing only: the colour is written into each vertex when a shape is queued.
void SetColor(int r, int g, int b) {
    TDrawContext& dc = DC();
    dc.colorR = std::clamp(r, 0, 255);
    dc.colorG = std::clamp(g, 0, 255);
    dc.colorB = std::clamp(b, 0, 255);
    dc.UpdatePackedColor();
}

void GetColor(int& r, int& g, int& b) {
    r = DC().colorR;
    g = DC().colorG;
    b = DC().colorB;
}

void SetAlpha(float a) {
    // Stored as given and clamped only while packing: after SetAlpha(1.5) GetAlpha returns 1.5,
    // while shapes are drawn at 1.
    DC().alpha = a;
    DC().UpdatePackedColor();
}

float GetAlpha() {
    return DC().alpha;
}

void SetClsColor(int r, int g, int b) {
    DC().clsR = std::clamp(r, 0, 255);
    DC().clsG = std::clamp(g, 0, 255);
    DC().clsB = std::clamp(b, 0, 255);
}

void GetClsColor(int& r, int& g, int& b) {
    r = DC().clsR;
    g = DC().clsG;
    b = DC().clsB;
}

void SetBlend(int mode) {
    // A mode outside the range falls back to ALPHABLEND. No flush is needed, as MakeKey copies the
    // mode into the key of each later shape.
    DC().blend = (mode >= MASKBLEND && mode <= SHADEBLEND) ? mode : ALPHABLEND;
}
int GetBlend() {
    return DC().blend;
}

void SetScale(float sx, float sy) {
    DC().scaleX = sx;
    DC().scaleY = sy;
    DC().UpdateTransform();
}

void GetScale(float& sx, float& sy) {
    sx = DC().scaleX;
    sy = DC().scaleY;
}

void SetRotation(float degrees) {
    DC().rotation = degrees;
    DC().UpdateTransform();
}

float GetRotation() {
    return DC().rotation;
}

// Sets rotation and scale with one recalculation of the transform instead of two.
void SetTransform(float degrees, float sx, float sy) {
    DC().rotation = degrees;
    DC().scaleX = sx;
    DC().scaleY = sy;
    DC().UpdateTransform();
}

// The origin is added after rotation and scaling, so it is not scaled itself and needs no update
// of the transform.
void SetOrigin(float x, float y) {
    DC().originX = x;
    DC().originY = y;
}

void GetOrigin(float& x, float& y) {
    x = DC().originX;
    y = DC().originY;
}

// Subtracted before the transform, so it acts as the pivot for rectangles, ovals, lines and text.
// Images use a handle of their own.
void SetHandle(float x, float y) {
    DC().handleX = x;
    DC().handleY = y;
}

void GetHandle(float& x, float& y) {
    x = DC().handleX;
    y = DC().handleY;
}

// Given in virtual units. A negative size becomes 0, which gives an empty clip area rather than
// none at all.
void SetViewport(float x, float y, float w, float h) {
    TDrawContext& dc = DC();
    dc.viewX = x;
    dc.viewY = y;
    dc.viewW = std::max(0.0f, w);
    dc.viewH = std::max(0.0f, h);
    dc.UpdateScissor();
}

void GetViewport(float& x, float& y, float& w, float& h) {
    x = DC().viewX;
    y = DC().viewY;
    w = DC().viewW;
    h = DC().viewH;
}

void SetVirtualResolution(float width, float height) {
    TDrawContext& dc = DC();
    // Sizes of zero or less are ignored, since the scale from virtual units to pixels divides by
    // them.
    if (width <= 0 || height <= 0)
        return;
    dc.virtualW = width;
    dc.virtualH = height;
    // The viewport keeps its old numbers: going from 800 to 1600 units wide, a viewport of 800 now
    // covers the left half of the window.
    dc.UpdateScissor();
    // always reloaded: someone else may have loaded their own projection
    dc.ApplyProjection();
}

float VirtualResolutionWidth() {
    return DC().virtualW;
}
float VirtualResolutionHeight() {
    return DC().virtualH;
}

float VirtualMouseX() {
    int w = GraphicsWidth();
    // Turns window pixels into virtual units: in a window 800 wide with 1600 units, a mouse at
    // pixel 200 reads as 400. Without a window the answer is 0, which avoids dividing by zero.
    return w > 0 ? TInput::GetInstance().MouseX() * DC().virtualW / static_cast<float>(w) : 0.0f;
}

float VirtualMouseY() {
    int h = GraphicsHeight();
    return h > 0 ? TInput::GetInstance().MouseY() * DC().virtualH / static_cast<float>(h) : 0.0f;
}

void SetMaskColor(int r, int g, int b) {
    DC().maskR = std::clamp(r, 0, 255);
    DC().maskG = std::clamp(g, 0, 255);
    DC().maskB = std::clamp(b, 0, 255);
}

void GetMaskColor(int& r, int& g, int& b) {
    r = DC().maskR;
    g = DC().maskG;
    b = DC().maskB;
}

void SetLineWidth(float width) {
    DC().lineWidth = width > 0 ? width : 1.0f;
}
float GetLineWidth() {
    return DC().lineWidth;
}

void SetImageFont(const std::shared_ptr<TImageFont>& font) {
    DC().font = font;
}

std::shared_ptr<TImageFont> GetImageFont() {
    // The built-in font is made on first need and then kept. Setting a null font therefore goes
    // back to it.
    TDrawContext& dc = DC();
    if (dc.font)
        return dc.font;
    if (!dc.builtinFont)
        dc.builtinFont = TBuiltinImageFont::Create(1);
    return dc.builtinFont;
}

void SetDefaultImageFlags(int flags) {
    // Must not be stored negative, because the image loaders read a negative value as a request
    // for this default.
    DC().defaultFlags = flags < 0 ? 0 : flags;
}
int GetDefaultImageFlags() {
    return DC().defaultFlags;
}

void Flush() {
    if (DC().ContextReady())
        DC().Batch().Flush();
}

bool DrawsAtHalf() {
    return DC().DrawsAtHalf();
}

void ResetGLState() {
    TDrawContext& dc = DC();
    // Forgetting comes first, because ApplyProjection flushes and that flush must not trust state
    // which other GL calls may have changed.
    dc.Batch().ForgetGLState();
    dc.ApplyProjection();
}

int DrawCallsLastFrame() {
    return DC().lastFrameDrawCalls;
}
int DrawCallsThisFrame() {
    return DC().Batch().DrawCalls();
}

} // namespace max2d

// The screen offset of a local point is lx * ix + ly * iy across and lx * jx + ly * jy down;
// origin and handle are not included.
void TMax2DGraphics::GetTransform(float& ix, float& iy, float& jx, float& jy) const {
    const TDrawContext& dc = TDrawContext::Get();
    ix = dc.ix;
    iy = dc.iy;
    jx = dc.jx;
    jy = dc.jy;
}
