#pragma once

#include <memory>

#include "base/TRectangle.h"

// Fades the current screen to or from black. It advances by the fixed update
// step (not wall-clock time), so a fade lasts the same number of steps on a
// slow machine; when it runs out it tells the current screen.
class TScreenFader {
public:
    virtual ~TScreenFader() = default;

    // Ignored while a fade runs.
    virtual void Start(float duration, int fadeOut, int allowScreenUpdate);
    virtual void Stop() { active = 0; }
    // The whole designed area unless set otherwise.
    std::shared_ptr<TRectangle> GetArea();
    void SetArea(const std::shared_ptr<TRectangle>& rect) { _area = rect; }
    // 0..1; a fade of no length counts as finished.
    virtual float GetProgress() const;
    virtual void Update();
    virtual void Render();

    // Alpha of the black overlay: rises while fading out, falls while fading in.
    float GetCoverage() const { return fadeOut ? GetProgress() : 1.0f - GetProgress(); }

    float duration = 0.0f;
    float timeGone = 0.0f;
    int fadeOut = 1;
    int active = 0;
    std::shared_ptr<TRectangle> _area;
    int allowScreenUpdate = 1;
};
