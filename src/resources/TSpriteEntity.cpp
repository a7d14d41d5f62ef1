/*
 * Draws a sprite at an entity's screen position and lets frame animations choose which frame is
 * shown. Update advances the animations, and Render asks the current one for its image frame
 * before drawing the children. Whether the animation collection exists decides the mode: without
 * it the whole sprite is drawn, with it only what the current animation names. InitFromConfig
 * builds such an entity and, recursively, its children.
 */
#include "resources/TSpriteEntity.h"

#include "resources/ResourceLog.h"
#include "resources/ResourceText.h"

const TTypeInfo& TSpriteEntity::TypeInfo() {
    static const TTypeInfo info("TSpriteEntity", &TEntity::TypeInfo());
    return info;
}

TSpriteEntity::TSpriteEntity() {
    name = "TSpriteEntity";
}

TSpriteEntity& TSpriteEntity::Init(const std::shared_ptr<TSprite>& s) {
    SetSprite(s);
    return *this;
}

void TSpriteEntity::SetSprite(const std::shared_ptr<TSprite>& s) {
    sprite = s;
    if (s) {
        SetSize(static_cast<float>(s->GetWidth(1)), static_cast<float>(s->GetHeight(1)));
    } else {
        SetSize(0, 0);
    }
}

// Creates the collection on first use, which also changes Render: from then on nothing but the
// children is drawn until there is a current animation. To test for animations, read the field
// instead.
std::shared_ptr<TSpriteFrameAnimationCollection> TSpriteEntity::GetFrameAnimations() {
    if (!frameAnimations)
        frameAnimations = std::make_shared<TSpriteFrameAnimationCollection>();
    return frameAnimations;
}

void TSpriteEntity::Render(float x, float y, const AlignRef& alignment) {
    if (sprite) {
        const float sx = GetScreenX() + x, sy = GetScreenY() + y;
        const TVec2D* align = alignment.get();
        if (!frameAnimations) {
            sprite->Draw(sx, sy, -1, align, 1.0f, 0);
        } else if (auto current = frameAnimations->GetCurrent()) {
            const int frame = current->GetCurrentImageFrame();
            if (frame >= 0)
                sprite->Draw(sx, sy, frame, align, 1.0f, 0);
        }
    }
    RenderChildren(x, y, alignment);
}

// Switches the current animation for this one draw. The name is put back afterwards, so the next
// Update goes on with the previous animation.
void TSpriteEntity::RenderAnimationAt(float x, float y, const std::string& animationName,
                                      const AlignRef& alignment) {
    if (animationName.empty() || !frameAnimations) {
        RenderAt(x, y, alignment);
        return;
    }
    const std::string previous = frameAnimations->currentAnimationName;
    frameAnimations->currentAnimationName = ResText::Lower(animationName);
    RenderAt(x, y, alignment);
    frameAnimations->currentAnimationName = previous;
}

void TSpriteEntity::Update() {
    if (frameAnimations)
        frameAnimations->Update(GetDeltaTime());
    TEntity::Update();
}

TSpriteEntity::Ptr TSpriteEntity::InitFromConfig(const TResourceConfig* config) {
    if (!config)
        return nullptr;
    auto e = std::make_shared<TSpriteEntity>();
    e->name = config->GetString("name", "unknownSpriteEntity");
    e->SetPosition(config->GetFloat("x", 0), config->GetFloat("y", 0));
    e->SetSize(config->GetFloat("w", 0), config->GetFloat("h", 0));
    // Runs after the configured size is set, so a sprite's own dimensions replace w and h.
    if (auto s = config->GetObject<TSprite>("sprite"))
        e->SetSprite(s);
    // The collection is created only when there is data for it, so an entity without animations
    // keeps drawing its whole sprite.
    if (auto animations = config->GetObject<TResourceConfig>("frameAnimations")) {
        e->GetFrameAnimations()->InitFromData(*animations);
    }
    if (const TResourceConfig::List* children = config->GetList("childrenData")) {
        // One child that fails, at any depth, makes the whole tree fail; a null entry in the list
        // counts as a failure.
        for (const auto& childConfig : *children) {
            auto child = InitFromConfig(childConfig.get());
            if (!child) {
                const std::string childName = childConfig
                                                  ? childConfig->GetString("name", "unknownSpriteEntity")
                                                  : std::string("unknownSpriteEntity");
                ResLog::Log("TSpriteEntity.InitFromConfig()",
                            "Child \"" + childName + "\" of \"" + e->name + "\" failed to load.",
                            ResLog::ERR);
                return nullptr;
            }
            const float ox = childConfig->GetFloat("offsetLeft", 0),
                        oy = childConfig->GetFloat("offsetTop", 0);
            e->AddChild(child, (ox != 0 || oy != 0) ? TVec2D::Create(ox, oy) : nullptr, -1);
        }
    }
    return e;
}
