#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "resources/TBitmapFontChar.h"
#include "resources/TBitmapFontStyle.h"
#include "resources/TGlyphAtlas.h"
#include "resources/TPixelUtils.h"
#include "resources/TSprite.h"
#include "resources/TSpriteAtlas.h"
#include "resources/TSpriteTypes.h"

class TImageFont;
class TPixmap;
class TResourceConfig;

// A TrueType font rasterised once for one size and style, every glyph placed
// in the glyph atlas that all fonts of its pixel format share (the font
// manager's) and drawn as a sprite of it. Strings may carry the
// styled-text markup (colour, bold, italic); blocks wrap, cut with an
// ellipsis and align inside a box.
class TBitmapFont : public std::enable_shared_from_this<TBitmapFont> {
public:
    using Ptr = std::shared_ptr<TBitmapFont>;
    using CharsEffect = std::function<TBitmapFontChar::Ptr(TBitmapFont&, uint32_t code, TBitmapFontChar::Ptr,
                                                           const TResourceConfig*)>;

    static constexpr int STYLE_NONE = 0;
    static constexpr int STYLE_EMBOSS = 1;
    static constexpr int STYLE_SHADOW = 2;
    static constexpr int STYLE_GLOW = 3;

    std::string FName;
    std::string FFile;
    int FSize = 0;
    int FStyle = 0;
    std::shared_ptr<TImageFont> FImageFont;
    std::vector<TBitmapFontChar::Ptr> chars; // codes below 256
    std::vector<TSprite::Ptr> charsSprites;  // codes below 256
    std::unordered_map<uint32_t, TBitmapFontChar::Ptr> extendedChars;
    std::unordered_map<uint32_t, TSprite::Ptr> extendedSprites;
    std::shared_ptr<TSpritePack> spriteSet;
    // Codes 0..MaxSigns-1 are loaded (-1: the whole multilingual plane), and
    // ExtraChars besides; a text drawn later loads what it lacks.
    int MaxSigns = 256;
    int glyphCount = 0;
    std::u32string ExtraChars;
    std::string uniqueID;
    float displaceY = 100.0f;
    float lineHeightModifier = 1.2f;
    float spaceWidthModifier = 1.0f;
    int tabWidth = 15;
    int drawAtFixedPoints = 1;
    std::vector<CharsEffect> _charsEffectFunc;
    std::vector<std::shared_ptr<TResourceConfig>> _charsEffectFuncConfig;
    int _pixmapFormat = 2;
    // Let each glyph's own picture go once it is in the shared glyph atlas
    // (a rebuild makes them again from the font file): the pictures of the
    // shaded and outlined faces are megabytes that only the atlas needs.
    bool releaseGlyphPictures = false;
    int _maxCharHeight = 0;
    int _maxCharHeightAboveBaseline = 0;
    int _hasEllipsis = -1;

    TBitmapFont() = default;
    TBitmapFont(const TBitmapFont&) = delete;
    TBitmapFont& operator=(const TBitmapFont&) = delete;
    ~TBitmapFont();

