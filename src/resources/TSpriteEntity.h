#pragma once

#include <memory>
#include <string>

#include "resources/TResourceConfig.h"
#include "resources/TSprite.h"
#include "resources/TSpriteFrameAnimationCollection.h"
#include "screens/TEntity.h"

// A moving entity that draws a sprite, optionally animated by named frame
// animations, with child sprite entities at offsets.
class TSpriteEntity : public TEntity {
public:
    using Ptr = std::shared_ptr<TSpriteEntity>;

    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    std::shared_ptr<TSprite> sprite;
    std::shared_ptr<TSpriteFrameAnimationCollection> frameAnimations;

    TSpriteEntity();

    void Render(float x, float y, const AlignRef& alignment = nullptr) override;
    void Update() override;

    TSpriteEntity& Init(const std::shared_ptr<TSprite>& sprite);
    // Null when a child fails to build (logged).
    static Ptr InitFromConfig(const TResourceConfig* config);
    void SetSprite(const std::shared_ptr<TSprite>& sprite);
    void RenderAnimationAt(float x, float y, const std::string& animationName,
                           const AlignRef& alignment = nullptr);
    std::shared_ptr<TSpriteFrameAnimationCollection> GetFrameAnimations();
};
