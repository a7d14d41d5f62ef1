#pragma once
// What a won level shows in the pause before the next one: coins that fly from
// the banner to the coin counter, each ringing as it lands.
#include <cstdint>

#include "base/TVec2D.h"
#include "game/TGameEntity.h"

class TGameCoin : public TGameEntity {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    static constexpr float SIZE = 60.0f;

    // Shows at (x, y) from game time `start`, leaves after `delay` ms and
    // lands on (toX, toY) `flight` ms later.
    TGameCoin(float x, float y, float toX, float toY, int64_t start, int delay, int flight);

    // Share of the flight done at game time `now`, 0..1.
    float GetFlightProgress(int64_t now) const;
    // 1 once it has landed (and rung).
    int HasLanded() const { return landed; }

    void Update() override;
    void Render(float x, float y, const AlignRef& alignment = nullptr) override;

    TVec2D from;
    TVec2D to;
    int64_t startTime = 0;
    int delay = 0;
    int flight = 1;
    int landed = 0;
    // Coins of the profile it stands for: the counter shows them once it lands.
    int value = 1;
};
