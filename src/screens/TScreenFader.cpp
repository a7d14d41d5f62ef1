/*
 * Times a single fade and draws it as a black overlay. Start resets the elapsed time, Update
 * advances it, and Render derives the overlay's strength from it through GetCoverage. At the end
 * Update switches the fader off and then notifies the current screen, which may begin the next
 * screen from there.
 */
#include "screens/TScreenFader.h"

#include <algorithm>

#include "app/TGraphicsManager.h"
#include "core/TDeltaTimer.h"
#include "screens/TFadeDraw.h"
#include "screens/TScreen.h"
#include "screens/TScreenManager.h"

void TScreenFader::Start(float newDuration, int newFadeOut, int newAllowScreenUpdate) {
    if (active)
        return;
    active = 1;
    duration = newDuration;
    fadeOut = newFadeOut;
    allowScreenUpdate = newAllowScreenUpdate;
    timeGone = 0.0f;
}

std::shared_ptr<TRectangle> TScreenFader::GetArea() {
    // Measured at the first request and then kept, so a later change of the graphics size does not
    // alter it.
    if (!_area) {
        auto* gm = TGraphicsManager::GetInstance();
        _area = std::make_shared<TRectangle>();
        _area->Init(0, 0, static_cast<float>(gm->GetWidth()), static_cast<float>(gm->GetHeight()));
    }
    return _area;
}

float TScreenFader::GetProgress() const {
    // A fade of no length (the game-over switch uses one) is complete at once
    // instead of computing 0 / 0.
    if (duration <= 0.0f)
        return 1.0f;
    // Halfway through, 0.25 of 0.5 gives 0.5; the clamp catches a last step that overshoots.
    return std::clamp(timeGone / duration, 0.0f, 1.0f);
}

void TScreenFader::Update() {
    if (!active)
        return;
    timeGone += TDeltaTimer::GetInstance().GetDelta();
    if (timeGone > duration) {
        // Stop comes before the callbacks because they may start a new fade, and Start ignores a
        // fader that is still active.
        Stop();
        auto current = TScreenManager::GetInstance()->GetCurrent();
        if (!current)
            return;
        if (fadeOut)
            current->RunAfterFadeOut();
        else
            current->RunAfterFadeIn();
    }
}

void TScreenFader::Render() {
    if (!active)
        return;
    auto* gm = TGraphicsManager::GetInstance();
    TFadeDraw::FillBlack(0, 0, static_cast<float>(gm->GetWidth()), static_cast<float>(gm->GetHeight()),
                         GetCoverage());
}
