#pragma once

#include <memory>

#include "platform/draw2d/TImage.h"

// An image that can be drawn into: while it is the render target, drawing
// lands in its texture instead of the window; afterwards it is drawn like any
// other image.
class TRenderImage : public TImage {
public:
    virtual TRenderImage& CreateRenderImage(int width, int height) = 0;
    virtual void DestroyRenderImage() = 0;
    virtual void SetRenderImage() = 0;
};
