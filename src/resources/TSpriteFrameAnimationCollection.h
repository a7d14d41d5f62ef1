#pragma once

#include <map>
#include <memory>
#include <string>

#include "resources/TSpriteFrameAnimation.h"

// Named frame animations of one sprite entity and the one playing now.
class TSpriteFrameAnimationCollection {
public:
    using Ptr = std::shared_ptr<TSpriteFrameAnimationCollection>;

    std::map<std::string, TSpriteFrameAnimation::Ptr> animations; // lower-cased names
    std::string currentAnimationName;

    Ptr Copy() const;
    TSpriteFrameAnimationCollection& InitFromData(const TResourceConfig& config);
    void Set(const TSpriteFrameAnimation::Ptr& animation, const std::string& name = "");
    void SetCurrent(const std::string& name, int play = 1, int resetIfChanged = 1);
    TSpriteFrameAnimation::Ptr GetCurrent() const;
    // The named animation, else the one named "default", else null.
    TSpriteFrameAnimation::Ptr Get(const std::string& name) const;
    const std::string& getCurrentAnimationName() const { return currentAnimationName; }
    void Update(float dt = -1.0f);
};
