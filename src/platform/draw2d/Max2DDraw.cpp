// Shapes, images and text: each call becomes finished vertices in the batch.
#include "platform/draw2d/Max2D.h"

#include "platform/draw2d/TDrawContext.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace max2d {
namespace {
// Shared by the drawing calls below; as a reference to one object, a setting changed elsewhere
// shows up in the next call.
TDrawContext& DC() {
    return TDrawContext::Get();
}

// segments of an oval so its outline stays smooth at the size it is drawn
int OvalSegments(float w, float h, const TDrawContext& dc) {
    // The larger half-extent after scaling sets the count, so a 100 x 50 oval at scale 1 has r =
    // 50 and gets 37 + 8 = 45 segments. The upper limit of 128 is reached at r = 160.
    float r = 0.5f * std::max(std::fabs(w * dc.scaleX), std::fabs(h * dc.scaleY));
    int n = static_cast<int>(r * 0.75f) + 8;
    return std::clamp(n, 8, 128);
}
// An unrotated polygon shown at one texel per window pixel, from a pixel
// corner: nearest sampling then gives exactly what filtering would. With
// texels = 2: two texels a pixel, each pixel corner on an even texel.
bool TexelExact(const TDrawContext& dc, float ox, float oy, const float* xy, const float* uv, int count,
                int texels = 1) {
    // Any rotation rules the match out. The check for a missing window must come before its size
    // is read below.
    if (dc.iy != 0 || dc.jx != 0 || !dc.graphics)
        return false;
    float fx = static_cast<float>(dc.graphics->Width()) / dc.virtualW;
    float fy = static_cast<float>(dc.graphics->Height()) / dc.virtualH;
    float k = static_cast<float>(texels);
    // Scale and window ratio together must give one pixel per `texels` texels. With a window 800
    // wide and a virtual width of 1600, fx is 0.5: at scale 1 that fails for texels = 1 but passes
    // for 2. An origin at 10 lands on pixel 5 and passes, while 11 lands on 5.5 and fails.
    if (dc.ix * fx * k != 1 || dc.jy * fy * k != 1 || ox * fx != std::floor(ox * fx) ||
        oy * fy != std::floor(oy * fy))
        return false;
    // The first corner fixes the shift between position and texel. It has to be a multiple of
    // `texels`: xy (10, 4) with uv (12, 4) shifts by 2 and 0, which suits both 1 and 2.
    float du = uv[0] - xy[0], dv = uv[1] - xy[1];
    if (std::fmod(du, k) != 0 || std::fmod(dv, k) != 0)
        return false;
    // All other corners must have the very same shift; a polygon that stretches its texture by any
    // amount fails here. The comparison is exact on purpose, as a near match would still need
    // filtering.
    for (int i = 1; i < count; ++i)
        if (uv[2 * i] - xy[2 * i] != du || uv[2 * i + 1] - xy[2 * i + 1] != dv)
            return false;
    return true;
}
} // namespace

void DrawRect(float x, float y, float w, float h) {
    TDrawContext& dc = DC();
    unsigned tex = dc.WhiteTexture();
    if (!tex)
        return;
    // The handle moves the rectangle in local space, before scale and rotation, so it becomes the
    // point that stays at x, y while the rectangle turns.
    float x0 = -dc.handleX, y0 = -dc.handleY;
    dc.EmitQuad(tex, x, y, x0, y0, x0 + w, y0 + h, 0, 0, 1, 1);
}

// One local unit square that ignores the handle but still follows scale and rotation: at scale 3
// it covers 3 x 3 units.
void Plot(float x, float y) {
    TDrawContext& dc = DC();
    unsigned tex = dc.WhiteTexture();
    if (tex)
        dc.EmitQuad(tex, x, y, 0, 0, 1, 1, 0, 0, 1, 1);
}

