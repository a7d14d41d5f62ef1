/*
 * Turns a font file into glyph pictures and sprites that text drawing can look up by character
 * code. Create and Open make the font object; InitFont then runs PrepareGlyphs, which loads the
 * glyphs and applies the effects, and PlaceGlyphs, which packs them into an atlas of the font
 * manager and makes one sprite per placed glyph. That order is fixed, because packing needs the
 * final glyph sizes. Codes below 256 live in tables, higher ones in maps. EnsureGlyphs repeats the
 * whole build when a text needs characters not loaded so far.
 */
#include "resources/TBitmapFont.h"

#include <algorithm>
#include <cmath>

#include "platform/draw2d/Max2D.h"
#include "platform/os/OsProcess.h"
#include "resources/ResourceLog.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TResourceConfig.h"
#include "resources/TStyledTextCursor.h"

namespace {

// U+20AC, U+2026, U+201C, U+201D, U+201E, U+00AB, U+00BB, U+25BC, U+25C0,
// U+25B6, U+25A0: the characters above 255 every font loads up front.
const std::u32string DEFAULT_EXTRA_CHARS =
    U"\u20AC\u2026\u201C\u201D\u201E\u00AB\u00BB\u25BC\u25C0\u25B6\u25A0";

// Pixel sizes a font may ask for; larger ones would make huge glyph pictures.
constexpr int MIN_FONT_SIZE = 1;
constexpr int MAX_FONT_SIZE = 512;

} // namespace

namespace {

// A font's names and sizes, before it has glyphs or an image font.
TBitmapFont::Ptr Named(const std::string& name, const std::string& file, int size, int style) {
    auto f = std::make_shared<TBitmapFont>();
    f->FName = name;
    f->FFile = file;
    // Clamped before uniqueID is built, so requests for sizes 600 and 512 both end up as 512 and
    // share one ID.
    f->FSize = std::clamp(size, MIN_FONT_SIZE, MAX_FONT_SIZE);
    f->FStyle = style;
    f->uniqueID = name + "_" + file + "_" + std::to_string(f->FSize) + "_" + std::to_string(style);
    return f;
}

} // namespace

TBitmapFont::Ptr TBitmapFont::Create(const std::string& name, const std::string& file, int size, int style,
                                     bool init) {
    auto f = Named(name, file, size, style);
    if (!file.empty()) {
        // A negative style loads the image font with 4, while FStyle and uniqueID keep the value
        // passed in.
        f->FImageFont = max2d::LoadImageFont(file, f->FSize, style < 0 ? 4 : style);
        if (!f->FImageFont) {
            std::string reason = max2d::LastError();
            ResLog::Log("TBitmapFont.Create()",
                        "Font \"" + file + "\" cannot be used (" + reason + "); \"" + name +
                            "\" is drawn with the built-in font.",
                        ResLog::ERR);
        }
    }
    // Serves both an empty file name and a file that failed to load, so only a missing built-in
    // font is fatal.
    if (!f->FImageFont)
        f->FImageFont = max2d::GetImageFont();
    if (!f->FImageFont)
        os::FatalError("TBitmapFont.Create: font \"" + file + "\" not found.");
    // A pack of the font's own for the time before glyphs are placed; CreateCharmapImage replaces
    // it with the pack of the glyph atlas.
    f->spriteSet = TSpritePack::Create(nullptr, f->uniqueID + "_charmap");
    if (init)
        f->InitFont(nullptr);
    return f;
}

void TBitmapFont::SetCharsEffectFunction(int position, CharsEffect effect,
                                         std::shared_ptr<TResourceConfig> config) {
    if (position < 1 || position > 64)
        return;
    const size_t slot = static_cast<size_t>(position);
    // Positions count from 1 and the lists grow to the highest one used. Position 3 on a font
    // without effects gives three slots, of which the first two stay empty and are skipped when
    // effects run. Glyphs already built do not change until the next PrepareGlyphs.
    if (_charsEffectFunc.size() < slot)
        _charsEffectFunc.resize(slot);
    if (_charsEffectFuncConfig.size() < slot)
        _charsEffectFuncConfig.resize(slot);
    _charsEffectFunc[slot - 1] = std::move(effect);
    _charsEffectFuncConfig[slot - 1] = std::move(config);
}

