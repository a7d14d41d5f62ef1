#pragma once
// The small bitmap font that is always there: the current image font until
// another one is set, used for the frame-rate text and as the last fallback.
// Glyphs are 5 x 7 pixels in a 6 x 10 cell, ASCII only; small letters are
// drawn as small capitals. `scale` multiplies every pixel.
#include "platform/draw2d/TImageFont.h"

#include <memory>

class TBuiltinImageFont : public TImageFont {
public:
    static std::shared_ptr<TBuiltinImageFont> Create(int scale = 1);

    int CountGlyphs() const override { return 95; }
    int CharToGlyph(uint32_t codePoint) const override;

protected:
    bool Rasterize(int index, std::shared_ptr<TPixmap>& pixels, float& x, float& y, float& advance) override;

private:
    TBuiltinImageFont() = default;
    int scale = 1;
};