void DrawOval(float x, float y, float w, float h) {
    TDrawContext& dc = DC();
    unsigned tex = dc.WhiteTexture();
    if (!tex)
        return;
    int n = OvalSegments(w, h, dc);
    // the centre, then the rim from angle 0 round to a full turn
    TBatchVertex* v = dc.Batch().AddFan(dc.MakeKey(tex), n + 2);
    if (!v)
        return;
    float rx = w * 0.5f, ry = h * 0.5f;
    float cx = rx - dc.handleX, cy = ry - dc.handleY;
    float ox = dc.originX + x, oy = dc.originY + y;
    // Applies the 2 x 2 transform to a local point, then adds the origin. At 90 degrees iy is -1
    // and jx is 1, so local (10, 0) ends up 10 units below ox, oy.
    auto put = [&](TBatchVertex& out, float lx, float ly) {
        out.x = ox + lx * dc.ix + ly * dc.iy;
        out.y = oy + lx * dc.jx + ly * dc.jy;
        // The middle of the 1 x 1 white texture, so the colour comes from the vertex alone.
        out.u = 0.5f;
        out.v = 0.5f;
        out.rgba = dc.packedColor;
    };
    const float step = 6.28318530717958647692f / static_cast<float>(n);
    put(v[0], cx, cy);
    // Runs to n inclusive, because the last rim point repeats the first to close the outline: 45
    // segments write 46 rim points after the centre, which fills the n + 2 vertices asked for.
    for (int i = 0; i <= n; ++i) {
        float a = step * static_cast<float>(i);
        put(v[i + 1], cx + rx * std::cos(a), cy + ry * std::sin(a));
    }
}

void DrawLine(float x1, float y1, float x2, float y2) {
    TDrawContext& dc = DC();
    unsigned tex = dc.WhiteTexture();
    if (!tex)
        return;
    TBatchVertex* v = dc.Batch().AddLine(dc.MakeKey(tex, TBatchKey::PRIM_LINES));
    // through pixel centres, so a one-pixel line covers exactly one row
    float ox = dc.originX + x1 + 0.5f, oy = dc.originY + y1 + 0.5f;
    // Both ends are measured from x1, y1, so scale and rotation act about the start of the line
    // when the handle is zero. From (10, 10) to (20, 10) at scale 2 the ends lie at x = 10.5 and
    // 30.5.
    const float lx[2] = {-dc.handleX, x2 - x1 - dc.handleX};
    const float ly[2] = {-dc.handleY, y2 - y1 - dc.handleY};
    for (int i = 0; i < 2; ++i) {
        v[i].x = ox + lx[i] * dc.ix + ly[i] * dc.iy;
        v[i].y = oy + lx[i] * dc.jx + ly[i] * dc.jy;
        v[i].u = v[i].v = 0.5f;
        v[i].rgba = dc.packedColor;
    }
}

void DrawFrame(TImageFrame* frame, float x, float y, float w, float h, float sx, float sy, float sw, float sh,
               float hx, float hy) {
    // The source size divides the handle below, so zero must be turned away here.
    if (!frame || sw == 0 || sh == 0)
        return;
    unsigned tex = frame->TextureName();
    // a frame without its full texture still draws at half size
    if (!tex && !frame->HalfTextureName())
        return;
    float us = frame->UScale(), vs = frame->VScale();
    // The handle is given in source pixels and is stretched with the image: a handle of 8 in a
    // source 16 wide, drawn 32 wide, puts the left edge at -16.
    float x0 = -hx * w / sw, y0 = -hy * h / sh;
    // texels meet pixel centres only when the source starts on a texel corner
    float texelsW = frame->Unfiltered() ? 0 : (sx == std::floor(sx) && sy == std::floor(sy) ? sw : -1);
    // The two sizes also steer EmitQuad. Zero, for an unfiltered frame, takes over the sampling
    // mode already queued; a positive size lets it test for an exact texel match; -1 fails both
    // tests, so the key keeps its default sampling. Both must therefore carry the same kind of
    // value.
    float texelsH = frame->Unfiltered() ? 0 : (texelsW < 0 ? -1 : sh);
    // Texture coordinates are scaled by us and vs, but sx and sy also go along unscaled, as
    // EmitQuad needs whole texels to check that the source starts on an even one.
    DC().EmitQuad(tex, x, y, x0, y0, x0 + w, y0 + h, sx * us, sy * vs, (sx + sw) * us, (sy + sh) * vs,
                  texelsW, texelsH, frame, sx, sy);
}

