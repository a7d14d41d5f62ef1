#pragma once

#include <memory>

#include "platform/draw2d/TGLImageFrame.h"
#include "platform/draw2d/TPixmap.h"

// The single frame of a render image: an RGBA texture of exactly the image's
// size and a framebuffer object with that texture as its colour attachment.
class TGLRenderImageFrame : public TGLImageFrame {
public:
    unsigned _fbo = 0;

    ~TGLRenderImageFrame() override;

    void DeleteFramebuffer();
    // Null when no complete framebuffer could be made (nothing is left behind
    // then); every binding it touches is restored.
    static std::shared_ptr<TGLRenderImageFrame> CreateRenderTarget(int width, int height);
    void DestroyRenderTarget() { DeleteFramebuffer(); }
    // The texture's pixels, first row the image's top row (RGBA8888), with
    // straight colours (the texture keeps them premultiplied).
    std::shared_ptr<TPixmap> ToPixmap(int width, int height);
};
