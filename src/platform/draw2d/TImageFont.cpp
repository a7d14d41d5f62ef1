#include "platform/draw2d/TImageFont.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kMaxAtlasSide = 4096;
constexpr int kPad = 1; // keeps filtered neighbours out of each glyph
} // namespace

void TImageFont::InitGlyphTables(int glyphCount, int imageFlags) {
    glyphFlags = imageFlags;
    glyphs.clear();
    glyphs.resize(static_cast<size_t>(std::max(0, glyphCount)));
    atlasGlyphs.assign(static_cast<size_t>(std::max(0, glyphCount)), AtlasGlyph{});
    // Made at the first glyph drawn from it: a font whose glyphs only go into
    // atlases of their own callers (LoadGlyph) never needs one.
    atlas = nullptr;
    shelfX = shelfY = kPad;
    shelfH = 0;
}

bool TImageFont::MakeAtlas() {
    // room for about 256 glyphs of the line height before the atlas grows
    int cell = lineHeight + 2 * kPad;
    int side = 64;
    while (side < kMaxAtlasSide && side * side < cell * cell * 256)
        side *= 2;
    // the atlas filters like the glyphs do; mip-maps would blur small text
    atlas = TImage::Create(side, side / 2, 1, glyphFlags & TImage::FILTEREDIMAGE);
    if (atlas)
        atlas->pixmaps[0] = TPixmap::Create(side, side / 2, TPixmap::PF_A8, 4);
    return atlas && atlas->pixmaps[0];
}

void TImageFont::Preload() {
    for (uint32_t c = 32; c < 127; ++c)
        GetAtlasGlyph(CharToGlyph(c));
    for (uint32_t c = 160; c < 256; ++c)
        GetAtlasGlyph(CharToGlyph(c));
}

const TImageGlyph* TImageFont::LoadGlyph(int index) {
    if (index < 0 || index >= static_cast<int>(glyphs.size()))
        return nullptr;
    auto& slot = glyphs[static_cast<size_t>(index)];
    if (!slot) {
        std::shared_ptr<TPixmap> pixels;
        auto g = std::make_unique<TImageGlyph>();
        // A failed glyph leaves the slot empty and is tried again on the next call.
        if (!Rasterize(index, pixels, g->x, g->y, g->advance))
            return nullptr;
        if (pixels) {
            g->image = TImage::FromPixmap(pixels, glyphFlags);
            g->width = pixels->width;
            g->height = pixels->height;
        }
        slot = std::move(g);
    }
    return slot.get();
}

const TImageFont::AtlasGlyph* TImageFont::GetAtlasGlyph(int index) {
    if (index < 0 || index >= static_cast<int>(atlasGlyphs.size()))
        return nullptr;
    AtlasGlyph& a = atlasGlyphs[static_cast<size_t>(index)];
    if (a.ready)
        return &a;
    if (!atlas) {
        if (!MakeAtlas())
            return nullptr;
        // a font drawn from its own atlas is drawn again and again: its
        // common glyphs go in at once, not one upload at a time mid-frame
        Preload();
        if (a.ready)
            return &a;
    }
    std::shared_ptr<TPixmap> pixels;
    if (!Rasterize(index, pixels, a.x, a.y, a.advance))
        return nullptr;
    if (pixels) {
        if (!PackIntoAtlas(*pixels, a.sx, a.sy))
            return nullptr;
        a.w = pixels->width;
        a.h = pixels->height;
        a.hasPixels = true;
    }
    a.ready = true;
    return &a;
}

bool TImageFont::PackIntoAtlas(const TPixmap& glyph, int& sx, int& sy) {
    for (;;) {
        // Fetched on each turn because GrowAtlas replaces the page.
        TPixmap& page = *atlas->pixmaps[0];
        // On a page 128 wide with shelfX at 120, a glyph 10 wide needs 131 and opens a new shelf
        // below the tallest glyph of this one.
        if (shelfX + glyph.width + kPad > page.width) {
            shelfX = kPad;
            shelfY += shelfH + kPad;
            shelfH = 0;
        }
        if (glyph.width + 2 * kPad <= page.width && shelfY + glyph.height + kPad <= page.height)
            break;
        // One growth may not be enough: a square page widens first, which doesn't help a glyph
        // short of height, so the loop grows it again.
        if (!GrowAtlas())
            return false;
    }
    // Locking for write marks the atlas for upload; the atlas itself keeps the page alive behind
    // this reference.
    TPixmap& page = *atlas->Lock(0, false, true);
    sx = shelfX;
    sy = shelfY;
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            page.PixelPtr(sx + x, sy + y)[0] = static_cast<uint8_t>(glyph.ReadPixel(x, y) >> 24);
    shelfX += glyph.width + kPad;
    shelfH = std::max(shelfH, glyph.height);
    return true;
}

// Doubles the atlas height (then width). The old texture goes away with the
// old image; queued text that used it is submitted first by the frame's
// safe release.
bool TImageFont::GrowAtlas() {
    const TPixmap& old = *atlas->pixmaps[0];
    int w = old.width, h = old.height;
    if (h < w)
        h *= 2;
    else
        w *= 2;
    if (w > kMaxAtlasSide || h > kMaxAtlasSide)
        return false;
    auto bigger = TImage::Create(w, h, 1, glyphFlags & TImage::FILTEREDIMAGE);
    auto page = TPixmap::Create(w, h, TPixmap::PF_A8, 4);
    if (!bigger || !page)
        return false;
    // Row by row because the pitches can differ. Each row keeps its place, so the sx and sy
    // already given out remain right.
    for (int y = 0; y < old.height; ++y)
        std::memcpy(page->PixelPtr(0, y), old.PixelPtr(0, y), static_cast<size_t>(old.width));
    bigger->pixmaps[0] = page;
    atlas = bigger;
    return true;
}

// `pos` must be below s.size(), as the first byte is read unchecked.
uint32_t TImageFont::NextCodePoint(const std::string& s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(pos);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    int extra = (c >= 0xf0 && c < 0xf5) ? 3 : (c >= 0xe0 && c < 0xf0) ? 2 : (c >= 0xc2 && c < 0xe0) ? 1 : -1;
    if (extra < 0 || pos + static_cast<size_t>(extra) >= s.size()) {
        ++pos;
        return 0xfffd;
    }
    // The mask keeps the payload bits of the lead byte. E2 82 AC has extra = 2: 0xe2 & 0x0f = 2,
    // then 0x82, then 0x20ac.
    uint32_t cp = c & (0x3f >> extra);
    for (int i = 1; i <= extra; ++i) {
        unsigned char n = byte(pos + static_cast<size_t>(i));
        if ((n & 0xc0) != 0x80) {
            ++pos;
            return 0xfffd;
        }
        cp = (cp << 6) | (n & 0x3f);
    }
    // overlong forms and surrogates are not characters
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10ffff)) ||
        (cp >= 0xd800 && cp <= 0xdfff)) {
        ++pos;
        return 0xfffd;
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

float TImageFont::TextWidth(const std::string& utf8) {
    float w = 0;
    int previous = -1;
    for (size_t pos = 0; pos < utf8.size();) {
        int index = CharToGlyph(NextCodePoint(utf8, pos));
        const AtlasGlyph* g = GetAtlasGlyph(index);
        // A glyph that can't be had adds no width and leaves `previous` alone, so kerning pairs
        // the glyphs on either side of it.
        if (!g)
            continue;
        if (previous >= 0)
            w += Kerning(previous, index);
        w += g->advance;
        previous = index;
    }
    return w;
}
