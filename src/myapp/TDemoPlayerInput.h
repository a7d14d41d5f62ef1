#pragma once
// The input the managers read while the demo plays: the pointer and the left
// button are the demo's, and so is Escape (the demo presses it to leave the
// game-over screen). Everything else comes from the source it wraps, so the
// window keeps pumping its events, F-keys and focus still work, and a real
// Escape can be seen by the demo (through `Wrapped()`) to stop it.
#include <memory>

#include "base/TInputSource.h"

class TDemoPlayerInput : public TInputSource {
public:
    static constexpr int KEY_ESCAPE = 27;

    explicit TDemoPlayerInput(std::shared_ptr<TInputSource> wrapped);

    void Poll() override;
    int MouseDown(int button) override;
    int MouseHit(int button) override;
    float MouseX() override { return pointerX; }
    float MouseY() override { return pointerY; }
    int MouseZ() override { return 0; }
    int KeyDown(int key) override;
    int AppSuspended() override;
    void FlushKeys() override;
    void FlushMouse() override;

    // The demo's hand. A press counts as a hit once, as a real one would.
    void SetPointer(float x, float y);
    void SetButton(int down);
    void SetEscape(int down);

    // The source below (the window's); never null.
    TInputSource& Wrapped() { return *_wrapped; }
    const std::shared_ptr<TInputSource>& WrappedSource() const { return _wrapped; }

    float pointerX = 0.0f;
    float pointerY = 0.0f;
    int buttonDown = 0;
    int escapeDown = 0;

private:
    std::shared_ptr<TInputSource> _wrapped;
    int _buttonHits = 0;
};
