/*
 * Switches OpenGL drawing between off-screen render images and the window. The free functions
 * share one context, which CreateRenderImage makes when needed and replaces once the graphics
 * object differs; until it exists, the other functions do nothing or return null. Setting a null
 * image makes the window the target again.
 */
#include "resources/TGLRenderImageContext.h"

#include <GL/glew.h>

#include "platform/draw2d/Max2D.h"
#include "resources/ResourceLog.h"
#include "resources/TGLRenderImage.h"
#include "resources/TPixelUtils.h"

namespace {

// Returned by reference so that callers can replace or clear the shared context in place.
std::shared_ptr<TRenderimageContext>& Current() {
    static std::shared_ptr<TRenderimageContext> current;
    return current;
}

// The answer is worked out once and kept, a failure included. glewInit needs a current OpenGL
// context, so the first call must come when there is one.
bool FramebuffersAvailable() {
    static int state = -1;
    if (state < 0) {
        const GLenum err = glewInit();
        // GLEW reports the missing GLX display only after loading the core OpenGL functions, so
        // that result still counts as usable.
        state = (err == GLEW_OK || err == GLEW_ERROR_NO_GLX_DISPLAY) &&
                        (GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object)
                    ? 1
                    : 0;
    }
    return state == 1;
}

} // namespace

std::shared_ptr<TGLRenderImageContext>
TGLRenderImageContext::Create(const std::shared_ptr<TGLGraphics>& graphics) {
    if (!graphics || !FramebuffersAvailable())
        return nullptr;
    max2d::Flush();
    auto c = std::make_shared<TGLRenderImageContext>();
    c->_gc = graphics;
    c->_width = graphics->width;
    c->_height = graphics->height;
    GLint fbo = 0;
    // Whatever framebuffer is bound now is taken for the window's, so no render image may be the
    // target at this point.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    c->_backbuffer = fbo;
    glGetFloatv(GL_PROJECTION_MATRIX, c->_matrix.data());
    return c;
}

std::shared_ptr<TRenderImage> TGLRenderImageContext::CreateRenderImage(int width, int height) {
    const int limit = TPixelUtils::MaxTextureSize();
    if (width <= 0 || height <= 0 || width > limit || height > limit)
        return nullptr;
    auto image = std::make_shared<TGLRenderImage>();
    image->CreateRenderImage(width, height);
    if (!image->Init())
        return nullptr;
    return image;
}

void TGLRenderImageContext::DestroyRenderImage(TRenderImage* image) {
    if (image)
        image->DestroyRenderImage();
}

void TGLRenderImageContext::SetRenderImage(TRenderImage* image) {
    if (image) {
        image->SetRenderImage();
        return;
    }
    // Batched drawing still belongs to the target bound so far; flushed after the bind, it would
    // land in the window.
    max2d::Flush();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_backbuffer));
    // The window follows its size live, so what was captured with the context
    // may be stale: the viewport and projection are the drawing layer's of now.
    max2d::ResetGLState();
    if (_gc) {
        _width = _gc->width;
        _height = _gc->height;
    }
    // Read after ResetGLState, so this is the projection just restored and not the image's.
    glGetFloatv(GL_PROJECTION_MATRIX, _matrix.data());
}

std::shared_ptr<TPixmap> TGLRenderImageContext::CreatePixmapFromRenderImage(TRenderImage* image) {
    // The cast is unchecked: the image must be null or a TGLRenderImage, as CreateRenderImage
    // makes them.
    auto* gl = static_cast<TGLRenderImage*>(image);
    return gl ? gl->ToPixmap() : nullptr;
}

std::shared_ptr<TRenderimageContext>
CreateRenderImageContext(const std::shared_ptr<TMax2DGraphics>& graphics) {
    if (!graphics || !graphics->_graphics)
        return nullptr;
    return TGLRenderImageContext::Create(graphics->_graphics);
}

std::shared_ptr<TRenderImage> CreateRenderImage(const std::shared_ptr<TMax2DGraphics>& graphics, int width,
                                                int height) {
    if (!graphics)
        return nullptr;
    auto& current = Current();
    // The window was closed and opened again: its size, framebuffer and
    // projection are captured anew.
    if (current && current->GraphicsContext() != graphics->_graphics) {
        current->Destroy();
        current.reset();
    }
    // A failed attempt leaves this null, so the next call tries again.
    if (!current)
        current = CreateRenderImageContext(graphics);
    return current ? current->CreateRenderImage(width, height) : nullptr;
}

void SetRenderImage(TRenderImage* image) {
    if (auto& c = Current())
        c->SetRenderImage(image);
}

void DestroyRenderImage(TRenderImage* image) {
    if (auto& c = Current())
        c->DestroyRenderImage(image);
}

std::shared_ptr<TPixmap> CreatePixmapFromRenderImage(TRenderImage* image) {
    if (auto& c = Current())
        return c->CreatePixmapFromRenderImage(image);
    return nullptr;
}

// Never creates a context, so the result is null until CreateRenderImage has made one.
std::shared_ptr<TRenderimageContext> GetRenderImageContext() {
    return Current();
}
