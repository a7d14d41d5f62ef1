#pragma once

#include <memory>

class TGLGraphics;
class TMax2DGraphics;
class TPixmap;
class TRenderImage;

// Creates render images for one opened window and switches the render target
// between an image and the window.
class TRenderimageContext {
public:
    virtual ~TRenderimageContext() = default;
    virtual void Destroy() = 0;
    virtual std::shared_ptr<TGLGraphics> GraphicsContext() const = 0;
    virtual std::shared_ptr<TRenderImage> CreateRenderImage(int width, int height) = 0;
    virtual void DestroyRenderImage(TRenderImage* image) = 0;
    virtual void SetRenderImage(TRenderImage* image) = 0;
    virtual std::shared_ptr<TPixmap> CreatePixmapFromRenderImage(TRenderImage* image) = 0;
};

// What the callers use. CreateRenderImage returns null when no render image
// can be made (graphics without framebuffer objects, a size of 0 or one beyond
// the largest texture); the others do nothing without a current context.
std::shared_ptr<TRenderimageContext>
CreateRenderImageContext(const std::shared_ptr<TMax2DGraphics>& graphics);
std::shared_ptr<TRenderImage> CreateRenderImage(const std::shared_ptr<TMax2DGraphics>& graphics, int width,
                                                int height);
void SetRenderImage(TRenderImage* image);
void DestroyRenderImage(TRenderImage* image);
std::shared_ptr<TPixmap> CreatePixmapFromRenderImage(TRenderImage* image);
// The context in use, or null.
std::shared_ptr<TRenderimageContext> GetRenderImageContext();
