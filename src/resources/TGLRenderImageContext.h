#pragma once

#include <array>
#include <memory>

#include "resources/TRenderimageContext.h"

// The render-image context of an OpenGL window. It captures the window's
// framebuffer when it is made and binds it again when the window becomes the
// target; the window's viewport and projection are then those the drawing
// layer has for the window's size at that moment (the window may have been
// resized since), and `_width`, `_height` and `_matrix` tell what they were.
class TGLRenderImageContext : public TRenderimageContext {
public:
    std::shared_ptr<TGLGraphics> _gc;
    int _backbuffer = 0;
    int _width = 0;
    int _height = 0;
    std::array<float, 16> _matrix{};

    // Null when the OpenGL implementation offers no framebuffer objects.
    static std::shared_ptr<TGLRenderImageContext> Create(const std::shared_ptr<TGLGraphics>& graphics);
    void Destroy() override { _gc.reset(); }
    std::shared_ptr<TGLGraphics> GraphicsContext() const override { return _gc; }
    std::shared_ptr<TRenderImage> CreateRenderImage(int width, int height) override;
    void DestroyRenderImage(TRenderImage* image) override;
    void SetRenderImage(TRenderImage* image) override;
    std::shared_ptr<TPixmap> CreatePixmapFromRenderImage(TRenderImage* image) override;
};
