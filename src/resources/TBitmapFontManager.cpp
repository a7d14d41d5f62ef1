#include "resources/TBitmapFontManager.h"

#include <algorithm>

#include "resources/ResourceText.h"

namespace {

// `a` equals the lower-case `lower` ignoring the case of ASCII letters.
bool EqualsLower(const std::string& a, const std::string& lower) {
    if (a.size() != lower.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

} // namespace

TBitmapFontManager& TBitmapFontManager::GetInstance() {
    static TBitmapFontManager instance;
    return instance;
}

TBitmapFontManager& GetBitmapFontManager() {
    return TBitmapFontManager::GetInstance();
}

TBitmapFont::Ptr GetBitmapFont(const std::string& name, int size, int style) {
    return TBitmapFontManager::GetInstance().Get(name, size, style);
}

TBitmapFont::Ptr TBitmapFontManager::GetDefaultFont() {
    if (_defaultFont)
        return _defaultFont;
    // The fallback has no file of its own and so uses the drawing layer's
    // current image font.
    if (!_systemFont)
        _systemFont = TBitmapFont::Create("SystemFont", "", 12, 4);
    return _systemFont;
}

TBitmapFont::Ptr TBitmapFontManager::Add(const std::string& name, const std::string& file, int size,
                                         int style, bool init) {
    const std::string lower = ResText::Lower(name);
    if (style != -1)
        style |= 4;
    TBitmapFont::Ptr d = (size == -1 || style == -1 || file.empty()) ? GetDefaultFont() : nullptr;
    if (size == -1)
        size = d->FSize;
    if (style == -1)
        style = d->FStyle;
    const std::string useFile = file.empty() ? d->FFile : file;
    return Adopt(TBitmapFont::Create(lower, useFile, size, style, init));
}

TBitmapFont::Ptr TBitmapFontManager::FindPlain(const std::string& name, const std::string& file, int size,
                                               int style) const {
    const std::string lower = ResText::Lower(name);
    if (style != -1)
        style |= 4;
    size = std::clamp(size, 1, 512);
    for (const auto& f : List)
        if (f->FSize == size && f->FStyle == style && f->FFile == file && f->_charsEffectFunc.empty() &&
            EqualsLower(f->FName, lower))
            return f;
    return nullptr;
}

TBitmapFont::Ptr TBitmapFontManager::Adopt(const TBitmapFont::Ptr& font) {
    if (!font)
        return nullptr;
    List.push_back(font);
    if (!_defaultFont)
        _defaultFont = font;
    if (!baseFont)
        baseFont = font;
    return font;
}

TBitmapFont::Ptr TBitmapFontManager::Get(const std::string& nameIn, int size, int style) {
    std::string name = ResText::Lower(nameIn);
    if (name.empty())
        name = "default";
    if (style != -1)
        style |= 4;
    TBitmapFont::Ptr d = GetDefaultFont();
    if (name == "default" && size == -1 && style == -1)
        return d;
    if (size == -1)
        size = d->FSize;
    if (style == -1)
        style = d->FStyle;
    // Fonts clamp their size, so asking beyond the range finds the clamped one.
    size = std::clamp(size, 1, 512);
    // Looked up on every markup command while drawing, so nothing is copied
    // unless a new variant has to be made.
    const std::string* file = &d->FFile;
    const TBitmapFont* model = nullptr;
    for (const auto& f : List) {
        if (f->FStyle != style || !EqualsLower(f->FName, name))
            continue;
        file = &f->FFile;
        if (!model)
            model = f.get();
        if (f->FSize == size)
            return f;
    }
    // The fallback font answers to its own name too.
    if (_systemFont && EqualsLower(_systemFont->FName, name) && _systemFont->FSize == size &&
        _systemFont->FStyle == style)
        return _systemFont;
    const std::string fileCopy = *file;
    // Another size of a font with glyph effects (a shaded score font) looks
    // like the font it was asked for by name, so it takes the same effects;
    // its glyphs are made once, with them.
    const bool effects = model && !model->_charsEffectFunc.empty();
    TBitmapFont::Ptr font = Add(name, fileCopy, size, style, !effects);
    if (effects && font) {
        font->_charsEffectFunc = model->_charsEffectFunc;
        font->_charsEffectFuncConfig = model->_charsEffectFuncConfig;
        font->InitFont(nullptr);
    }
    return font;
}

TBitmapFont::Ptr TBitmapFontManager::Copy(const std::string& sourceName, const std::string& newName, int size,
                                          int style, bool init) {
    // The file and style the source would have at that size, found as Get
    // finds them, without making the source at that size.
    std::string name = ResText::Lower(sourceName);
    if (name.empty())
        name = "default";
    if (style != -1)
        style |= 4;
    TBitmapFont::Ptr d = GetDefaultFont();
    if (!d)
        return nullptr;
    if (size == -1)
        size = d->FSize;
    if (style == -1)
        style = d->FStyle;
    size = std::clamp(size, 1, 512);
    std::string file = d->FFile;
    bool found = false;
    for (const auto& f : List) {
        if (f->FStyle == style && EqualsLower(f->FName, name)) {
            file = f->FFile;
            found = true;
            break;
        }
    }
    if (!found && _systemFont && EqualsLower(_systemFont->FName, name) && _systemFont->FStyle == style)
        file = _systemFont->FFile;
    auto font = TBitmapFont::Create(newName, file, size, style, init);
    List.push_back(font);
    return font;
}

std::shared_ptr<TGlyphAtlas> TBitmapFontManager::GlyphAtlas(int format) {
    std::shared_ptr<TGlyphAtlas>& atlas = format == 6 ? _glyphAtlasRGBA : _glyphAtlasAlpha;
    if (!atlas)
        atlas = TGlyphAtlas::Create(format == 6 ? 6 : 2);
    return atlas;
}

void TBitmapFontManager::Reset() {
    baseFont = baseFontBold = baseFontItalic = baseFontSmall = _defaultFont = nullptr;
    List.clear();
    _systemFont = nullptr;
    // fonts still held elsewhere keep theirs; new fonts start a fresh one
    _glyphAtlasAlpha = _glyphAtlasRGBA = nullptr;
}
