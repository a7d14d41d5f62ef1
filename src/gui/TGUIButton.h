#pragma once
// A sprite-backed button with a text caption. Its look follows its state:
// the plain sprite, the sprite named with the ".hover" suffix while hovered
// and with ".active" while pressed (or the plain one sunk by a pixel).
#include <memory>
#include <string>

#include "base/TColor.h"
#include "gui/TGUILabel.h"
#include "gui/TGUIobject.h"
#include "resources/TSprite.h"

class TGUIButton : public TGUIobject {
public:
    static constexpr int AUTOSIZE_NONE = 0;
    static constexpr int AUTOSIZE_TEXT = 1;
    static constexpr int AUTOSIZE_SPRITE = 2;

    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    // Sets the button up and hands it to the GUI manager.
    virtual std::shared_ptr<TGUIButton> Create(const TVec2D* position, const TVec2D* dimension,
                                               const std::string& value, const std::string& limitState = "");
    virtual void RepositionCaption();
    virtual void SetAutoSizeMode(int widthMode, int heightMode);
    virtual TSprite::Ptr GetSprite();
    virtual void SetCaption(const std::string& text, const TColor* color = nullptr);
    virtual void SetCaptionOffset(float x, float y);
    static void SetTypeCaptionColor(const TColor* color);
    virtual std::string GetSpriteName() const { return spriteName; }
    virtual void SetCaptionAlign(const std::string& horizontal, const std::string& vertical = "");
    virtual void DrawButtonContent(const TVec2D& p);

    void SetTypeFont(const TBitmapFont::Ptr& font) override { TypeFontSlot() = font; }
    TBitmapFont::Ptr GetTypeFont() const override { return TypeFontSlot(); }
    void onClick(const TEventPtr& event) override;
    std::string GetValue() const override;
    void SetValue(const std::string& text) override { SetCaption(text, nullptr); }
    void SetAppearanceChanged(int on) override;
    void onStatusAppearanceChange() override { Resize(-1, -1); }
    void Resize(float w, float h) override;
    void DrawContent() override;
    void Update() override;

    std::shared_ptr<TGUILabel> GetCaption() const { return caption; }

    int manualState = 0;
    std::string spriteName = "gfx_gui_button.default";
    TSprite::Ptr _sprite;
    std::shared_ptr<TGUILabel> caption;
    std::shared_ptr<TRectangle> captionArea;
    int autoSizeModeWidth = AUTOSIZE_NONE;
    int autoSizeModeHeight = AUTOSIZE_NONE;

protected:
    // The sprite for the current state, the plain one when it has none.
    TSprite::Ptr GetStateSprite(const TSprite::Ptr& plain);

private:
    TSprite::Ptr _stateSprite;
    TSprite::Ptr _stateSpriteBase;
    std::string _stateSpriteState;
    std::string _stateSpriteName;

    static TBitmapFont::Ptr& TypeFontSlot();
    static std::shared_ptr<TColor>& TypeCaptionColor();
};
