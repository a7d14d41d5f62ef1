/*
 * Moves entities by their velocity, scaled by the step length and a speed factor. Update runs the
 * base class's update and then Move, which takes its time step from GetDeltaTime. The global
 * factor is shared by all entities that set neither their own nor a custom one.
 */
#include "screens/TEntity.h"

#include <cmath>

#include "core/TDeltaTimer.h"

namespace {
float globalWorldSpeedFactor = 1.0f;
}

const TTypeInfo& TEntity::TypeInfo() {
    static const TTypeInfo info("TEntity", &TRenderableEntity::TypeInfo());
    return info;
}

TEntity::TEntity() {
    name = "TEntity";
}

std::string TEntity::GenerateGUID() const {
    return "entity-" + std::to_string(id);
}

float TEntity::GetGlobalWorldSpeedFactor() {
    return globalWorldSpeedFactor;
}

void TEntity::SetGlobalWorldSpeedFactor(float factor) {
    globalWorldSpeedFactor = factor;
}

float TEntity::GetWorldSpeedFactor() {
    // Zero counts as set and stops the entity; only a negative value falls through.
    if (worldSpeedFactor >= 0)
        return worldSpeedFactor;
    if (HasCustomSpeedFactorFunc())
        return RunCustomSpeedFactorFunc();
    return GetGlobalWorldSpeedFactor();
}

void TEntity::SetVelocity(float vx, float vy) {
    velocity.x = vx;
    velocity.y = vy;
}

float TEntity::GetSpeed() const {
    return std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
}

float TEntity::GetDeltaTime() {
    return TDeltaTimer::GetInstance().GetDelta() * GetWorldSpeedFactor();
}

void TEntity::Move() {
    // Saved before the step, so oldPosition holds where this move began. With velocity.x 100 and
    // dt 0.02, x then grows by 2.
    oldPosition.x = area.position.x;
    oldPosition.y = area.position.y;
    const float dt = GetDeltaTime();
    area.position.x += velocity.x * dt;
    area.position.y += velocity.y * dt;
}

void TEntity::Update() {
    TRenderableEntity::Update();
    Move();
}
