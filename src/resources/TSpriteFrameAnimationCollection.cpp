/*
 * Keeps named animations under lower-cased keys and passes updates on to the one that
 * currentAnimationName selects. Lookups fall back to the "default" entry, so a current name
 * without an entry of its own still plays that one. Set stores an animation and may also make it
 * current, which is why InitFromData stores its entries before it applies the configured name.
 */
#include "resources/TSpriteFrameAnimationCollection.h"

#include "resources/ResourceText.h"

// Copies the map of shared pointers, so both collections refer to the same animation objects and
// share their playback state.
TSpriteFrameAnimationCollection::Ptr TSpriteFrameAnimationCollection::Copy() const {
    return std::make_shared<TSpriteFrameAnimationCollection>(*this);
}

TSpriteFrameAnimationCollection&
TSpriteFrameAnimationCollection::InitFromData(const TResourceConfig& config) {
    if (const TResourceConfig::List* list = config.GetList("animations")) {
        for (const auto& entry : *list) {
            if (!entry)
                continue;
            auto animation = std::make_shared<TSpriteFrameAnimation>();
            animation->InitFromData(*entry);
            Set(animation);
        }
    }
    // Read after the entries, because the Set calls above can change the current name themselves.
    const std::string current = config.GetString("currentAnimationName", "");
    if (!current.empty())
        SetCurrent(current, 1, 1);
    return *this;
}

void TSpriteFrameAnimationCollection::Set(const TSpriteFrameAnimation::Ptr& animation,
                                          const std::string& name) {
    if (!animation)
        return;
    const std::string key = ResText::Lower(name.empty() ? animation->name : name);
    // Looked up before the insertion: until a "default" exists, each added animation becomes
    // current. Adding "walk", "run" and then "default" leaves "default" current, and later
    // additions no longer change it.
    const bool hadDefault = animations.count("default") > 0;
    animations[key] = animation;
    if (!hadDefault)
        SetCurrent(key, 0, 1);
}

void TSpriteFrameAnimationCollection::SetCurrent(const std::string& name, int play, int resetIfChanged) {
    const std::string key = ResText::Lower(name);
    const bool changed = key != currentAnimationName;
    currentAnimationName = key;
    auto current = GetCurrent();
    if (!current)
        return;
    if (resetIfChanged && changed)
        current->Reset();
    if (play)
        current->Playback();
}

TSpriteFrameAnimation::Ptr TSpriteFrameAnimationCollection::Get(const std::string& name) const {
    auto it = animations.find(ResText::Lower(name));
    if (it != animations.end())
        return it->second;
    it = animations.find("default");
    return it == animations.end() ? nullptr : it->second;
}

TSpriteFrameAnimation::Ptr TSpriteFrameAnimationCollection::GetCurrent() const {
    return Get(currentAnimationName);
}

void TSpriteFrameAnimationCollection::Update(float dt) {
    if (auto current = GetCurrent())
        current->Update(dt);
}
