#pragma once
// Glyph effects for bitmap fonts, run on every glyph when a font builds its
// glyphs: a vertical grey gradient and a soft drop shadow. Both hand back the
// glyph with a new picture; the picture it came with (shared with the
// rasteriser's cache) is never written to.
#include <cstdint>

#include "resources/TBitmapFont.h"

class TCharsEffects {
public:
    // Keys "gradientTop" (255) and "gradientBottom" (100): grey levels at the
    // top and at the full height of the line.
    static TBitmapFontChar::Ptr GradientEffect(TBitmapFont& font, uint32_t code, TBitmapFontChar::Ptr glyph,
                                               const TResourceConfig* config);
    // Keys "size" (0 = no shadow), "stepX" (0.75), "stepY" (1.0),
    // "intensity" (0.75), "blur" (0.5). The glyph grows by `size` in width,
    // height and advance.
    static TBitmapFontChar::Ptr ShadowEffect(TBitmapFont& font, uint32_t code, TBitmapFontChar::Ptr glyph,
                                             const TResourceConfig* config);
};
