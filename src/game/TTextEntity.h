#pragma once
// A floating text: shows one piece of (markup) text, optionally waits, flies
// to a target with an easing curve and vanishes with a spin and a shrink. The
// text is rasterised once into a cached image, so each frame costs one draw.
#include <cstdint>
#include <memory>
#include <string>

#include "base/TColor.h"
#include "game/TGameEntity.h"
#include "resources/TBitmapFont.h"

class TImage;

class TTextEntity : public TGameEntity {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    using Ptr = std::shared_ptr<TTextEntity>;

    static constexpr int STATE_NORMAL = 0;
    static constexpr int STATE_HAS_LIFETIME = 1;
    static constexpr int STATE_AUTO_MOVEMENT = 2;
    static constexpr int STATE_DYING = 4;
    static constexpr float DIE_DURATION = 750.0f;

    TTextEntity();

    std::string GenerateGUID() const override;

    virtual void Die();
    // 0 while not dying, 1 when dead, else the share of the dying time gone.
    virtual float GetDeathProgress() const;
    // `_font`, or the font "default" when none is set.
    virtual TBitmapFont::Ptr GetFont();
    // Makes the cache (wrapping at the area's width) and takes its size.
    virtual void ResizeToImageCache();
    virtual void MidHandleImageCache();
    // Sizes below 1 take the area's size.
    virtual std::shared_ptr<TImage> CreateImageCache(int width, int height);
    virtual std::shared_ptr<TImage> GetImageCache();
    // 0 clears the waiting time.
    virtual void SetLifetime(int ms);

    void Update() override;
    // Draws centred on the entity's screen position; the arguments are unused.
    void Render(float x, float y, const AlignRef& alignment = nullptr) override;
    void StartAutoMovementToPosition(const std::shared_ptr<TVec2D>& position) override;
    void FinishAutoMovement() override;
    int GetMovementDurationBase() const override { return movementDurationBase; }

    std::string value;
    // Null: the current drawing colour.
    std::shared_ptr<TColor> color;
    std::shared_ptr<TImage> imageCache;
    int imageCacheMidHandle = 0;
    int64_t lifeTime = 0;
    int64_t dieTime = 0;
    int movementDurationBase = 2000;
    TBitmapFont::Ptr _font;

private:
    void _DrawCache(TImage* image);
};
