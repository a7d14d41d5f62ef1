#pragma once
// The drawing layer's graphics object for the open window: it wraps the
// driver graphics (`_graphics`) and exposes the current 2x2 drawing transform
// (scale and rotation) as the text code reads it.
#include "platform/draw2d/TGLGraphics.h"

#include <memory>

class TMax2DGraphics {
public:
    explicit TMax2DGraphics(std::shared_ptr<TGLGraphics> g) : _graphics(std::move(g)) {}
    std::shared_ptr<TGLGraphics> _graphics;

    int Width() const { return _graphics ? _graphics->width : 0; }
    int Height() const { return _graphics ? _graphics->height : 0; }
    // x' = ix * x + iy * y, y' = jx * x + jy * y
    void GetTransform(float& ix, float& iy, float& jx, float& jy) const;
};
