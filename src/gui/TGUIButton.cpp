/*
 * Draws a sprite button and looks after its caption, a label that the button itself updates,
 * places and draws. Resize derives missing sizes from text or sprite and then fits the caption, so
 * changes to the size or the auto size modes go through it. Sprites are looked up on use and
 * remembered; when the real one replaces the default, the appearance is marked as changed. A click
 * leaves the button as a "guibutton.OnClick" event.
 */
#include "gui/TGUIButton.h"

#include <algorithm>
#include <cctype>

#include "base/TEventSimple.h"
#include "gui/TGUIManager.h"
#include "platform/draw2d/Max2D.h"

const TTypeInfo& TGUIButton::TypeInfo() {
    static const TTypeInfo info("TGUIButton", &TGUIobject::TypeInfo());
    return info;
}

// One slot for all buttons, returned by reference so that it can be assigned from outside.
TBitmapFont::Ptr& TGUIButton::TypeFontSlot() {
    static TBitmapFont::Ptr font;
    return font;
}

std::shared_ptr<TColor>& TGUIButton::TypeCaptionColor() {
    static std::shared_ptr<TColor> color;
    return color;
}

// Takes a copy, and SetCaption copies it again into each label. Existing captions therefore keep
// their colour until their next SetCaption; null just removes the default.
void TGUIButton::SetTypeCaptionColor(const TColor* c) {
    TypeCaptionColor() = c ? c->Copy() : nullptr;
}

std::shared_ptr<TGUIButton> TGUIButton::Create(const TVec2D* position, const TVec2D* dimension,
                                               const std::string& text, const std::string& limitState) {
    CreateBase(position, dimension, limitState);
    SetValue(text);
    auto self = std::static_pointer_cast<TGUIButton>(Self());
    TGUIManager::GetInstance().Add(self, 0);
    return self;
}

std::string TGUIButton::GetValue() const {
    return caption ? caption->GetValue() : value;
}

// The first call builds the label, later ones only exchange the text. An explicit colour wins over
// the type's colour; with neither, the label keeps the one it has.
void TGUIButton::SetCaption(const std::string& text, const TColor* c) {
    if (!caption) {
        caption = std::make_shared<TGUILabel>();
        caption->Create(nullptr, text, nullptr, "");
        caption->SetContentPosition(0.5f, 0.5f);
        caption->setOption(OPTION_PARENT_FONT_FIRST, 1);
        // The button updates and draws the caption itself, so the manager must not handle it a
        // second time.
        TGUIManager::GetInstance().Remove(caption);
        // Linked before it is placed, so it measures with the button's font.
        caption->setParent(Self());
        RepositionCaption();
    } else if (caption->GetValue() != text) {
        caption->SetValue(text);
    }
    if (c)
        caption->color = c->Copy();
    else if (TypeCaptionColor())
        caption->color = TypeCaptionColor()->Copy();
}

// Takes effect at the next RepositionCaption. The new area's size of 0 stands for the space left
// in the button.
void TGUIButton::SetCaptionOffset(float x, float y) {
    if (!captionArea)
        captionArea = std::make_shared<TRectangle>(0.0f, 0.0f, 0.0f, 0.0f);
    captionArea->SetXY(x, y);
}

void TGUIButton::SetCaptionAlign(const std::string& horizontal, const std::string& /*vertical*/) {
    if (!caption)
        return;
    std::string h = horizontal;
    // Any case of the word is accepted, and an unknown word means left. The cast is needed because
    // toupper is undefined for negative char values.
    for (char& ch : h)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const float x = h == "CENTER" ? 0.5f : (h == "RIGHT" ? 1.0f : 0.0f);
    caption->SetContentPosition(x, caption->contentPosition.y);
}

void TGUIButton::SetAutoSizeMode(int widthMode, int heightMode) {
    autoSizeModeWidth = widthMode;
    autoSizeModeHeight = heightMode;
    Resize(-1, -1);
}

TSprite::Ptr TGUIButton::GetSprite() {
    // While the registry returns a sprite of another name, such as the default, this asks again on
    // each call and so picks up the real one as soon as it is there.
    if (!_sprite || _sprite->GetName() != spriteName) {
        _sprite = GetSpriteFromRegistry(spriteName);
        // Sizes depend on the sprite: recompute once the real one is there.
        if (_sprite && _sprite->GetName() != "defaultsprite")
            SetAppearanceChanged(1);
    }
    return _sprite;
}

void TGUIButton::RepositionCaption() {
    if (!caption)
        return;
    if (!captionArea) {
        caption->SetPosition(0, 0);
        caption->Resize(rect.GetW(), rect.GetH());
        return;
    }
    const float x = captionArea->GetX() == -1 ? 0.0f : captionArea->GetX();
    const float y = captionArea->GetY() == -1 ? 0.0f : captionArea->GetY();
    // With a button 120 wide and an offset of 10, a width of 0 becomes 110, so the caption ends at
    // the button's edge.
    const float w = captionArea->GetW() <= 0 ? rect.GetW() - x : captionArea->GetW();
    const float h = captionArea->GetH() <= 0 ? rect.GetH() - y : captionArea->GetH();
    caption->SetPosition(x, y);
    caption->Resize(w, h);
}

