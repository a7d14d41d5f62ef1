#pragma once

#include <memory>

#include "resources/TSpriteTypes.h"

class TImage;

// One glyph of a bitmap font: where its picture sits relative to the pen
// (x, y) and its size (w, h), how far the pen moves on, and the picture
// (null for glyphs without pixels such as the space).
class TBitmapFontChar {
public:
    using Ptr = std::shared_ptr<TBitmapFontChar>;

    TSpriteRect area;
    float charWidth = 0;
    std::shared_ptr<TImage> img;
    // Whether the glyph has pixels to draw; stays true when `img` is let go
    // once the glyph is in the shared glyph atlas.
    bool hasPixels = false;

    static Ptr Create(const std::shared_ptr<TImage>& img, float x, float y, float w, float h, float advance) {
        auto c = std::make_shared<TBitmapFontChar>();
        c->img = img;
        c->hasPixels = img != nullptr;
        c->area = TSpriteRect{x, y, w, h};
        c->charWidth = advance;
        return c;
    }
};
