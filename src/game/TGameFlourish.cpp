/*
 * Animates a coin purely from game time: Update places it and Render sizes it, both from the share
 * of the flight that GetFlightProgress works out, so no step counter is kept between frames. When
 * Update finds the flight complete it marks the coin as landed, clears alive and asks for the
 * sound. After that Render draws nothing and Update only runs the base class.
 */
#include "game/TGameFlourish.h"

#include <algorithm>
#include <cmath>

#include "audio/TSimpleSoundSource.h"
#include "game/GameTime.h"
#include "game/TAssets.h"
#include "platform/draw2d/Max2D.h"

const TTypeInfo& TGameCoin::TypeInfo() {
    static const TTypeInfo info("TGameCoin", &TGameEntity::TypeInfo());
    return info;
}

// The flight is raised to at least 1 because GetFlightProgress divides by it; a negative delay
// counts as none.
TGameCoin::TGameCoin(float x, float y, float toX, float toY, int64_t start, int delayMs, int flightMs)
    : from(x, y), to(toX, toY), startTime(start), delay(std::max(0, delayMs)), flight(std::max(1, flightMs)) {
    name = "TGameCoin";
    area.SetXY(x, y);
    area.SetWH(SIZE, SIZE);
}

float TGameCoin::GetFlightProgress(int64_t now) const {
    // With delay 200 and flight 400, 300 ms after startTime gives 100 / 400 = 0.25. While the
    // delay runs the quotient is negative and clamps to 0.
    const double p = static_cast<double>(now - startTime - delay) / flight;
    return static_cast<float>(std::clamp(p, 0.0, 1.0));
}

void TGameCoin::Update() {
    TGameEntity::Update();
    if (landed)
        return;
    const float p = GetFlightProgress(GameTime::MilliSecs());
    // Slow off the banner, quick into the counter, on a slight upward bow.
    const float q = p * p;
    const float bow = 120.0f * std::sin(3.14159265f * p);
    // At p = 0.5 the coin has covered a quarter of the line and the bow is at its full 120; the
    // sine returns to about 0 at p = 1, so the coin ends on its target.
    area.SetXY(from.x + (to.x - from.x) * q, from.y + (to.y - from.y) * q - bow);
    if (p >= 1.0f) {
        // Set before the sound, so the check at the top lets it ring once.
        landed = 1;
        alive = 0;
        if (auto assets = TAssets::GetLoaded())
            if (assets->SimpleSoundSource)
                assets->SimpleSoundSource->PlayRandomSfx("addCoins");
    }
}

void TGameCoin::Render(float, float, const AlignRef&) {
    if (landed)
        return;
    const int64_t now = GameTime::MilliSecs();
    // Pops up in the first 150 ms, shrinks a little towards the counter.
    const float appear = std::clamp(static_cast<float>(now - startTime) / 150.0f, 0.0f, 1.0f);
    const float size = SIZE * appear * (1.0f - 0.35f * GetFlightProgress(now));
    if (size <= 1.0f)
        return;
    int r, g, b;
    max2d::GetColor(r, g, b);
    const float x = area.GetX(), y = area.GetY();
    // A dark ring first, so the coin stands out over the door's wood.
    max2d::SetColor(40, 22, 0);
    const float ring = size + 6.0f;
    max2d::DrawOval(x - ring / 2, y - ring / 2, ring, ring);
    max2d::SetColor(150, 95, 0);
    max2d::DrawOval(x - size / 2, y - size / 2, size, size);
    max2d::SetColor(235, 180, 30);
    const float inner = size * 0.82f;
    max2d::DrawOval(x - inner / 2, y - inner / 2, inner, inner);
    max2d::SetColor(255, 225, 110);
    const float mark = size * 0.5f;
    max2d::DrawOval(x - mark / 2, y - mark / 2, mark, mark);
    max2d::SetColor(255, 250, 220);
    const float shine = size * 0.18f;
    max2d::DrawOval(x - size * 0.28f, y - size * 0.3f, shine, shine);
    max2d::SetColor(r, g, b);
}