// A size of 0 or less asks for an automatic one. If the width mode gives none either, the old
// width stays.
void TGUIButton::Resize(float w, float h) {
    const auto sprite = GetSprite();
    if (w <= 0) {
        if (autoSizeModeWidth == AUTOSIZE_TEXT) {
            const auto font = GetFont();
            // The 8 is a margin on top of the text: 60 wide becomes 68.
            w = (font ? font->GetWidth(GetValue()) : 0.0f) + 8.0f;
        } else if (autoSizeModeWidth == AUTOSIZE_SPRITE && sprite) {
            w = static_cast<float>(sprite->GetWidth(0));
        }
    }
    if (h <= 0) {
        h = rect.GetH();
        // The height is worked out only in an automatic mode or while it is still -1. The sprite
        // sets a minimum: a font height of 14 with a sprite of 30 gives 30. In sprite mode the
        // current height counts too, so the button can grow here but not shrink.
        if (autoSizeModeHeight != AUTOSIZE_NONE || rect.GetH() == -1.0f) {
            if (autoSizeModeHeight == AUTOSIZE_TEXT) {
                const auto font = GetFont();
                h = font ? static_cast<float>(font->GetMaxCharHeight(1)) : h;
            }
            if (sprite)
                h = std::max(h, static_cast<float>(sprite->GetHeight(0)));
        }
    }
    if (w > 0)
        rect.SetW(w);
    if (h > 0)
        rect.SetH(h);
    // Must come last, as the caption's size is taken from the finished rect.
    RepositionCaption();
}

void TGUIButton::SetAppearanceChanged(int on) {
    TGUIobject::SetAppearanceChanged(on);
    // Only setting the mark is passed on, not clearing it, and a caption already marked is left
    // alone.
    if (on && caption && !caption->IsAppearanceChanged())
        caption->SetAppearanceChanged(1);
}

void TGUIButton::onClick(const TEventPtr& event) {
    if (event && event->isVeto())
        return;
    TEventSimple::Create("guibutton.OnClick", event ? event->GetData() : nullptr, Self())->Trigger();
}

void TGUIButton::Update() {
    TGUIobject::Update();
    if (caption)
        caption->Update();
}

void TGUIButton::DrawContent() {
    const TVec2D p = GetScreenPos();
    int cr, cg, cb;
    max2d::GetColor(cr, cg, cb);
    const float oldAlpha = max2d::GetAlpha();
    max2d::SetColor(255, 255, 255);
    max2d::SetAlpha(oldAlpha * GetScreenAlpha());

    const TSprite::Ptr plain = GetSprite();
    const TSprite::Ptr sprite = GetStateSprite(plain);
    if (sprite) {
        // Without a picture of its own for the pressed state, the button shows the press by
        // shifting the sprite one pixel right and down.
        const bool sink = state == ".active" && (sprite == plain || sprite->GetName() == "defaultsprite");
        const float off = sink ? 1.0f : 0.0f;
        sprite->DrawArea(p.x + off, p.y + off, rect.GetW(), rect.GetH(), -1);
    }
    DrawButtonContent(p);
    max2d::SetColor(cr, cg, cb);
    max2d::SetAlpha(oldAlpha);
}

TSprite::Ptr TGUIButton::GetStateSprite(const TSprite::Ptr& plain) {
    if (state.empty())
        return plain;
    // Looked up again only when the state, the name or the plain sprite
    // changes: building the name and asking the registry every frame would
    // cost a heap allocation per drawn button.
    if (!_stateSprite || _stateSpriteState != state || _stateSpriteName != spriteName ||
        _stateSpriteBase != plain) {
        _stateSpriteState = state;
        _stateSpriteName = spriteName;
        _stateSpriteBase = plain;
        // The state brings its own dot: "button" and ".active" ask for "button.active". The plain
        // sprite goes along as the fallback.
        _stateSprite = GetSpriteFromRegistry(spriteName + state, TRegistryValue::Of(plain));
        if (!_stateSprite)
            _stateSprite = plain;
    }
    return _stateSprite;
}

void TGUIButton::DrawButtonContent(const TVec2D& /*p*/) {
    if (!caption || !caption->IsVisible())
        return;
    const bool active = state == ".active";
    if (active)
        caption->Move(1, 1);
    caption->Draw();
    // Takes back the shift made for the pressed look; otherwise the caption would wander one pixel
    // further with each frame drawn.
    if (active)
        caption->Move(-1, -1);
}