void DrawImagePolygon(TImage* image, float x, float y, const float* xy, const float* uv, int count,
                      int frame) {
    // The frame is fetched only when there is a window, both arrays and at least three corners; xy
    // and uv must each hold 2 * count floats.
    TImageFrame* f = image && xy && uv && count >= 3 && DC().graphics ? image->Frame(frame) : nullptr;
    if (!f || !f->TextureName())
        return;
    TDrawContext& dc = DC();
    float ox = dc.originX + x, oy = dc.originY + y;
    TBatchKey key = dc.MakeKey(f->TextureName());
    key.premultiplied = f->Premultiplied();
    // TexelExact gets the spot where local (0, 0) lands once the image's handle is taken off.
    // Using just ix and jy for that is enough, since it refuses any transform with iy or jx set.
    key.nearest = f->Unfiltered() ? dc.Batch().QueuedNearest()
                                  : TexelExact(dc, ox - image->handle_x * dc.ix, oy - image->handle_y * dc.jy,
                                               xy, uv, count);
    // The second try covers a window showing half the virtual size, where the frame's half-size
    // copy can match pixel for pixel.
    if (!key.nearest && !f->Unfiltered() &&
        TexelExact(dc, ox - image->handle_x * dc.ix, oy - image->handle_y * dc.jy, xy, uv, count, 2))
        dc.ChooseHalf(key, f);
    TBatchVertex* v = dc.Batch().AddFan(key, count);
    if (!v)
        return;
    float us = f->UScale(), vs = f->VScale();
    // Taken after the key is complete, since the colour is chosen by the key.
    const uint32_t rgba = dc.VertexColor(key);
    // Subtracts the image's own handle; the one from SetHandle plays no part. The uv values are in
    // texels until us and vs scale them.
    auto put = [&](TBatchVertex& out, int i) {
        float lx = xy[2 * i] - image->handle_x, ly = xy[2 * i + 1] - image->handle_y;
        out.x = ox + lx * dc.ix + ly * dc.iy;
        out.y = oy + lx * dc.jx + ly * dc.jy;
        out.u = uv[2 * i] * us;
        out.v = uv[2 * i + 1] * vs;
        out.rgba = rgba;
    };
    // a fan from the first corner; each corner is one vertex, so
    // neighbouring triangles meet without seams
    for (int i = 0; i < count; ++i)
        put(v[i], i);
}

void DrawImage(TImage* image, float x, float y, int frame) {
    if (!image)
        return;
    // Target and source sizes are equal here, so DrawFrame leaves the handle unstretched.
    float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
    DrawFrame(image->Frame(frame), x, y, w, h, 0, 0, w, h, image->handle_x, image->handle_y);
}

// Stretches the whole frame to w x h, and the handle with it: an image 64 wide with its handle at
// 32, drawn 128 wide, hangs from its point 64.
void DrawImageRect(TImage* image, float x, float y, float w, float h, int frame) {
    if (!image)
        return;
    float iw = static_cast<float>(image->width), ih = static_cast<float>(image->height);
    DrawFrame(image->Frame(frame), x, y, w, h, 0, 0, iw, ih, image->handle_x, image->handle_y);
}

// The handle comes from the caller, in source pixels, and the image's own handle is not used.
void DrawSubImageRect(TImage* image, float x, float y, float w, float h, float sx, float sy, float sw,
                      float sh, float hx, float hy, int frame) {
    if (image)
        DrawFrame(image->Frame(frame), x, y, w, h, sx, sy, sw, sh, hx, hy);
}