    // init = false leaves the glyphs to a later InitFont, for a font whose
    // glyph effects are set first: the glyphs are then made once.
    static Ptr Create(const std::string& name, const std::string& file, int size, int style, bool init = true);
    void SetCharsEffectFunction(int position, CharsEffect effect,
                                std::shared_ptr<TResourceConfig> config = nullptr);
    void ApplyCharsEffect(const TResourceConfig* config);
    Ptr GetVariant(int size = -1, int style = -1);
    void InitFont(const TResourceConfig* config = nullptr);
    // InitFont in two steps. PrepareGlyphs rasterises the glyphs and runs
    // their effects; it touches no drawing state, no other font and not the
    // font manager, so a font opened with Open may be prepared on a thread of
    // its own. PlaceGlyphs then puts them into the shared glyph atlas, on the
    // drawing thread.
    void PrepareGlyphs(const TResourceConfig* config = nullptr);
    void PlaceGlyphs();
    // A font of `file` without its glyphs and without the built-in fallback:
    // null, with the reason, when the file cannot be used. Safe on any thread.
    static Ptr Open(const std::string& name, const std::string& file, int size, int style, std::string* reason);
    void LoadExtendedCharacters();
    void LoadCharsFromImgFont(TImageFont* imageFont);
    // The sizes of the glyphs' places (with `padding` on the right and bottom).
    std::shared_ptr<TSpriteAtlas> CreateCharmap(int padding);
    // Puts every glyph into the shared glyph atlas at the size `atlas` gives
    // it, giving back the places of the glyphs loaded before.
    void CreateCharmapImage(const TSpriteAtlas& atlas);
    int IsBold() const { return (FStyle & 1) ? 1 : 0; }
    int HasEllipsis();
    std::string GetEllipsis();
    int GetMaxCharHeight(int includeDescenders = 1);
    float GetWidth(const std::string& text);
    float GetHeight(const std::string& text);
    float GetBlockHeight(const std::string& text, float w, float h);
    float GetBlockWidth(const std::string& text, float w, float h);
    TSpriteAlign GetBlockDimension(const std::string& text, float w, float h, int fixedLineHeight = -1);
    // Glyphs go into this image or pixmap instead of the screen; both null
    // return to screen drawing.
    static void SetRenderTarget(const std::shared_ptr<TImage>& image, const std::shared_ptr<TPixmap>& pixmap);
    std::vector<std::string> TextToMultiLine(const std::string& text, float w, float h, float lineHeight,
                                             int wrapLastLine = 1);
    TSpriteAlign drawLinesBlock(const std::vector<std::string>& lines, float x, float y, float w, float h,
                                const TSpriteAlign* alignment = nullptr, const TColor* color = nullptr,
                                int style = 0, int doDraw = 1, float special = 1.0f, int wrapLastLine = 1,
                                int capHeightForSingleLine = 0, int fixedLineHeight = -1);
    TSpriteAlign drawBlock(const std::string& text, float x, float y, float w, float h,
                           const TSpriteAlign* alignment = nullptr, const TColor* color = nullptr,
                           int style = 0, int doDraw = 1, float special = 1.0f, int wrapLastLine = 1,
                           int capHeightForSingleLine = 0, int fixedLineHeight = -1);
    TSpriteAlign drawWithBG(const std::string& text, int x, int y, float bgAlpha = 0.3f, int bgGrey = 0,
                            int style = 0);
    void ProcessCommand(std::string_view name, std::string_view value, TBitmapFontStyle& styleObj,
                        Ptr& currentFont);
    TSpriteAlign draw(const std::string& text, float x, float y, const TColor* color = nullptr,
                      int doDraw = 1);
    TSpriteAlign drawStyled(const std::string& text, float x, float y, const TColor* color = nullptr,
                            int style = 0, int doDraw = 1, float special = -1.0f);
    TSpriteAlign __drawStyled(const std::string& text, float x, float y, const TColor* color, int style,
                              int doDraw, float special, TBitmapFontStyle& styleObj);
    TSpriteAlign __draw(const std::string& text, float x, float y, const TColor* color, int doDraw,
                        TBitmapFontStyle& styleObj);

    // Outside text (a player's name) made safe to paste into markup: every
    // "|" is escaped, and a backslash at the very end, which would escape the
    // markup that follows, is dropped.
    static std::string EscapeMarkup(const std::string& text);

    // The glyph and its sprite for a code, or null.
    const TBitmapFontChar* GetChar(uint32_t code) const;
    TSprite* GetCharSprite(uint32_t code) const;
    // Loads the glyphs of `text` this font has but has not loaded yet.
    void EnsureGlyphs(const std::string& text);

private:
    // Recent line breaks of drawBlock, so that a block drawn every frame is
    // broken (and allocates) only once.
    struct BlockLayout {
        size_t hash = 0;
        std::string text;
        float w = 0, h = 0, lineHeight = 0, spaceWidth = 0;
        int wrapLastLine = 0;
        std::vector<std::string> lines;
    };
    static constexpr size_t BLOCK_CACHE_SIZE = 32;
    std::vector<BlockLayout> _blockCache;
    size_t _blockCacheNext = 0;
    int _blockCacheStale = 0;
    const std::vector<std::string>& _CachedLines(const std::string& text, float w, float h, float lineHeight,
                                                 int wrapLastLine);
    // The layout of a text that is one line as it stands (no line feed, as
    // wide as the block at most): the text itself, in storage kept between
    // calls, so a score or clock that changes every second costs nothing.
    std::vector<std::string> _oneLine;

    std::shared_ptr<TGlyphAtlas> _glyphAtlas;
    std::vector<TAtlasElement> _glyphPlaces;
    void _ReleaseGlyphPlaces();

    void _SetChar(uint32_t code, const TBitmapFontChar::Ptr& c);
    void _SetCharSprite(uint32_t code, const TSprite::Ptr& s);
    void _LoadCode(TImageFont* imageFont, uint32_t code, bool updateDisplace, bool& sawCapital);
};
