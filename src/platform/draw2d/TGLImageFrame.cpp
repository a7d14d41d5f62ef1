/*
 * Keeps a picture in an OpenGL texture and, on demand, a second texture at half its size. Changes
 * go to the full texture first and are then carried into the half-size copy, by drawing through a
 * framebuffer where the GL can do so and otherwise by averaging pixels in memory. Because this
 * code binds textures itself, it makes the quad batch forget its tracked GL state, and it flushes
 * queued quads that still need pixels about to be replaced. Textures are handed to the drawing
 * context for deletion, since queued quads may still use them.
 */
#include "platform/draw2d/TGLImageFrame.h"

#include "platform/draw2d/TDrawContext.h"
#include "platform/draw2d/TImage.h"

#include <GL/glew.h>

#include <algorithm>

namespace {
// Gives the layout of the pixels in memory (fmt) and the storage inside the GL (internal). BGR and
// RGB differ only in the first. ReadPixels uses the same fmt to get the bytes back in the pixmap's
// own order. An unknown format returns false and leaves both outputs as they were.
bool UploadFormat(int format, GLenum& fmt, GLint& internal) {
    switch (format) {
    case TPixmap::PF_I8:
        fmt = GL_LUMINANCE, internal = GL_LUMINANCE8;
        return true;
    case TPixmap::PF_A8:
        fmt = GL_ALPHA, internal = GL_ALPHA8;
        return true;
    case TPixmap::PF_BGR888:
        fmt = GL_BGR, internal = GL_RGB8;
        return true;
    case TPixmap::PF_RGB888:
        fmt = GL_RGB, internal = GL_RGB8;
        return true;
    case TPixmap::PF_BGRA8888:
        fmt = GL_BGRA, internal = GL_RGBA8;
        return true;
    case TPixmap::PF_RGBA8888:
        fmt = GL_RGBA, internal = GL_RGBA8;
        return true;
    default:
        return false;
    }
}

// How the GL steps from row to row of the pixmap: a row length in pixels
// and an alignment. Rows of three-byte pixels padded to four bytes (an RGB
// picture 18 pixels wide has a pitch of 56) are no whole number of pixels;
// the alignment then takes up the padding. False when neither fits.
bool RowLayout(const TPixmap& p, int& rowLength, int& alignment) {
    const int bpp = TPixmap::BytesPerPixel(p.format);
    if (bpp <= 0)
        return false;
    rowLength = p.pitch / bpp;
    if (p.pitch % bpp == 0) {
        alignment = 1;
        return true;
    }
    // Finds the largest of 8, 4 and 2 that divides the pitch. For the pitch of 56 that is 8: 18
    // pixels take 54 bytes, which round up to 56, so the layout fits. An odd pitch ends at 1 and
    // is refused.
    for (alignment = 8; alignment > 1 && p.pitch % alignment != 0; alignment /= 2) {
    }
    return alignment > 1 && (rowLength * bpp + alignment - 1) / alignment * alignment == p.pitch;
}

void SetUnpack(const TPixmap& p) {
    int rowLength = 0, alignment = 1;
    RowLayout(p, rowLength, alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // The GL reads only the width it is asked for and then steps on by this length, so a rectangle
    // inside a wider pixmap uploads correctly from a pointer to its first pixel.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
}

// what the rest of the drawing layer finds after an upload
void ResetUnpack() {
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

bool Mipmapped(int flags) {
    // glGenerateMipmap is a function pointer that is null where the GL lacks it. Such a texture
    // must not get a mip-mapped filter, because without its levels it would be incomplete and
    // would not sample.
    return (flags & TImage::MIPMAPPEDIMAGE) && glGenerateMipmap;
}

// The half-size picture: each pixel the rounded mean of the 2 x 2 pixels
// under it, channel by channel, which is what linear filtering of the full
// picture shows at two texels a pixel.
std::shared_ptr<TPixmap> Halved(const TPixmap& p) {
    // Adding 2 before the shift rounds halves up: 10, 10, 11 and 11 sum to 42, and 44 >> 2 gives
    // 11. With an odd width or height the last column or row is left out.
    const int bpp = TPixmap::BytesPerPixel(p.format);
    auto out = TPixmap::Create(p.width / 2, p.height / 2, p.format, 4);
    if (!out || bpp <= 0)
        return nullptr;
    for (int y = 0; y < out->height; ++y) {
        const uint8_t* a = p.PixelPtr(0, 2 * y);
        const uint8_t* b = p.PixelPtr(0, 2 * y + 1);
        uint8_t* d = out->PixelPtr(0, y);
        for (int x = 0; x < out->width; ++x, d += bpp, a += 2 * bpp, b += 2 * bpp)
            for (int c = 0; c < bpp; ++c)
                d[c] = static_cast<uint8_t>((a[c] + a[c + bpp] + b[c] + b[c + bpp] + 2) >> 2);
    }
    return out;
}
} // namespace

std::shared_ptr<TGLImageFrame> TGLImageFrame::CreateFromPixmap(const TPixmap& pixmap, int flags) {
    TDrawContext& dc = TDrawContext::Get();
    GLenum fmt = 0;
    GLint internal = 0;
    int rowLength = 0, alignment = 1;
    if (!dc.ContextReady() || !UploadFormat(pixmap.format, fmt, internal) ||
        !RowLayout(pixmap, rowLength, alignment))
        return nullptr;
    // the new texture takes the binding the batch believes it has
    dc.Batch().Flush();
    // Flushing comes first because it may set GL state again; forgetting afterwards makes the
    // batch bind its texture anew at its next draw.
    dc.Batch().ForgetGLState();
    auto frame = std::make_shared<TGLImageFrame>();
    glGenTextures(1, &frame->name);
    glBindTexture(GL_TEXTURE_2D, frame->name);
    bool filtered = (flags & TImage::FILTEREDIMAGE) != 0;
    GLint mag = filtered ? GL_LINEAR : GL_NEAREST;
    // The minifying filter names mip levels only when levels will be made below. The GL's default
    // filter expects them, so it has to be set in either case.
    GLint min = Mipmapped(flags) ? (filtered ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SetUnpack(pixmap);
    // Old errors are drained so that the check after the upload speaks only for this upload.
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, internal, pixmap.width, pixmap.height, 0, fmt, GL_UNSIGNED_BYTE,
                 pixmap.Pixels());
    ResetUnpack();
    if (glGetError() != GL_NO_ERROR) {
        return nullptr; // the destructor frees the name
    }
    if (Mipmapped(flags))
        glGenerateMipmap(GL_TEXTURE_2D);
    frame->width = pixmap.width;
    frame->height = pixmap.height;
    frame->flags = flags;
    // HalfPossible refuses unfiltered textures: an averaged copy would show blended colours where
    // nearest sampling shows single texels.
    frame->unfiltered = !filtered;
    frame->fromPixmap = true;
    frame->_format = pixmap.format;
    // Turns source pixels into texture coordinates: in a picture 128 wide, x = 32 becomes 0.25.
    frame->uscale = 1.0f / static_cast<float>(pixmap.width);
    frame->vscale = 1.0f / static_cast<float>(pixmap.height);
    return frame;
}

// Writes into the existing storage, so the size must match and the texture name stays valid for
// whoever holds it. False means that nothing was uploaded.
bool TGLImageFrame::Update(const TPixmap& pixmap) {
    TDrawContext& dc = TDrawContext::Get();
    GLenum fmt = 0;
    GLint internal = 0;
    if (!name || !dc.ContextReady() || pixmap.width != width || pixmap.height != height ||
        !UploadFormat(pixmap.format, fmt, internal))
        return false;
    // queued quads must show the old pixels
    if (dc.Batch().UsesTexture(name))
        dc.Batch().Flush();
    dc.Batch().ForgetGLState();
    glBindTexture(GL_TEXTURE_2D, name);
    SetUnpack(pixmap);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, fmt, GL_UNSIGNED_BYTE, pixmap.Pixels());
    ResetUnpack();
    if (Mipmapped(flags))
        glGenerateMipmap(GL_TEXTURE_2D);
    // Queued quads may use the copy without using the full picture, so it is checked separately.
    // That flush can change GL state again, which MakeHalfTexture makes the batch forget once
    // more.
    if (halfName) {
        if (dc.Batch().UsesTexture(halfName))
            dc.Batch().Flush();
        if (!MakeHalfTexture(&pixmap)) {
            // drawn from the full picture from now on
            dc.DeleteTexture(halfName);
            halfName = 0;
        }
    }
    return true;
}

bool TGLImageFrame::UpdateRect(const TPixmap& part, int x, int y) {
    TDrawContext& dc = TDrawContext::Get();
    GLenum fmt = 0;
    GLint internal = 0;
    if (!name || !dc.ContextReady() || part.format != _format || !UploadFormat(part.format, fmt, internal))
        return false;
    // Clips the rectangle to the texture. A part 10 wide at x = -3 covers columns 0 to 6 and is
    // read from its own column 3, which is x0 - x. A rectangle wholly outside counts as success
    // with nothing to do.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width, x + part.width), y1 = std::min(height, y + part.height);
    if (x1 <= x0 || y1 <= y0)
        return true;
    if (dc.Batch().UsesTexture(name) || (halfName && dc.Batch().UsesTexture(halfName)))
        dc.Batch().Flush();
    dc.Batch().ForgetGLState();
    glBindTexture(GL_TEXTURE_2D, name);
    SetUnpack(part);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, fmt, GL_UNSIGNED_BYTE,
                    part.PixelPtr(x0 - x, y0 - y));
    ResetUnpack();
    if (Mipmapped(flags))
        glGenerateMipmap(GL_TEXTURE_2D);
    if (!halfName)
        return true;
    // The half-size copy follows for the 2 x 2 blocks the rectangle touches.
    const int bx0 = x0 & ~1, by0 = y0 & ~1;
    // The start is rounded down and the end up to even numbers: columns 5 and 6 (x0 = 5, x1 = 7)
    // widen to 4 up to 8, which are columns 2 and 3 of the copy. The limit keeps the end within
    // the copy.
    const int bx1 = std::min(width & ~1, (x1 + 1) & ~1), by1 = std::min(height & ~1, (y1 + 1) & ~1);
    if (bx1 <= bx0 || by1 <= by0)
        return true;
    if (glGenFramebuffers && DrawHalf(width / 2, height / 2, bx0 / 2, by0 / 2, (bx1 - bx0) / 2, (by1 - by0) / 2))
        return true;
    // read back from the picture with the pixels around them
    std::shared_ptr<TPixmap> block =
        bx1 > bx0 && by1 > by0 ? TPixmap::Create(bx1 - bx0, by1 - by0, _format, 1) : nullptr;
    // The block can reach one pixel beyond the part on a side, so its pixels come from the
    // texture, which already holds the new ones. Only this block is read, not the whole picture.
    if (block && glGetTextureSubImage) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, block->pitch / TPixmap::BytesPerPixel(_format));
        glGetTextureSubImage(name, 0, bx0, by0, 0, block->width, block->height, 1, fmt, GL_UNSIGNED_BYTE,
                             block->pitch * block->height, block->Pixels());
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        std::shared_ptr<TPixmap> half = Halved(*block);
        if (half && glGetError() == GL_NO_ERROR) {
            // The full picture is still bound from the upload above, so the copy has to be bound
            // before it is written.
            glBindTexture(GL_TEXTURE_2D, halfName);
            SetUnpack(*half);
            glTexSubImage2D(GL_TEXTURE_2D, 0, bx0 / 2, by0 / 2, half->width, half->height, fmt,
                            GL_UNSIGNED_BYTE, half->Pixels());
            ResetUnpack();
            return true;
        }
    }
    // made again from the whole picture when next needed
    dc.DeleteTexture(halfName);
    // Clearing the name sends the next PrepareHalfLevel through the full path; left set, it would
    // report a copy that is gone.
    halfName = 0;
    return true;
}

