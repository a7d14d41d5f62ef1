#pragma once
// A sweet the player hands out: picked up from its stack, dragged with the
// mouse, flown to the entity it is dropped on (or home again) and, once it
// reached somebody else, vanishing with a spin.
#include <cstdint>
#include <memory>

#include "game/TGameEntity.h"

class TSweet : public TGameEntity {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    using Ptr = std::shared_ptr<TSweet>;

    static constexpr int STATE_NORMAL = 0;
    static constexpr int STATE_DRAGGED = 1;
    static constexpr int STATE_AUTO_MOVEMENT = 2;
    static constexpr int STATE_DYING = 4;
    static constexpr float DIE_DURATION = 750.0f;
    // Sweet pictures are 256 pixels; a sweet is 80 on screen, 120 when held.
    static constexpr float SCALE_NORMAL = 80.0f / 256.0f;
    static constexpr float SCALE_DRAGGED = 120.0f / 256.0f;

    TSweet();

    std::string GenerateGUID() const override;

    // Release: picks the target and starts the flight there (or home).
    virtual int BeginDrop();
    // Arrival: hands the sweet to its target and ends the drag.
    virtual int FinishDrop();
    virtual void Die();
    virtual int Revive();
    virtual float GetDeathProgress() const;
    virtual void StartAutomovementToSource();
    virtual void StartAutomovementToTarget();

    void Render(float x, float y, const AlignRef& alignment = nullptr) override;
    void Update() override;
    void StartAutoMovementToPosition(const std::shared_ptr<TVec2D>& position) override;
    void FinishAutoMovement() override;
    int Drag() override;
    int Drop() override;

    TGameEntity::Ptr GetSourceEntity() const { return sourceEntity.lock(); }
    TGameEntity::Ptr GetTargetEntity() const { return targetEntity.lock(); }
    int onDropToEntity(const TGameEntity::Ptr& target) override;

    int sweetID = 0;
    int64_t dieTime = 0;
    // The stack it came from and where it flies to. Weak: a stack holds its
    // sweets, and the game's lists hold the children, so these never own.
    std::weak_ptr<TGameEntity> sourceEntity;
    std::weak_ptr<TGameEntity> targetEntity;
    int sweetProductionDuration = 5000;

private:
    void _CentreOnMouse();
    std::shared_ptr<TSweet> _Self();
};
