/*
 * Repaints the pictures of single font glyphs. Both effects work on the RGBA copy from
 * GlyphPixels, load the result as the glyph's new `img` and set the font's pixmap format to match.
 * The glyph object itself is changed and handed back; when there are no pixels to work on, it
 * returns as it came. Settings come from the config, or from the defaults here when it is null.
 */
#include "game/TCharsEffects.h"

#include <algorithm>
#include <cstdlib>

#include "platform/draw2d/Max2D.h"
#include "resources/TPixelUtils.h"
#include "resources/TResourceConfig.h"

namespace {

// An RGBA copy of the glyph's pixels, or null when it has none.
std::shared_ptr<TPixmap> GlyphPixels(const TBitmapFontChar& glyph) {
    if (!glyph.img)
        return nullptr;
    std::shared_ptr<TPixmap> pix = TPixelUtils::PixmapOf(glyph.img.get(), false);
    return pix ? pix->Convert(TPixmap::PF_RGBA8888) : nullptr;
}

std::string ConfigString(const TResourceConfig* config, const char* key, const char* defaultValue) {
    return config ? config->GetString(key, defaultValue) : std::string(defaultValue);
}

// Text that does not begin with a number gives the default; anything after a leading number is
// ignored, so "0.5x" reads as 0.5.
float ConfigFloat(const TResourceConfig* config, const char* key, const char* defaultValue) {
    const std::string text = ConfigString(config, key, defaultValue);
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    return end == text.c_str() ? std::strtof(defaultValue, nullptr) : v;
}

} // namespace

TBitmapFontChar::Ptr TCharsEffects::GradientEffect(TBitmapFont& font, uint32_t, TBitmapFontChar::Ptr glyph,
                                                   const TResourceConfig* config) {
    if (!glyph)
        return glyph;
    std::shared_ptr<TPixmap> pix = GlyphPixels(*glyph);
    if (!pix)
        return glyph;
    const int top = config ? config->GetInt("gradientTop", 255) : 255;
    const int bottom = config ? config->GetInt("gradientBottom", 100) : 100;
    // A font without the measuring glyphs has no line height; the gradient
    // then runs over one pixel rather than dividing by zero.
    const int64_t h = std::max(1, font.GetMaxCharHeight(1));
    // Rows are counted from the glyph's place in the line, not from its own top, so low and tall
    // glyphs share one gradient.
    int64_t y = static_cast<int64_t>(std::max(0.0f, glyph->area.y - 2.0f));
    // GlyphPixels gives RGBA bytes: each row's grey is set in place, alpha kept.
    for (int r = 0; r < pix->height; ++r, ++y) {
        // With the defaults and h = 31, row 10 gets 255 - 10 * 155 / 31 = 205. The clamp holds
        // rows far below the line height at 0 instead of letting the byte wrap.
        const auto v = static_cast<uint8_t>(std::clamp(static_cast<int>(255 - y * (top - bottom) / h), 0, 255));
        uint8_t* p = pix->PixelPtr(0, r);
        for (int x = 0; x < pix->width; ++x, p += 4)
            p[0] = p[1] = p[2] = v;
    }
    glyph->img = max2d::LoadImage(pix, 0);
    font._pixmapFormat = TPixmap::PF_RGBA8888;
    return glyph;
}

TBitmapFontChar::Ptr TCharsEffects::ShadowEffect(TBitmapFont& font, uint32_t, TBitmapFontChar::Ptr glyph,
                                                 const TResourceConfig* config) {
    if (!glyph || !glyph->img)
        return glyph;
    const int size = config ? config->GetInt("size", 0) : 0;
    if (size <= 0)
        return glyph;
    std::shared_ptr<TPixmap> pix = GlyphPixels(*glyph);
    if (!pix)
        return glyph;
    const float stepX = ConfigFloat(config, "stepX", "0.75");
    const float stepY = ConfigFloat(config, "stepY", "1.0");
    const float intensity = ConfigFloat(config, "intensity", "0.75");
    const float blur = ConfigFloat(config, "blur", "0.5");

    std::shared_ptr<TPixmap> out = max2d::CreatePixmap(pix->width + size, pix->height + size);
    if (!out)
        return glyph;
    out->ClearPixels(0);
    if (blur > 0.0f) {
        const TPixelUtils::Tint black(0, 0, 0, 1.0f);
        TPixelUtils::DrawPixmapOnPixmap(pix.get(), out.get(), 1, 1, &black);
        // Blurred while only the black copy is on the canvas, so the passes and the glyph drawn
        // later stay sharp.
        TPixelUtils::BlurPixmap(out.get(), 0.5f);
    }
    // The passes start at 1: a pass at 0 would have the alpha intensity / 0.
    for (int i = 1; i <= size; ++i) {
        // Each pass lies further out and is fainter: with the defaults and size 4, the offsets are
        // (0,1), (1,2), (2,3), (3,4) and the alphas 0.75, 0.375, 0.25, 0.1875.
        const TPixelUtils::Tint shade(0, 0, 0, intensity / static_cast<float>(i));
        TPixelUtils::DrawPixmapOnPixmap(pix.get(), out.get(), static_cast<int>(static_cast<float>(i) * stepX),
                                        static_cast<int>(static_cast<float>(i) * stepY), &shade);
    }
    // Drawn last, so the glyph covers its shadow, and at 0,0, so the added room lies right and
    // below.
    TPixelUtils::DrawPixmapOnPixmap(pix.get(), out.get(), 0, 0, nullptr);

    // The measures change only once the picture is composed: the early returns above leave the
    // glyph untouched.
    glyph->charWidth += static_cast<float>(size);
    glyph->area.w += static_cast<float>(size);
    glyph->area.h += static_cast<float>(size);
    glyph->img = max2d::LoadImage(out, 0);
    font._pixmapFormat = TPixmap::PF_RGBA8888;
    return glyph;
}
