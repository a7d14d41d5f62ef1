/*
 * Keeps the one shared drawing state and turns quads into batch vertices. Settings are stored as
 * given, and the Update methods derive the packed colours, the 2 x 2 transform and the pixel
 * scissor from them, so they must run again after a change. MakeKey copies blend, scissor and line
 * width into a key, which is why new settings affect only later drawing. EmitQuad completes that
 * key with a sampling mode and writes the transformed corners. Texture creation and deletion need
 * a current context, and they flush queued work where it could be affected and make the batch
 * forget its GL state.
 */
#include "platform/draw2d/TDrawContext.h"

#include "platform/window/TWindow.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

TDrawContext& TDrawContext::Get() {
    // never destroyed: images held by other static objects release their
    // textures through it during the end of the process
    static TDrawContext* instance = new TDrawContext();
    return *instance;
}

bool TDrawContext::ContextReady() const {
    return graphics && TWindow::GetInstance().ContextCurrent();
}

void TDrawContext::DeleteTexture(unsigned name) {
    if (!name)
        return;
    // Without a current context the name waits in pendingDeletes until DeletePendingTextures runs
    // with one.
    if (!ContextReady()) {
        pendingDeletes.push_back(name);
        return;
    }
    // Queued shapes that still use the texture must be drawn before it goes.
    if (batch.UsesTexture(name))
        batch.Flush();
    glDeleteTextures(1, &name);
    // GL rebinds 0 for a deleted bound texture; the batch must not assume
    batch.ForgetGLState();
}

void TDrawContext::DeletePendingTextures() {
    if (pendingDeletes.empty() || !ContextReady())
        return;
    batch.Flush();
    glDeleteTextures(static_cast<GLsizei>(pendingDeletes.size()), pendingDeletes.data());
    pendingDeletes.clear();
    batch.ForgetGLState();
}

// Premultiplied, nearest and the half-size fields keep their defaults here; callers set them once
// they know the frame and its position.
TBatchKey TDrawContext::MakeKey(unsigned texture, int prim) const {
    TBatchKey k;
    k.texture = texture;
    k.blend = blend;
    k.prim = prim;
    k.scissor = scissorOn;
    k.sx = scissorX;
    k.sy = scissorY;
    k.sw = scissorW;
    k.sh = scissorH;
    k.lineWidth = lineWidth;
    return k;
}

void TDrawContext::UpdatePackedColor() {
    auto clamp = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    auto a = static_cast<uint32_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    // Red sits in the lowest byte and alpha in the highest, so opaque red is 0xff0000ff.
    packedColor = clamp(colorR) | (clamp(colorG) << 8) | (clamp(colorB) << 16) | (a << 24);
    // Multiplies by alpha over 255, and the added 127 rounds to the nearest value. Alpha 0.5 packs
    // as 128, and a channel of 200 becomes (25600 + 127) / 255 = 100.
    auto times = [a](uint32_t v) { return (v * a + 127) / 255; };
    packedPremultiplied =
        times(clamp(colorR)) | (times(clamp(colorG)) << 8) | (times(clamp(colorB)) << 16) | (a << 24);
}

void TDrawContext::UpdateTransform() {
    // Positive angles turn clockwise on screen, as y grows downwards. At 0 degrees iy and jx are
    // exactly zero, which the exact texel tests rely on; at 180 the sine is a tiny non-zero
    // number, so that counts as rotated.
    double rad = rotation * 3.14159265358979323846 / 180.0;
    auto c = static_cast<float>(std::cos(rad));
    auto s = static_cast<float>(std::sin(rad));
    ix = c * scaleX;
    iy = -s * scaleY;
    jx = s * scaleX;
    jy = c * scaleY;
}

void TDrawContext::UpdateScissor() {
    int w = graphics ? graphics->Width() : 0;
    int h = graphics ? graphics->Height() : 0;
    if (w <= 0 || h <= 0 || virtualW <= 0 || virtualH <= 0) {
        scissorOn = false;
        return;
    }
    float fx = static_cast<float>(w) / virtualW, fy = static_cast<float>(h) / virtualH;
    // Both edges are rounded, not the width, so viewports that touch in virtual units also touch
    // in pixels. At half size, a viewport from 3 to 8 covers pixels 2 to 4, and one starting at 8
    // begins at pixel 4.
    int x0 = static_cast<int>(std::lround(viewX * fx)),
        x1 = static_cast<int>(std::lround((viewX + viewW) * fx));
    int y0 = static_cast<int>(std::lround(viewY * fy)),
        y1 = static_cast<int>(std::lround((viewY + viewH) * fy));
    x0 = std::clamp(x0, 0, w);
    // Clamping against the already clamped x0 keeps the width from going negative; a viewport
    // wholly outside the window ends up with width 0.
    x1 = std::clamp(x1, x0, w);
    y0 = std::clamp(y0, 0, h);
    y1 = std::clamp(y1, y0, h);
    // A viewport that covers the whole window needs no scissor test.
    scissorOn = !(x0 == 0 && y0 == 0 && x1 == w && y1 == h);
    scissorX = x0;
    scissorW = x1 - x0;
    scissorY = h - y1; // GL counts rows from the bottom
    scissorH = y1 - y0;
}

