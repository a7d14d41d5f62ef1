#pragma once
// A text, optionally with a sprite beside, above or below it, drawn into the
// label's rectangle. A label created without a size takes the size of its text.
#include <memory>
#include <string>

#include "base/TColor.h"
#include "gui/TGUIobject.h"
#include "resources/TSprite.h"

class TGUILabel : public TGUIobject {
public:
    static constexpr int MODE_TEXT_ONLY = 0;
    static constexpr int MODE_SPRITE_ONLY = 1;
    static constexpr int MODE_SPRITE_LEFT_OF_TEXT = 2;
    static constexpr int MODE_SPRITE_RIGHT_OF_TEXT = 3;
    static constexpr int MODE_SPRITE_LEFT_OF_TEXT2 = 4;
    static constexpr int MODE_SPRITE_RIGHT_OF_TEXT2 = 5;
    static constexpr int MODE_SPRITE_LEFT_OF_TEXT3 = 6;
    static constexpr int MODE_SPRITE_RIGHT_OF_TEXT3 = 7;
    static constexpr int MODE_SPRITE_ABOVE_TEXT = 8;
    static constexpr int MODE_SPRITE_BELOW_TEXT = 9;

    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    // Sets the label up and hands it to the GUI manager.
    virtual std::shared_ptr<TGUILabel> Create(const TVec2D* position, const std::string& value,
                                              const std::shared_ptr<TColor>& color = nullptr,
                                              const std::string& limitState = "");
    virtual void SetContentDisplacement(const TVec2D* vec);
    virtual void SetValueColor(const TColor* c);
    virtual void SetValueEffect(int type, float special);
    virtual void SetSpriteName(const std::string& name) { spriteName = name; }
    virtual std::string GetSpriteName() const { return spriteName; }
    virtual void SetSprite(const TSprite::Ptr& sprite);
    virtual TSprite::Ptr GetSprite();
    virtual void SetValueSpriteMode(int mode);
    virtual TVec2D GetValueDimension();

    void SetTypeFont(const TBitmapFont::Ptr& font) override { TypeFontSlot() = font; }
    TBitmapFont::Ptr GetTypeFont() const override { return TypeFontSlot(); }
    void SetFont(const TBitmapFont::Ptr& font) override;
    void SetValue(const std::string& text) override;
    void onStatusAppearanceChange() override;
    void Resize(float w, float h) override;
    void DrawContent() override;

    TVec2D contentDisplacement{0, 0};
    std::shared_ptr<TColor> color = TColor::Create(0, 0, 0, 1.0f);
    int valueEffectType = 1;
    float valueEffectSpecial = 1.0f;
    std::shared_ptr<TVec2D> _valueDimensionCache;
    std::string spriteName;
    TSprite::Ptr _sprite;
    int valueSpriteMode = MODE_TEXT_ONLY;

    // Axes whose size was never given: they follow the text.
    int _autoWidth = 1;
    int _autoHeight = 1;

protected:
    TVec2D MeasureValue(float maxW, float maxH);

private:
    static TBitmapFont::Ptr& TypeFontSlot();
};