void DrawText(const std::string& text, float x, float y) {
    TDrawContext& dc = DC();
    if (!dc.ContextReady() || text.empty())
        return;
    // Holding the pointer keeps the font alive until the text is done.
    std::shared_ptr<TImageFont> keep = GetImageFont();
    TImageFont& font = *keep;
    // first make sure every glyph is in the atlas, which may grow meanwhile
    for (size_t pos = 0; pos < text.size();)
        font.GetAtlasGlyph(font.CharToGlyph(TImageFont::NextCodePoint(text, pos)));
    // The frame, its texture name and its scales are read only after the first pass. Read earlier,
    // they could describe the atlas as it was before it grew.
    TImage* atlas = font.AtlasImage();
    TImageFrame* frame = atlas ? atlas->Frame(0) : nullptr;
    if (!frame)
        return;
    unsigned tex = frame->TextureName();
    float us = frame->UScale(), vs = frame->VScale();
    // For an unfiltered atlas, zero texel sizes are passed on, which makes EmitQuad keep the
    // queued sampling mode.
    bool any = frame->Unfiltered();
    // The pen moves in local units, so the whole string scales and turns as one piece about x, y.
    // It moves along x alone: a line break in the text starts no new line.
    float pen = -dc.handleX;
    int previous = -1;
    for (size_t pos = 0; pos < text.size();) {
        int index = font.CharToGlyph(TImageFont::NextCodePoint(text, pos));
        const TImageFont::AtlasGlyph* g = font.GetAtlasGlyph(index);
        // A character without a glyph leaves both pen and `previous` as they were, so its
        // neighbours are kerned against each other.
        if (!g)
            continue;
        if (previous >= 0)
            pen += font.Kerning(previous, index);
        previous = index;
        // A glyph without pixels queues nothing but still moves the pen by its advance.
        if (g->hasPixels) {
            float gx = pen + g->x, gy = g->y - dc.handleY;
            dc.EmitQuad(tex, x, y, gx, gy, gx + static_cast<float>(g->w), gy + static_cast<float>(g->h),
                        static_cast<float>(g->sx) * us, static_cast<float>(g->sy) * vs,
                        static_cast<float>(g->sx + g->w) * us, static_cast<float>(g->sy + g->h) * vs,
                        any ? 0 : static_cast<float>(g->w), any ? 0 : static_cast<float>(g->h), frame,
                        static_cast<float>(g->sx), static_cast<float>(g->sy));
        }
        pen += g->advance;
    }
}

float TextWidth(const std::string& text) {
    return GetImageFont()->TextWidth(text);
}

float TextHeight(const std::string& text) {
    (void)text;
    // The font's height, whatever the text holds, even when it is empty.
    return static_cast<float>(GetImageFont()->Height());
}

std::shared_ptr<TPixmap> GrabPixmap(int x, int y, int w, int h) {
    TDrawContext& dc = DC();
    if (!dc.ContextReady())
        return nullptr;
    int gw = dc.graphics->Width(), gh = dc.graphics->Height();
    // clip to the window; what lies outside stays transparent black
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // With x = -10 and w = 100 in a wide enough window, columns 0 to 89 are read.
    int x1 = std::min(x + w, gw), y1 = std::min(y + h, gh);
    auto out = TPixmap::Create(w, h, TPixmap::PF_RGBA8888, 4);
    if (!out)
        return nullptr;
    // Queued shapes must reach the framebuffer before it is read, or they would be missing from
    // the picture.
    dc.Batch().Flush();
    if (x1 <= x0 || y1 <= y0)
        return out;
    // GL_BACK is valid only for the window's own framebuffer, so the read buffer is left alone
    // while another one is bound.
    GLint fbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    if (fbo == 0)
        glReadBuffer(GL_BACK);
    // Matches the 4-byte row alignment the pixmaps are created with; row length 0 means rows
    // follow each other at the width read.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // The clipped part goes into a buffer of its own, then is copied in at its offset: with x =
    // -10 the first column read lands in column 10 of the result.
    int rw = x1 - x0, rh = y1 - y0;
    auto rows = TPixmap::Create(rw, rh, TPixmap::PF_RGBA8888, 4);
    if (!rows)
        return nullptr;
    // The window's y counts from the top and GL's from the bottom: in a window 600 high, an area
    // ending at y1 = 50 is read from row 550.
    glReadPixels(x0, gh - y1, rw, rh, GL_RGBA, GL_UNSIGNED_BYTE, rows->Pixels());
    // GL's rows run bottom-up
    for (int r = 0; r < rh; ++r)
        std::copy_n(rows->PixelPtr(0, rh - 1 - r), static_cast<size_t>(rw) * 4,
                    out->PixelPtr(x0 - x, y0 - y + r));
    return out;
}

} // namespace max2d
