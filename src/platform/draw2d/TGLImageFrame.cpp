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
    if (Mipmapped(flags) || halfLevel)
        glGenerateMipmap(GL_TEXTURE_2D);
    return true;
}

bool TGLImageFrame::PrepareHalfLevel() {
    if (halfLevel)
        return true;
    // mipmapped pictures sample their own levels; pictures that change every
    // frame would pay for the copy each time
    if (!name || !fromPixmap || unfiltered || (flags & (TImage::MIPMAPPEDIMAGE | TImage::DYNAMICIMAGE)) ||
        width < 2 || height < 2 || width % 2 || height % 2 || !glGenerateMipmap || !glGenSamplers)
        return false;
    TDrawContext& dc = TDrawContext::Get();
    if (!dc.ContextReady())
        return false;
    dc.Batch().ForgetGLState();
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindTexture(GL_TEXTURE_2D, name);
    // the texture's own sampling stays on level 0: its filter uses no levels
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
    glGenerateMipmap(GL_TEXTURE_2D);
    if (glGetError() != GL_NO_ERROR) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        return false;
    }
    halfLevel = true;
    return true;
}

void TGLImageFrame::ReleaseTexture() {
    if (name)
        TDrawContext::Get().DeleteTexture(name);
    name = 0;
}

TGLImageFrame::~TGLImageFrame() {
    ReleaseTexture();
}