void TBitmapFont::ApplyCharsEffect(const TResourceConfig* config) {
    if (_charsEffectFunc.empty())
        return;
    // Effects run as a chain in slot order, each getting the glyph the previous one returned. A
    // slot's own config wins over the one passed in.
    auto run = [&](uint32_t code, TBitmapFontChar::Ptr c) {
        for (size_t i = 0; i < _charsEffectFunc.size(); ++i) {
            if (!_charsEffectFunc[i])
                continue;
            const TResourceConfig* own = _charsEffectFuncConfig[i] ? _charsEffectFuncConfig[i].get() : config;
            c = _charsEffectFunc[i](*this, code, c, own);
        }
        return c;
    };
    for (size_t code = 0; code < chars.size(); ++code) {
        if (chars[code])
            chars[code] = run(static_cast<uint32_t>(code), chars[code]);
    }
    std::vector<uint32_t> codes;
    for (auto& [code, c] : extendedChars)
        codes.push_back(code);
    // Sorted so that effects meet the codes in rising order, whatever order the map yields.
    std::sort(codes.begin(), codes.end());
    for (uint32_t code : codes)
        extendedChars[code] = run(code, extendedChars[code]);
}

TBitmapFont::Ptr TBitmapFont::GetVariant(int size, int style) {
    return GetBitmapFontManager().Get(FName, size < 0 ? FSize : size, style < 0 ? FStyle : style);
}

TBitmapFont::Ptr TBitmapFont::Open(const std::string& name, const std::string& file, int size, int style,
                                   std::string* reason) {
    // Unlike Create, this has no fallback to the built-in font: a missing or unusable file gives
    // null. The font returned has no glyphs yet, so it must go through InitFont, or PrepareGlyphs
    // and then PlaceGlyphs, before use.
    if (file.empty())
        return nullptr;
    auto f = Named(name, file, size, style);
    f->FImageFont = max2d::OpenImageFont(file, f->FSize, style < 0 ? 4 : style, reason);
    if (!f->FImageFont)
        return nullptr;
    f->spriteSet = TSpritePack::Create(nullptr, f->uniqueID + "_charmap");
    return f;
}

void TBitmapFont::InitFont(const TResourceConfig* config) {
    PrepareGlyphs(config);
    PlaceGlyphs();
}

void TBitmapFont::PrepareGlyphs(const TResourceConfig* config) {
    LoadCharsFromImgFont(FImageFont.get());
    ApplyCharsEffect(config);
}

void TBitmapFont::PlaceGlyphs() {
    // This atlas only collects the padded glyph sizes; the places used for drawing are assigned in
    // CreateCharmapImage.
    auto atlas = CreateCharmap(1);
    CreateCharmapImage(*atlas);
    if (releaseGlyphPictures) {
        // A picture is dropped only when its glyph has a sprite, so one that found no place in the
        // atlas keeps its picture. The pointer difference recovers the character code from the
        // table position.
        for (const auto& c : chars)
            if (c && GetCharSprite(static_cast<uint32_t>(&c - chars.data())))
                c->img = nullptr;
        for (auto& [code, c] : extendedChars)
            if (c && GetCharSprite(code))
                c->img = nullptr;
    }
    // Zero and -1 mean "not measured yet". The values measured from the previous glyphs are
    // discarded here and worked out again when next asked for.
    _maxCharHeight = _maxCharHeightAboveBaseline = 0;
    _hasEllipsis = -1;
    // Cleared at its next use: a block being drawn may still read its lines.
    _blockCacheStale = 1;
}

void TBitmapFont::LoadExtendedCharacters() {
    // A negative MaxSigns makes the reload try every code from 0 to 0xFFFF, not just the first
    // few.
    MaxSigns = -1;
    InitFont(nullptr);
}

void TBitmapFont::_SetChar(uint32_t code, const TBitmapFontChar::Ptr& c) {
    if (code < 256) {
        if (chars.size() < 256)
            chars.resize(256);
        chars[code] = c;
    } else {
        extendedChars[code] = c;
    }
}

void TBitmapFont::_SetCharSprite(uint32_t code, const TSprite::Ptr& s) {
    if (code < 256) {
        if (charsSprites.size() < 256)
            charsSprites.resize(256);
        charsSprites[code] = s;
    } else {
        extendedSprites[code] = s;
    }
}

void TBitmapFont::_LoadCode(TImageFont* imageFont, uint32_t code, bool updateDisplace, bool& sawCapital) {
    const int index = imageFont->CharToGlyph(code);
    // A code the font has no glyph for stores nothing, so GetChar returns null for it.
    if (index < 0 || index >= glyphCount)
        return;
    const TImageGlyph* g = imageFont->LoadGlyph(index);
    if (!g)
        return;
    // Codes 65 to 94 ("A" to "^") set displaceY to the smallest top offset among them: offsets 5,
    // 3 and 4 give 3.
    if (updateDisplace && code >= 65 && code <= 94) {
        displaceY = std::min(displaceY, g->y);
        sawCapital = true;
    }
    _SetChar(code, TBitmapFontChar::Create(g->image, g->x, g->y, static_cast<float>(g->width),
                                           static_cast<float>(g->height), g->advance));
}

