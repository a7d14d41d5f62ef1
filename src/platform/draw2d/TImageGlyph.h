#pragma once
// One glyph of an image font: its picture (null for glyphs without pixels,
// such as the space), where the picture sits relative to the pen (x to the
// right of it, y down from the top of the line) and how far the pen moves on.
#include "platform/draw2d/TImage.h"

#include <memory>

struct TImageGlyph {
    std::shared_ptr<TImage> image;
    float x = 0;
    float y = 0;
    int width = 0;
    int height = 0;
    float advance = 0;
};
