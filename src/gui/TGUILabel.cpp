/*
 * Measures and draws a text with an optional sprite. The setters for text, font, sprite and sprite
 * mode drop the cached measurement, as does Resize, and GetValueDimension rebuilds it on demand
 * through MeasureValue. Resize uses the same measuring for the axes that still follow the text.
 * DrawContent then places text and sprite inside the label's rectangle according to the sprite
 * mode.
 */
#include "gui/TGUILabel.h"

#include <algorithm>

#include "gui/TGUIManager.h"
#include "platform/draw2d/Max2D.h"
#include "resources/TSpriteTypes.h"

const TTypeInfo& TGUILabel::TypeInfo() {
    static const TTypeInfo info("TGUILabel", &TGUIobject::TypeInfo());
    return info;
}

TBitmapFont::Ptr& TGUILabel::TypeFontSlot() {
    static TBitmapFont::Ptr font;
    return font;
}

std::shared_ptr<TGUILabel> TGUILabel::Create(const TVec2D* position, const std::string& text,
                                             const std::shared_ptr<TColor>& c,
                                             const std::string& limitState) {
    CreateBase(position, nullptr, limitState);
    SetContentPosition(0.0f, 0.5f);
    // Sizes the label to its text while the auto flags are still set, before the manager gets to
    // see it.
    SetValue(text);
    // The colour object is shared with the caller here, while SetValueColor stores a copy. Without
    // one the black default stays.
    if (c)
        color = c;
    auto self = std::static_pointer_cast<TGUILabel>(Self());
    TGUIManager::GetInstance().Add(self, 0);
    return self;
}

void TGUILabel::SetContentDisplacement(const TVec2D* vec) {
    if (vec)
        contentDisplacement.CopyFrom(vec);
}

void TGUILabel::SetValueColor(const TColor* c) {
    if (c)
        color = c->Copy();
}

void TGUILabel::SetValueEffect(int type, float special) {
    valueEffectType = type;
    valueEffectSpecial = special;
}

void TGUILabel::SetSprite(const TSprite::Ptr& sprite) {
    _sprite = sprite;
    // The name has to follow the sprite, since GetSprite keeps the held sprite only while both
    // names match.
    if (sprite)
        spriteName = sprite->GetName();
    _valueDimensionCache.reset();
}

// Resolves spriteName lazily: a held sprite of that name is returned as it is, an empty name lets
// go of the held one, and any other name is looked up in the registry.
TSprite::Ptr TGUILabel::GetSprite() {
    if (_sprite && _sprite->GetName() == spriteName)
        return _sprite;
    if (!_sprite && spriteName.empty())
        return nullptr;
    if (spriteName.empty()) {
        _sprite.reset();
        return nullptr;
    }
    _sprite = GetSpriteFromRegistry(spriteName);
    // A newly found sprite can change the label's measure, so the appearance is flagged and a
    // later refresh resizes it. The placeholder raises no flag; its name differs from the wanted
    // one, so the next call looks again.
    if (_sprite && _sprite->GetName() != "defaultsprite")
        SetAppearanceChanged(1);
    return _sprite;
}

void TGUILabel::SetValueSpriteMode(int mode) {
    valueSpriteMode = mode;
    _valueDimensionCache.reset();
}

void TGUILabel::SetFont(const TBitmapFont::Ptr& font) {
    TGUIobject::SetFont(font);
    _valueDimensionCache.reset();
}

void TGUILabel::SetValue(const std::string& text) {
    value = text;
    _valueDimensionCache.reset();
    // Two negative sizes let Resize measure the axes still on auto. A label with both sizes given
    // keeps them whatever the text.
    if (_autoWidth || _autoHeight)
        Resize(-1, -1);
}

void TGUILabel::onStatusAppearanceChange() {
    _valueDimensionCache.reset();
    Resize(-1, -1);
}

void TGUILabel::Resize(float w, float h) {
    _valueDimensionCache.reset();
    // A size given once is kept; an axis never given follows the text.
    if (w > 0)
        _autoWidth = 0;
    if (h > 0)
        _autoHeight = 0;
    if ((w <= 0 && _autoWidth) || (h <= 0 && _autoHeight)) {
        // Measure against the size being set, not the one it replaces.
        const float limitW = w > 0 ? w : (_autoWidth ? -1.0f : static_cast<float>(GetWidth()));
        const float limitH = h > 0 ? h : (_autoHeight ? -1.0f : static_cast<float>(GetHeight()));
        const TVec2D dim = MeasureValue(limitW, limitH);
        if (w <= 0 && _autoWidth)
            w = dim.x;
        if (h <= 0 && _autoHeight)
            h = dim.y;
    }
    // A fixed axis that came in as -1 reaches the base class unchanged.
    TGUIobject::Resize(w, h);
}

TVec2D TGUILabel::GetValueDimension() {
    if (!_valueDimensionCache)
        _valueDimensionCache =
            MeasureValue(static_cast<float>(GetWidth()), static_cast<float>(GetHeight())).Copy();
    return *_valueDimensionCache;
}