void TBitmapFont::LoadCharsFromImgFont(TImageFont* imageFont) {
    if (!imageFont)
        return;
    chars.assign(256, nullptr);
    extendedChars.clear();
    // Must be set before the first _LoadCode, which checks each glyph index against it.
    glyphCount = imageFont->CountGlyphs();
    // "All glyphs" covers the basic multilingual plane.
    const uint32_t last = MaxSigns < 0 ? 0xFFFFu : static_cast<uint32_t>(std::max(0, MaxSigns) - 1);
    bool sawCapital = false;
    displaceY = 100.0f;
    // MaxSigns 256 gives a last code of 255. With 0 the bound wraps to the largest uint32_t, which
    // `c <= last` could never exceed, so the loop has to be skipped; only the extra characters are
    // loaded then.
    if (MaxSigns != 0) {
        for (uint32_t c = 0; c <= last; ++c)
            _LoadCode(imageFont, c, true, sawCapital);
    }
    // A font without capitals positions text by the top of its line instead
    // of lifting every glyph by the placeholder distance.
    if (!sawCapital)
        displaceY = 0.0f;
    if (ExtraChars.empty())
        ExtraChars = DEFAULT_EXTRA_CHARS;
    // Passes false so that extra characters never move displaceY; otherwise adding one later could
    // shift lines of text already laid out.
    for (char32_t c : ExtraChars)
        _LoadCode(imageFont, static_cast<uint32_t>(c), false, sawCapital);
}

std::shared_ptr<TSpriteAtlas> TBitmapFont::CreateCharmap(int padding) {
    auto atlas = TSpriteAtlas::Create(64, 64, TPixelUtils::MaxTextureSize());
    auto add = [&](uint32_t code, const TBitmapFontChar::Ptr& c) {
        if (!c)
            return;
        // The padding leaves a gap between neighbours: with padding 1, a glyph of 7 x 9 takes 8 x
        // 10.
        const int w = static_cast<int>(c->area.w) + padding, h = static_cast<int>(c->area.h) + padding;
        // The decimal code is the element's name, and CreateCharmapImage looks it up under the
        // same name. A glyph that does not fit is logged and gets no sprite.
        if (!atlas->AddElement(std::to_string(code), w, h)) {
            ResLog::Log("TBitmapFont.CreateCharmap()",
                        "Glyph " + std::to_string(code) + " of \"" + uniqueID +
                            "\" does not fit the glyph atlas.",
                        ResLog::WRN);
        }
    };
    for (size_t code = 0; code < chars.size(); ++code)
        add(static_cast<uint32_t>(code), chars[code]);
    std::vector<uint32_t> codes;
    for (auto& [code, c] : extendedChars)
        codes.push_back(code);
    std::sort(codes.begin(), codes.end());
    for (uint32_t code : codes)
        add(code, extendedChars[code]);
    return atlas;
}

void TBitmapFont::_ReleaseGlyphPlaces() {
    if (_glyphAtlas) {
        for (const TAtlasElement& p : _glyphPlaces)
            _glyphAtlas->Release(p);
    }
    _glyphPlaces.clear();
}

TBitmapFont::~TBitmapFont() {
    // The places lie in an atlas obtained from the font manager, so the font has to hand them back
    // itself when it goes.
    _ReleaseGlyphPlaces();
}