// Reads the full-size level back into a new pixmap. This waits for the GL to finish its work, so
// it is slow. Null also covers a frame whose full texture has been dropped.
std::shared_ptr<TPixmap> TGLImageFrame::ReadPixels() const {
    TDrawContext& dc = TDrawContext::Get();
    GLenum fmt = 0;
    GLint internal = 0;
    if (!name || !dc.ContextReady() || !UploadFormat(_format, fmt, internal))
        return nullptr;
    auto pix = TPixmap::Create(width, height, _format, 1);
    if (!pix)
        return nullptr;
    dc.Batch().Flush();
    dc.Batch().ForgetGLState();
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Makes the GL write its rows one pitch apart. It is set back to 0 afterwards so that later
    // reads are not laid out by this pixmap's width.
    glPixelStorei(GL_PACK_ROW_LENGTH, pix->pitch / TPixmap::BytesPerPixel(_format));
    glGetTexImage(GL_TEXTURE_2D, 0, fmt, GL_UNSIGNED_BYTE, pix->Pixels());
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return glGetError() == GL_NO_ERROR ? pix : nullptr;
}

// Even sizes give each pixel of the copy a whole 2 x 2 block; a picture 5 wide would lose its last
// column.
bool TGLImageFrame::HalfPossible() const {
    // mipmapped pictures sample their own levels; pictures that change every
    // frame would pay for the copy each time
    return name && fromPixmap && !unfiltered && !(flags & (TImage::MIPMAPPEDIMAGE | TImage::DYNAMICIMAGE)) &&
           width >= 2 && height >= 2 && width % 2 == 0 && height % 2 == 0;
}