bool TDrawContext::DrawsAtHalf() const {
    return graphics && ContextReady() && virtualW == 2.0f * static_cast<float>(graphics->Width()) &&
           virtualH == 2.0f * static_cast<float>(graphics->Height());
}

void TDrawContext::ApplyProjection() {
    if (!ContextReady())
        return;
    // Queued vertices were placed for the old projection and must be drawn with it.
    batch.Flush();
    glViewport(0, 0, graphics->Width(), graphics->Height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Puts (0, 0) at the top left with y growing downwards, in virtual units.
    glOrtho(0, virtualW, virtualH, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    // Stays at identity because vertices reach the batch already transformed.
    glLoadIdentity();
}

void TDrawContext::ChooseHalf(TBatchKey& key, TImageFrame* frame) {
    // The tries run in order of preference: join what is queued as the key stands, join queued
    // half-size drawing, and only then ask the frame to prepare its half-size copy.
    if (batch.Queued(key))
        return; // joins filtered drawing already queued
    key.half = true;
    key.halfTexture = frame->HalfTextureName();
    if (batch.Queued(key))
        return;
    // The name is read again, as preparing may have changed it. If there is no half-size copy, the
    // key goes back to ordinary drawing.
    key.half = frame->PrepareHalfLevel();
    key.halfTexture = key.half ? frame->HalfTextureName() : 0;
}

unsigned TDrawContext::WhiteTexture() {
    // without a window nothing may be queued: it would show in the next one
    if (!graphics)
        return 0;
    // Made once, on the first use with a current context. Before that the result is 0, and the
    // shape calls then draw nothing.
    if (whiteTexture || !ContextReady())
        return whiteTexture;
    batch.Flush();
    batch.ForgetGLState();
    const uint32_t white = 0xffffffffu;
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    // GL's default minifying filter expects mipmaps, and this texture has none, so a plain filter
    // must be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    return whiteTexture;
}

void TDrawContext::EmitQuad(unsigned texture, float x, float y, float x0, float y0, float x1, float y1,
                            float u0, float v0, float u1, float v1, float texelsW, float texelsH,
                            TImageFrame* frame, float texelX, float texelY) {
    if (!graphics)
        return;
    TBatchKey key = MakeKey(texture);
    key.premultiplied = frame && frame->Premultiplied();
    float ox = originX + x, oy = originY + y;
    if (texelsW == 0 && texelsH == 0) {
        key.nearest = batch.QueuedNearest();
    } else if (texelsW > 0 && texelsH > 0 && iy == 0 && jx == 0) {
        // unrotated: is every texel exactly one window pixel, starting on a
        // pixel corner?
        float fx = static_cast<float>(graphics->Width()) / virtualW;
        float fy = static_cast<float>(graphics->Height()) / virtualH;
        // The window pixel where the top left corner lands. The terms with iy and jx can be left
        // out, as both are zero in this branch.
        float px = (ox + x0 * ix) * fx, py = (oy + y0 * jy) * fy;
        bool corner = px == std::floor(px) && py == std::floor(py);
        // A source 32 texels wide shown over 32 pixels from pixel 10 passes; the same quad
        // starting at 10.5 fails on the corner.
        key.nearest = (x1 - x0) * ix * fx == texelsW && (y1 - y0) * jy * fy == texelsH && corner;
        // Here 32 texels fall on 16 pixels. The source must also start on an even texel, so that
        // each pixel covers one whole texel of the half-size copy.
        if (!key.nearest && frame && corner && (x1 - x0) * ix * fx * 2 == texelsW &&
            (y1 - y0) * jy * fy * 2 == texelsH && std::fmod(texelX, 2.0f) == 0 &&
            std::fmod(texelY, 2.0f) == 0)
            ChooseHalf(key, frame);
    }
    // A frame that kept only its half-size copy draws nothing at any other size.
    if (!texture && !key.half)
        return;
    TBatchVertex* v = batch.AddQuad(key);
    // Asked for after ChooseHalf, when the key no longer changes.
    const uint32_t rgba = VertexColor(key);
    // Corners run top left, top right, bottom right, bottom left, and all four arrays must keep
    // that same order.
    const float cx[4] = {x0, x1, x1, x0};
    const float cy[4] = {y0, y0, y1, y1};
    const float cu[4] = {u0, u1, u1, u0};
    const float cv[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        v[i].x = ox + cx[i] * ix + cy[i] * iy;
        v[i].y = oy + cx[i] * jx + cy[i] * jy;
        v[i].u = cu[i];
        v[i].v = cv[i];
        v[i].rgba = rgba;
    }
}