void TBitmapFont::CreateCharmapImage(const TSpriteAtlas& atlas) {
    // Must come before _glyphAtlas is reassigned, because the recorded places belong to the atlas
    // used so far.
    _ReleaseGlyphPlaces();
    _glyphAtlas = GetBitmapFontManager().GlyphAtlas(_pixmapFormat == 6 ? 6 : 2);
    if (!_glyphAtlas)
        return;
    spriteSet = _glyphAtlas->Pack();
    // Old sprites point at places just released, so they are dropped. A glyph that cannot be
    // placed this time then has no sprite at all.
    charsSprites.assign(256, nullptr);
    extendedSprites.clear();
    auto place = [&](uint32_t code, const TBitmapFontChar::Ptr& c) {
        if (!c)
            return;
        const TAtlasElement* el = atlas.GetElement(std::to_string(code));
        if (!el)
            return;
        std::shared_ptr<TPixmap> glyphPixels = c->img ? TPixelUtils::PixmapOf(c->img.get(), false) : nullptr;
        TAtlasElement at;
        // A glyph without a picture still reserves its rectangle and gets a sprite, so only the
        // pixels are absent.
        if (!_glyphAtlas->Add(glyphPixels.get(), el->w, el->h, at)) {
            ResLog::Log("TBitmapFont.CreateCharmapImage()",
                        "Glyph " + std::to_string(code) + " of \"" + uniqueID +
                            "\" does not fit the glyph atlas.",
                        ResLog::WRN);
            return;
        }
        // Recorded so that the next rebuild or the destructor can release exactly the places this
        // font took.
        _glyphPlaces.push_back(at);
        auto sprite = std::make_shared<TSprite>();
        sprite->Init(spriteSet, std::to_string(code),
                     TSpriteRect{static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w),
                                 static_cast<float>(at.h)},
                     nullptr, 0, 0, 0, 0);
        _SetCharSprite(code, sprite);
    };
    for (size_t code = 0; code < chars.size(); ++code)
        place(static_cast<uint32_t>(code), chars[code]);
    std::vector<uint32_t> codes;
    for (auto& [code, c] : extendedChars)
        codes.push_back(code);
    std::sort(codes.begin(), codes.end());
    for (uint32_t code : codes)
        place(code, extendedChars[code]);
}

const TBitmapFontChar* TBitmapFont::GetChar(uint32_t code) const {
    // The table is empty until glyphs are loaded, hence the size test even for codes below 256.
    if (code < 256)
        return code < chars.size() ? chars[code].get() : nullptr;
    auto it = extendedChars.find(code);
    return it == extendedChars.end() ? nullptr : it->second.get();
}

TSprite* TBitmapFont::GetCharSprite(uint32_t code) const {
    if (code < 256)
        return code < charsSprites.size() ? charsSprites[code].get() : nullptr;
    auto it = extendedSprites.find(code);
    return it == extendedSprites.end() ? nullptr : it->second.get();
}

void TBitmapFont::EnsureGlyphs(const std::string& text) {
    if (!FImageFont)
        return;
    bool added = false;
    for (size_t pos = 0; pos < text.size();) {
        // DecodeUtf8 moves pos past the character; the loop has no other step.
        const uint32_t c = TStyledTextCursor::DecodeUtf8(text, pos);
        // Codes of the loaded range were looked for already.
        if (GetChar(c) || (MaxSigns < 0 ? c <= 0xFFFFu : c < static_cast<uint32_t>(MaxSigns)))
            continue;
        if (ExtraChars.find(static_cast<char32_t>(c)) != std::u32string::npos)
            continue;
        // The font is asked before anything is added, so a character it lacks does not cause a
        // rebuild. With MaxSigns 256, U+0416 (1046) gets this far, is added if the font has it,
        // and is found by GetChar on the next call.
        const int index = FImageFont->CharToGlyph(c);
        if (index < 0 || index >= glyphCount)
            continue;
        // Remembered so that the next rebuild keeps it.
        ExtraChars.push_back(static_cast<char32_t>(c));
        added = true;
    }
    // One rebuild after the whole text, however many characters were new, since each rebuild loads
    // and places all glyphs again.
    if (added)
        InitFont(nullptr);
}

int TBitmapFont::HasEllipsis() {
    // Holds the width of the ellipsis character rather than a plain flag: -1 is not looked up yet,
    // 0 is absent. A width below 1 is cut to 0 and counts as absent too.
    if (_hasEllipsis < 0)
        _hasEllipsis = GetChar(0x2026) ? static_cast<int>(GetWidth("\xE2\x80\xA6")) : 0;
    return _hasEllipsis;
}

std::string TBitmapFont::GetEllipsis() {
    return HasEllipsis() ? "\xE2\x80\xA6" : "...";
}

int TBitmapFont::GetMaxCharHeight(int includeDescenders) {
    // Measured once from a sample text and kept until PlaceGlyphs resets it. "gQ'_" includes parts
    // below the baseline, while "abCDE" has none.
    if (includeDescenders) {
        if (_maxCharHeight == 0)
            _maxCharHeight = static_cast<int>(GetHeight("gQ'_"));
        return _maxCharHeight;
    }
    if (_maxCharHeightAboveBaseline == 0)
        _maxCharHeightAboveBaseline = static_cast<int>(GetHeight("abCDE"));
    return _maxCharHeightAboveBaseline;
}