bool TGLImageFrame::PrepareHalfLevel() {
    if (halfName)
        return true;
    if (!HalfPossible())
        return false;
    // Locking keeps the pixels alive for the length of this call. If their owner has let them go,
    // they are read back from the texture instead.
    std::shared_ptr<const TPixmap> pixels = _pixels.lock();
    if (!pixels)
        pixels = ReadPixels();
    return pixels && PrepareHalfLevelFrom(*pixels);
}

bool TGLImageFrame::PrepareHalfLevelFrom(const TPixmap& pixels) {
    if (halfName)
        return true;
    TDrawContext& dc = TDrawContext::Get();
    if (!HalfPossible() || !dc.ContextReady())
        return false;
    // MakeHalfTexture fills whatever texture halfName names, so the name must exist first. On
    // failure it is cleared again, which lets a later call retry.
    glGenTextures(1, &halfName);
    if (!MakeHalfTexture(&pixels)) {
        dc.DeleteTexture(halfName);
        halfName = 0;
        return false;
    }
    return true;
}

// Needs a current context and a generated halfName. Update also calls it for an existing copy,
// whose storage is then defined anew. On false the copy's contents cannot be relied on, and the
// caller deletes the texture and clears the name.
bool TGLImageFrame::MakeHalfTexture(const TPixmap* pixels) {
    TDrawContext& dc = TDrawContext::Get();
    GLenum fmt = 0;
    GLint internal = 0;
    if (!UploadFormat(_format, fmt, internal))
        return false;
    const int hw = width / 2, hh = height / 2;
    dc.Batch().ForgetGLState();
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindTexture(GL_TEXTURE_2D, halfName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only reserves storage; the contents are undefined until one of the two ways below fills
    // them.
    glTexImage2D(GL_TEXTURE_2D, 0, internal, hw, hh, 0, fmt, GL_UNSIGNED_BYTE, nullptr);
    // The picture drawn at half size into the copy, through the same linear
    // filter that drawing it at half size uses: the copy shows exactly what
    // that drawing would. The picture itself gets no room for levels. A
    // copy the GL cannot draw into (alpha-only) is made from the pixels.
    if (glGenFramebuffers && DrawHalf(hw, hh))
        return glGetError() == GL_NO_ERROR;
    std::shared_ptr<TPixmap> readBack;
    if (!pixels) {
        readBack = ReadPixels();
        pixels = readBack.get();
    }
    // Halved takes its size and format from these pixels, while the storage above was sized from
    // the frame, so the two must agree.
    if (!pixels || pixels->width != width || pixels->height != height || pixels->format != _format)
        return false;
    std::shared_ptr<TPixmap> half = Halved(*pixels);
    if (!half)
        return false;
    // ReadPixels may have bound the full picture in the meantime.
    glBindTexture(GL_TEXTURE_2D, halfName);
    SetUnpack(*half);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, hw, hh, fmt, GL_UNSIGNED_BYTE, half->Pixels());
    ResetUnpack();
    return glGetError() == GL_NO_ERROR;
}

