#include "resources/TGLRenderImageFrame.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>

#include "platform/draw2d/Max2D.h"

TGLRenderImageFrame::~TGLRenderImageFrame() {
    DeleteFramebuffer();
}

void TGLRenderImageFrame::DeleteFramebuffer() {
    if (_fbo == 0)
        return;
    max2d::Flush();
    GLuint fbo = _fbo;
    glDeleteFramebuffers(1, &fbo);
    _fbo = 0;
}

std::shared_ptr<TGLRenderImageFrame> TGLRenderImageFrame::CreateRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    // Drawing queued so far belongs to whatever target is bound now.
    max2d::Flush();
    GLint savedFbo = 0, savedTexture = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFbo);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLfloat savedClear[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, savedClear);
    glDisable(GL_SCISSOR_TEST);

    auto frame = std::make_shared<TGLRenderImageFrame>();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    frame->name = texture;
    frame->width = width;
    frame->height = height;
    // Alpha blending into the texture leaves premultiplied colours in it; it
    // is drawn with premultiplied blending, so what shows is exactly what
    // drawing its content straight into the window would show.
    frame->premultiplied = true;

    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    frame->_fbo = fbo;
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    frame->uscale = 1.0f / static_cast<float>(width);
    frame->vscale = 1.0f / static_cast<float>(height);

    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    glClearColor(savedClear[0], savedClear[1], savedClear[2], savedClear[3]);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFbo));
    // An incomplete target would silently swallow all drawing; it is refused
    // and the caller takes its fallback.
    if (status != GL_FRAMEBUFFER_COMPLETE)
        return nullptr;
    return frame;
}

std::shared_ptr<TPixmap> TGLRenderImageFrame::ToPixmap(int width, int height) {
    if (name == 0 || width <= 0 || height <= 0)
        return nullptr;
    max2d::Flush();
    auto pix = TPixmap::Create(width, height, TPixmap::PF_RGBA8888, 4);
    if (!pix)
        return nullptr;
    GLint savedTexture = 0, savedPack = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    glGetIntegerv(GL_PACK_ALIGNMENT, &savedPack);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The pixmap's pitch is the texture's row length at 4-byte alignment, so
    // the read fills it exactly.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pix->Pixels());
    glPixelStorei(GL_PACK_ALIGNMENT, savedPack);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
    // Pixmaps hold straight colours, as pictures loaded from files do.
    for (int y = 0; y < height; ++y) {
        uint8_t* px = pix->PixelPtr(0, y);
        for (int x = 0; x < width; ++x, px += 4) {
            const unsigned a = px[3];
            if (a == 0 || a == 255)
                continue;
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<uint8_t>(std::min(255u, (px[c] * 255u + a / 2) / a));
        }
    }
    return pix;
}