// Returns the size of the text plus the sprite's share. A negative limit leaves that axis
// unbounded.
TVec2D TGUILabel::MeasureValue(float maxW, float maxH) {
    const auto sprite = GetSprite();
    const int mode = valueSpriteMode;
    // Without a sprite this mode falls through and measures the text, matching what DrawContent
    // draws then.
    if (mode == MODE_SPRITE_ONLY && sprite)
        return TVec2D(static_cast<float>(sprite->GetWidth()), static_cast<float>(sprite->GetHeight()));
    const bool sideways = sprite && (mode == MODE_SPRITE_LEFT_OF_TEXT || mode == MODE_SPRITE_RIGHT_OF_TEXT);
    const bool stacked = sprite && (mode == MODE_SPRITE_ABOVE_TEXT || mode == MODE_SPRITE_BELOW_TEXT);
    // The sprite's share leaves the limit before the text is laid out and is added back at the
    // end: a limit of 200 with a sprite 30 wide leaves 170 for the text.
    if (sideways && maxW > 0)
        maxW -= static_cast<float>(sprite->GetWidth());
    if (stacked && maxH > 0)
        maxH -= static_cast<float>(sprite->GetHeight());
    TVec2D dim(0, 0);
    if (const auto font = GetFont()) {
        dim.x = font->GetWidth(value);
        if (maxH < 0) {
            // Sizing to the text: as tall as the block layout needs to show
            // every line, which is more than the glyphs of a short text.
            const TSpriteAlign block = font->GetBlockDimension(value, maxW, -1, -1);
            // Without a width limit the wider of the two measures wins; with one, the wrapped
            // width of the block counts.
            dim.SetXY(maxW < 0 ? std::max(dim.x, block.x) : block.x, block.y);
        } else if (maxW >= 1 && dim.x < maxW) {
            dim.y = font->GetHeight(value);
        } else {
            const TSpriteAlign block = font->GetBlockDimension(value, maxW, maxH, -1);
            dim.SetXY(block.x, block.y);
        }
    }
    if (sideways)
        dim.x += static_cast<float>(sprite->GetWidth());
    if (stacked)
        dim.y += static_cast<float>(sprite->GetHeight());
    return dim;
}

void TGUILabel::DrawContent() {
    // Colour and alpha are shared drawing state, so both are saved here and put back at the end.
    int cr, cg, cb;
    max2d::GetColor(cr, cg, cb);
    const float oldAlpha = max2d::GetAlpha();
    max2d::SetAlpha(oldAlpha * GetScreenAlpha());
    const TVec2D dim = GetValueDimension();
    const auto sprite = GetSprite();
    const auto font = GetFont();
    const float X = GetScreenX(), Y = GetScreenY(), W = GetScreenWidth(), H = GetScreenHeight();
    const float dx = contentDisplacement.x, dy = contentDisplacement.y;
    const TSpriteAlign align{contentPosition.x, contentPosition.y};
    const TColor* tint = color.get();
    // A sprite mode without a sprite lays the text out as text only.
    const int mode = sprite ? valueSpriteMode : MODE_TEXT_ONLY;
    const float sw = sprite ? static_cast<float>(sprite->GetWidth(1)) : 0.0f;
    // Without a font nothing is drawn and the size is zero, which puts a sprite placed after the
    // text at the start of the box.
    auto text = [&](float x, float y, float w, float h) {
        if (!font)
            return TSpriteAlign{0, 0};
        return font->drawBlock(value, x, y, w, h, &align, tint, valueEffectType, 1, valueEffectSpecial, 1, 0,
                               -1);
    };
    // The displacement acts as a margin on both sides: W 100 with dx 5 gives a box that starts at
    // X + 5 and is 90 wide.
    const float bx = X + dx, by = Y + dy, bw = W - 2 * dx, bh = H - 2 * dy;
    switch (mode) {
    case MODE_SPRITE_ONLY:
        sprite->Draw(X + W / 2, Y + H / 2, -1, &ALIGN_CENTER_CENTER, 1.0f);
        break;
    case MODE_SPRITE_LEFT_OF_TEXT:
        text(bx + sw, by, bw, bh);
        sprite->Draw(bx, Y - 1 + dy + bh / 2, -1, &ALIGN_LEFT_CENTER, 1.0f);
        break;
    case MODE_SPRITE_RIGHT_OF_TEXT:
    case MODE_SPRITE_RIGHT_OF_TEXT2: {
        // The first variant keeps room for the sprite, the second gives the text the full box. The
        // sprite follows the width really drawn, so a text 60 wide puts it at bx + 60.
        const TSpriteAlign drawn = text(bx, by, mode == MODE_SPRITE_RIGHT_OF_TEXT ? bw - sw : bw, bh);
        const TSpriteAlign none{0, 0};
        sprite->Draw(bx + drawn.x, by + drawn.y / 2, -1, &none, 1.0f);
        break;
    }
    case MODE_SPRITE_LEFT_OF_TEXT2:
        text(bx, by, bw, bh);
        sprite->Draw(bx, Y - 1 + dy + bh / 2, -1, &ALIGN_LEFT_CENTER, 1.0f);
        break;
    case MODE_SPRITE_LEFT_OF_TEXT3:
        text(bx, by, bw, bh);
        // The x is the left edge of a text centred in the label: W 200 and a measured width of 80
        // give X + 60.
        sprite->Draw(X + (W - dim.x) / 2, Y - 1 + dy + bh / 2, -1, &ALIGN_RIGHT_CENTER, 1.0f);
        break;
    case MODE_SPRITE_BELOW_TEXT: {
        const TSpriteAlign drawn = text(bx, by, bw, bh);
        sprite->Draw(X + W / 2, by + drawn.y, -1, &ALIGN_CENTER_CENTER, 1.0f);
        break;
    }
    case MODE_SPRITE_ABOVE_TEXT: {
        const float sh = static_cast<float>(sprite->GetHeight(1));
        sprite->Draw(X + W / 2, by, -1, &ALIGN_CENTER_CENTER, 1.0f);
        text(bx + sw, by, bw, bh + sh);
        break;
    }
    default:
        text(bx, by, bw, bh);
        break;
    }
    max2d::SetColor(cr, cg, cb);
    max2d::SetAlpha(oldAlpha);
}
