#pragma once
// A font made of glyph pictures. Subclasses rasterise glyphs (FreeType, the
// built-in bitmap font); this base keeps them twice: as single images for
// code that composes its own atlases (LoadGlyph), and packed into one atlas
// texture of its own, made when first drawn from, so that a line of text is
// a run of quads from a single texture (the drawing path of DrawText).
#include "platform/draw2d/TImage.h"
#include "platform/draw2d/TImageGlyph.h"
#include "platform/draw2d/TPixmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TImageFont {
public:
    // a glyph's place in the atlas
    struct AtlasGlyph {
        bool ready = false;
        bool hasPixels = false;
        int sx = 0, sy = 0, w = 0, h = 0; // source rectangle in the atlas
        float x = 0, y = 0, advance = 0;
    };

    TImageFont() = default;
    TImageFont(const TImageFont&) = delete;
    TImageFont& operator=(const TImageFont&) = delete;
    virtual ~TImageFont() = default;

    virtual int CountGlyphs() const = 0;
    // -1 for a code point the font has no glyph for
    virtual int CharToGlyph(uint32_t codePoint) const = 0;
    // pixels from the top of the line to the baseline, and the line height
    int Ascent() const { return ascent; }
    int Height() const { return lineHeight; }

    // extra advance between two glyphs (pixels, usually negative), 0 when
    // the font has no kerning for the pair
    virtual float Kerning(int /*leftGlyph*/, int /*rightGlyph*/) const { return 0; }

    // the glyph as an alpha-only image with its own flags; null for a bad index
    const TImageGlyph* LoadGlyph(int index);

    // the atlas entry of a glyph, rasterised and packed on first use; null
    // for a bad index or when the atlas cannot take it
    const AtlasGlyph* GetAtlasGlyph(int index);
    TImage* AtlasImage() const { return atlas.get(); }

    // text measures in pixels at scale 1
    float TextWidth(const std::string& utf8);

    // decodes one UTF-8 code point at text[pos] and moves pos on; a broken
    // sequence gives U+FFFD and skips one byte
    static uint32_t NextCodePoint(const std::string& text, size_t& pos);

protected:
    // the glyph as an alpha-only pixmap (null when it has no pixels) with
    // its offsets and advance; false for a bad index
    virtual bool Rasterize(int index, std::shared_ptr<TPixmap>& pixels, float& x, float& y,
                           float& advance) = 0;
    // called by subclasses once the metrics are known
    void InitGlyphTables(int glyphCount, int imageFlags);
    // packs the common Latin glyphs at once so steady drawing never rasterises
    void Preload();

    int ascent = 0;
    int lineHeight = 0;

private:
    bool MakeAtlas();
    bool PackIntoAtlas(const TPixmap& glyph, int& sx, int& sy);
    bool GrowAtlas();

    int glyphFlags = 0;
    std::vector<std::unique_ptr<TImageGlyph>> glyphs;
    std::vector<AtlasGlyph> atlasGlyphs;
    std::shared_ptr<TImage> atlas;
    int shelfX = 1, shelfY = 1, shelfH = 0;
};
