#pragma once
// A tooltip drawn as a nine-patch box with an arrow pointing at its anchor.
#include <memory>
#include <string>

#include "gui/TTooltipBase.h"
#include "resources/TSprite.h"

class TGUITooltipBase : public TTooltipBase {
public:
    static constexpr int ARROW_NONE = 0;
    static constexpr int ARROW_LEFT = 1;
    static constexpr int ARROW_RIGHT = 2;
    static constexpr int ARROW_UP = 3;
    static constexpr int ARROW_DOWN = 4;

    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    // Used while a GUI tooltip has no offset of its own.
    static const TVec2D& DefaultOffset();

    TTooltipBase& Initialize(const std::string& title, const std::string& content,
                             const std::shared_ptr<TRectangle>& area) override;
    void SetOrientationPreset(const std::string& direction, int distance = 0) override;
    const TRectangle& GetContentPadding() override;
    const TVec2D* GetOffset() const override;
    int _DrawBackground(int x, int y, int w, int h) override;
    int Update() override;
    virtual TSprite::Ptr GetBGSprite();
    virtual int _DrawArrow(int x, int y, int w, int h);

    std::string bgSpriteName = "gfx_gui_tooltip.bg";
    TSprite::Ptr _bgSprite;
    std::shared_ptr<TRectangle> _effectiveContentPadding;
    int _arrowType = ARROW_DOWN;
};
