#include "platform/draw2d/TGLImageFrame.h"

#include "platform/draw2d/TDrawContext.h"
#include "platform/draw2d/TImage.h"

#include <GL/glew.h>

namespace {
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

void SetUnpack(const TPixmap& p) {
    int bpp = TPixmap::BytesPerPixel(p.format);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, p.pitch / bpp);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
}

bool Mipmapped(int flags) {
    return (flags & TImage::MIPMAPPEDIMAGE) && glGenerateMipmap;
}
} // namespace

std::shared_ptr<TGLImageFrame> TGLImageFrame::CreateFromPixmap(const TPixmap& pixmap, int flags) {
    TDrawContext& dc = TDrawContext::Get();
    GLenum fmt = 0;
    GLint internal = 0;
    if (!dc.ContextReady() || !UploadFormat(pixmap.format, fmt, internal) ||
        (pixmap.pitch % TPixmap::BytesPerPixel(pixmap.format)) != 0)
        return nullptr;
    // the new texture takes the binding the batch believes it has
    dc.Batch().Flush();
    dc.Batch().ForgetGLState();
    auto frame = std::make_shared<TGLImageFrame>();
    glGenTextures(1, &frame->name);
    glBindTexture(GL_TEXTURE_2D, frame->name);
    bool filtered = (flags & TImage::FILTEREDIMAGE) != 0;
    GLint mag = filtered ? GL_LINEAR : GL_NEAREST;
    GLint min = Mipmapped(flags) ? (filtered ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SetUnpack(pixmap);
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, internal, pixmap.width, pixmap.height, 0, fmt, GL_UNSIGNED_BYTE,
                 pixmap.Pixels());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (glGetError() != GL_NO_ERROR) {
        return nullptr; // the destructor frees the name
    }
    if (Mipmapped(flags))
        glGenerateMipmap(GL_TEXTURE_2D);
    frame->width = pixmap.width;
    frame->height = pixmap.height;
    frame->flags = flags;
    frame->unfiltered = !filtered;
    frame->fromPixmap = true;
    frame->uscale = 1.0f / static_cast<float>(pixmap.width);
    frame->vscale = 1.0f / static_cast<float>(pixmap.height);
    return frame;
}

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
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (Mipmapped(flags))
        glGenerateMipmap(GL_TEXTURE_2D);
    if (halfName) {
        if (dc.Batch().UsesTexture(halfName))
            dc.Batch().Flush();
        if (!MakeHalfTexture()) {
            // drawn from the full picture from now on
            dc.DeleteTexture(halfName);
            halfName = 0;
        }
    }
    return true;
}

bool TGLImageFrame::PrepareHalfLevel() {
    if (halfName)
        return true;
    // mipmapped pictures sample their own levels; pictures that change every
    // frame would pay for the copy each time
    if (!name || !fromPixmap || unfiltered || (flags & (TImage::MIPMAPPEDIMAGE | TImage::DYNAMICIMAGE)) ||
        width < 2 || height < 2 || width % 2 || height % 2 || !glGenerateMipmap || !glCopyImageSubData)
        return false;
    TDrawContext& dc = TDrawContext::Get();
    if (!dc.ContextReady())
        return false;
    glGenTextures(1, &halfName);
    if (!MakeHalfTexture()) {
        TDrawContext::Get().DeleteTexture(halfName);
        halfName = 0;
        return false;
    }
    return true;
}

bool TGLImageFrame::MakeHalfTexture() {
    TDrawContext& dc = TDrawContext::Get();
    dc.Batch().ForgetGLState();
    while (glGetError() != GL_NO_ERROR) {
    }
    // The GL's own linear filter makes level 1: exactly the 2 x 2 averages
    // that linear sampling of level 0 gives at two texels a pixel. It is
    // copied into a texture of its own, whose plain nearest sampling costs a
    // software rasteriser less than picking a level of the picture would.
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
    glGenerateMipmap(GL_TEXTURE_2D);
    // a software GL may copy between textures before the filter that makes
    // level 1 has run; this happens once per picture and change of pixels
    glFinish();
    GLint internal = GL_RGBA8;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    const int hw = width / 2, hh = height / 2;
    glBindTexture(GL_TEXTURE_2D, halfName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, hw, hh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glCopyImageSubData(name, GL_TEXTURE_2D, 1, 0, 0, 0, halfName, GL_TEXTURE_2D, 0, 0, 0, 0, hw, hh, 1);
    // level 0 alone again: the texture's own filter never used the level
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return glGetError() == GL_NO_ERROR;
}

void TGLImageFrame::ReleaseTexture() {
    if (name)
        TDrawContext::Get().DeleteTexture(name);
    if (halfName)
        TDrawContext::Get().DeleteTexture(halfName);
    name = 0;
    halfName = 0;
}

TGLImageFrame::~TGLImageFrame() {
    ReleaseTexture();
}
