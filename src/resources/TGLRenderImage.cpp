#include "resources/TGLRenderImage.h"

#include <GL/glew.h>

#include "platform/draw2d/Max2D.h"

TRenderImage& TGLRenderImage::CreateRenderImage(int w, int h) {
    width = w;
    height = h;
    _matrix.fill(0.0f);
    if (w > 0 && h > 0) {
        // Pixels of the image onto the framebuffer, y not flipped: row 0 of the
        // framebuffer is row 0 of the texture, which is drawn as the image's
        // top. Pixel edges map onto pixel edges as they do in the window, so
        // what is drawn here lands on the same pixels it would there.
        _matrix[0] = 2.0f / static_cast<float>(w);
        _matrix[5] = 2.0f / static_cast<float>(h);
        _matrix[10] = 1.0f;
        _matrix[12] = -1.0f;
        _matrix[13] = -1.0f;
        _matrix[14] = 1.0f;
        _matrix[15] = 1.0f;
    }
    return *this;
}

int TGLRenderImage::Init() {
    _frame = TGLRenderImageFrame::CreateRenderTarget(width, height);
    frames.clear();
    if (_frame)
        frames.push_back(_frame);
    return _frame ? 1 : 0;
}

TImageFrame* TGLRenderImage::Frame(int) {
    return _frame.get();
}

void TGLRenderImage::SetRenderImage() {
    if (!_frame || _frame->_fbo == 0)
        return;
    max2d::Flush();
    glBindFramebuffer(GL_FRAMEBUFFER, _frame->_fbo);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(_matrix.data());
    glViewport(0, 0, width, height);
}

void TGLRenderImage::DestroyRenderImage() {
    if (_frame)
        _frame->DestroyRenderTarget();
}

std::shared_ptr<TPixmap> TGLRenderImage::ToPixmap() {
    return _frame ? _frame->ToPixmap(width, height) : nullptr;
}