// Draws one textured quad over the copy and puts the GL state it changed back. The framebuffer
// binding is not part of the attribute stack, so it is saved and restored by hand.
bool TGLImageFrame::DrawHalf(int hw, int hh, int rx, int ry, int rw, int rh) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, halfName, 0);
    const bool ready = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ready) {
        // Saves the viewport, switches, texture binding and matrix mode, but not the matrices
        // themselves, which are pushed one by one below.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glViewport(0, 0, hw, hh);
        glDisable(GL_BLEND);
        if (rw > 0 && rh > 0) {
            glEnable(GL_SCISSOR_TEST);
            // The rectangle is in pixels of the copy. The quad still covers the whole copy and the
            // scissor limits what is written, so a partial redraw samples at the same places as a
            // full one.
            glScissor(rx, ry, rw, rh);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DITHER);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // The unit square fills the viewport, so each pixel centre falls on the corner shared by
        // four texels. With a picture 8 wide and a copy 4 wide, pixel 1 has its centre at 1.5 / 4
        // = 0.375, which is texel position 3.0, between texels 2 and 3. Linear filtering then
        // weighs all four equally.
        glOrtho(0, 1, 0, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, name);
        // Texels are written as they are, without being multiplied by the current colour.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glColor4f(1, 1, 1, 1);
        // texel rows run as the copy's rows: row 0 of both is the top
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(1, 0);
        glVertex2f(1, 0);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(0, 1);
        glEnd();
        // The texture matrix is still the current one, so it is popped first and the others follow
        // in reverse order. The attributes go last, as they bring back the caller's matrix mode.
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
    }
    // Runs for an incomplete framebuffer too, so the caller's binding returns on both paths.
    // Deleting the framebuffer leaves the attached copy alone.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
    return ready;
}

// Frees the full picture and keeps the half-size copy, without which it refuses. Afterwards
// Update, UpdateRect and ReadPixels fail because name is 0, while PrepareHalfLevel still succeeds
// through the copy.
bool TGLImageFrame::DropFullTexture() {
    if (!name || !halfName)
        return false;
    TDrawContext::Get().DeleteTexture(name);
    name = 0;
    _pixels.reset();
    return true;
}

void TGLImageFrame::ReleaseTexture() {
    if (name)
        TDrawContext::Get().DeleteTexture(name);
    if (halfName)
        TDrawContext::Get().DeleteTexture(halfName);
    // Zeroed names make a second call harmless and keep a texture from being handed over for
    // deletion twice.
    name = 0;
    halfName = 0;
}

TGLImageFrame::~TGLImageFrame() {
    ReleaseTexture();
}
