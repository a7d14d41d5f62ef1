#pragma once

#include <memory>
#include <string>
#include <vector>

#include "resources/TBitmapFont.h"

// Owns every bitmap font and hands out size and style variants on demand:
// asking for another size or style of a named font rasterises the same file
// once more and keeps the result. It also holds the glyph atlases the fonts
// share, one per pixel format, so text of any mix of fonts draws from one
// texture.
class TBitmapFontManager {
public:
    TBitmapFont::Ptr baseFont;
    TBitmapFont::Ptr baseFontBold;
    TBitmapFont::Ptr baseFontItalic;
    TBitmapFont::Ptr baseFontSmall;
    TBitmapFont::Ptr _defaultFont;
    std::vector<TBitmapFont::Ptr> List;

    static TBitmapFontManager& GetInstance();

    TBitmapFont::Ptr GetDefaultFont();
    TBitmapFont::Ptr Add(const std::string& name, const std::string& file, int size, int style,
                         bool init = true);
    TBitmapFont::Ptr Get(const std::string& name, int size = -1, int style = -1);
    // A new font named `newName` from the file and style of the source font,
    // at `size`; the source is not made at that size for it. init = false as
    // for TBitmapFont::Create.
    TBitmapFont::Ptr Copy(const std::string& sourceName, const std::string& newName, int size, int style,
                          bool init = true);
    // A font of the list with this name, file, size and style (style as
    // Add takes it) and no glyph effects; null when there is none.
    TBitmapFont::Ptr FindPlain(const std::string& name, const std::string& file, int size, int style) const;
    // A font made elsewhere (TBitmapFont::Open, its glyphs prepared on
    // another thread) joins the list as Add would add it.
    TBitmapFont::Ptr Adopt(const TBitmapFont::Ptr& font);
    // The glyph atlas every font of that pixel format (2 alpha, 6 RGBA)
    // places its glyphs in; made on first use.
    std::shared_ptr<TGlyphAtlas> GlyphAtlas(int format);
    // Drops every font and the glyph atlases (tests and tools start clean).
    void Reset();

private:
    std::shared_ptr<TGlyphAtlas> _glyphAtlasAlpha;
    std::shared_ptr<TGlyphAtlas> _glyphAtlasRGBA;
    TBitmapFont::Ptr _systemFont;
};

TBitmapFontManager& GetBitmapFontManager();
TBitmapFont::Ptr GetBitmapFont(const std::string& name, int size = -1, int style = -1);
