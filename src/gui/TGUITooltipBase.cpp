/*
 * Draws a tooltip's background sprite and an arrow pointing back at the area the tooltip belongs
 * to. SetOrientationPreset turns the side the tooltip sits on into an arrow direction, which
 * _DrawArrow flips when the tooltip is rendered mirrored. The sprite is looked up by name and
 * cached, and a newly found one discards the cached content padding, which is worked out again at
 * the next request. Update refreshes the sprite before the base class runs its own update.
 */
#include "gui/TGUITooltipBase.h"

#include <algorithm>
#include <cctype>

#include "resources/TSpriteTypes.h"

const TTypeInfo& TGUITooltipBase::TypeInfo() {
    static const TTypeInfo info("TGUITooltipBase", &TTooltipBase::TypeInfo());
    return info;
}

const TVec2D& TGUITooltipBase::DefaultOffset() {
    static const TVec2D offset(0, -5);
    return offset;
}

TTooltipBase& TGUITooltipBase::Initialize(const std::string& titleText, const std::string& contentText,
                                          const std::shared_ptr<TRectangle>& areaRect) {
    return TTooltipBase::Initialize(titleText, contentText, areaRect);
}

void TGUITooltipBase::SetOrientationPreset(const std::string& direction, int distance) {
    TTooltipBase::SetOrientationPreset(direction, distance);
    std::string dir = direction;
    for (char& c : dir)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The arrow points opposite to the side chosen: a tooltip on the left of its area points
    // right. "TOP" and unknown words both end in the last branch.
    if (dir == "LEFT")
        _arrowType = ARROW_RIGHT;
    else if (dir == "RIGHT")
        _arrowType = ARROW_LEFT;
    else if (dir == "BOTTOM")
        _arrowType = ARROW_UP;
    else
        _arrowType = ARROW_DOWN;
}

const TVec2D* TGUITooltipBase::GetOffset() const {
    return offset ? offset.get() : &DefaultOffset();
}

TSprite::Ptr TGUITooltipBase::GetBGSprite() {
    // Comparing names lets a change of bgSpriteName take effect at the next call. While the
    // registry answers with "defaultsprite" under another name, the lookup repeats on each call
    // and the cached padding is kept.
    if (!_bgSprite || _bgSprite->GetName() != bgSpriteName) {
        _bgSprite = GetSpriteFromRegistry(bgSpriteName);
        if (_bgSprite && _bgSprite->GetName() != "defaultsprite")
            _effectiveContentPadding.reset();
    }
    return _bgSprite;
}

const TRectangle& TGUITooltipBase::GetContentPadding() {
    if (_effectiveContentPadding)
        return *_effectiveContentPadding;
    // Each side takes the larger of the configured padding and the sprite's content border, so
    // text stays off the frame: padding 5 with border 8 gives 8.
    TRectangle pad = _contentPadding;
    if (const auto sprite = GetBGSprite()) {
        const TSpriteBorder& b = sprite->GetNinePatchContentBorder();
        pad.setTLBR(std::max(pad.GetTop(), b.top), std::max(pad.GetLeft(), b.left),
                    std::max(pad.GetBottom(), b.bottom), std::max(pad.GetRight(), b.right));
    }
    // Only a sprite change in GetBGSprite resets this cache here; code that alters _contentPadding
    // has to reset it too.
    _effectiveContentPadding = std::make_shared<TRectangle>(pad);
    return *_effectiveContentPadding;
}

int TGUITooltipBase::Update() {
    GetBGSprite();
    return TTooltipBase::Update();
}

int TGUITooltipBase::_DrawBackground(int x, int y, int w, int h) {
    if (const auto sprite = GetBGSprite())
        sprite->DrawArea(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                         static_cast<float>(h), -1);
    // The result tells whether an arrow was drawn, not whether the background was.
    return _DrawArrow(x, y, w, h);
}

// Ignores its arguments and reads the tooltip's screen position and size instead.
int TGUITooltipBase::_DrawArrow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {
    int type = _arrowType;
    if (type == ARROW_NONE)
        return 0;
    // Only the local copy is flipped, so _arrowType keeps the preset for the time the tooltip is
    // back on its normal side.
    if (HasOption(OPTION_MIRRORED_RENDER_POSITION)) {
        switch (type) {
        case ARROW_UP:
            type = ARROW_DOWN;
            break;
        case ARROW_DOWN:
            type = ARROW_UP;
            break;
        case ARROW_LEFT:
            type = ARROW_RIGHT;
            break;
        case ARROW_RIGHT:
            type = ARROW_LEFT;
            break;
        default:
            break;
        }
    }
    const float x = static_cast<float>(GetScreenX()), y = static_cast<float>(GetScreenY());
    const float w = static_cast<float>(GetScreenWidth()), h = static_cast<float>(GetScreenHeight());
    float hCentre = x + 0.5f * w, vCentre = y + 0.5f * h;
    // Centre the arrow on the stretch shared by the padded tooltip and the parent area. With x =
    // 100, w = 200, padding 10 and an area from 250 to 400, a is 250 and b is 290, which puts
    // hCentre at 270 instead of 200.
    if (parentArea) {
        const TRectangle& pad = GetContentPadding();
        const int a = static_cast<int>(std::max(x + pad.GetLeft(), parentArea->GetX()));
        const int b = static_cast<int>(std::min(x + w - pad.GetRight(), parentArea->GetX2()));
        hCentre = 0.5f * static_cast<float>(a + b);
        const int c = static_cast<int>(std::max(y + pad.GetTop(), parentArea->GetY()));
        const int d = static_cast<int>(std::min(y + h - pad.GetBottom(), parentArea->GetY2()));
        vCentre = 0.5f * static_cast<float>(c + d);
    }
    const char* name = nullptr;
    TSpriteAlign align{};
    float px = 0, py = 0;
    switch (type) {
    case ARROW_UP:
        name = "gfx_gui_tooltip.arrow.up";
        align = ALIGN_CENTER_BOTTOM;
        px = hCentre;
        py = y;
        break;
    case ARROW_DOWN:
        name = "gfx_gui_tooltip.arrow.down";
        align = ALIGN_CENTER_TOP;
        px = hCentre;
        py = y + h;
        break;
    case ARROW_LEFT:
        name = "gfx_gui_tooltip.arrow.left";
        align = ALIGN_RIGHT_CENTER;
        px = x;
        py = vCentre;
        break;
    case ARROW_RIGHT:
        name = "gfx_gui_tooltip.arrow.right";
        align = ALIGN_LEFT_CENTER;
        px = x + w;
        py = vCentre;
        break;
    default:
        return 0;
    }
    const auto sprite = GetSpriteFromRegistry(name);
    if (!sprite)
        return 0;
    sprite->Draw(px, py, -1, &align, 1.0f);
    return 1;
}
