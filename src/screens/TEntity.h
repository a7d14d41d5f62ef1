#pragma once

#include "screens/TRenderableEntity.h"

// A renderable entity that moves by its velocity (designed units per second)
// once per update step, scaled by the fixed step length and a speed factor.
class TEntity : public TRenderableEntity {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    TEntity();

    std::string GenerateGUID() const override;

    static float GetGlobalWorldSpeedFactor();
    // Tests and slow-motion effects; the game itself leaves it at 1.
    static void SetGlobalWorldSpeedFactor(float factor);

    virtual int HasCustomSpeedFactorFunc() const { return 0; }
    virtual float RunCustomSpeedFactorFunc() { return 0.0f; }
    float GetWorldSpeedFactor();

    void SetVelocity(float vx, float vy);
    TVec2D& GetVelocity() { return velocity; }
    float GetSpeed() const;
    // The fixed update step in seconds times the speed factor.
    float GetDeltaTime();
    void Move();
    void Update() override;

    TVec2D oldPosition;
    TVec2D velocity;
    // Negative: the custom or global factor applies.
    float worldSpeedFactor = -1.0f;
};
