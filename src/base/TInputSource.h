#pragma once

#include <memory>

// The raw, polled input the mouse and keyboard managers read once per update
// step. The application installs one backed by the window (positions already
// mapped into the designed area); without one, nothing is ever pressed. Tests
// install a scripted one.
class TInputSource {
public:
    virtual ~TInputSource() = default;

    // Called first in every mouse-manager update, so events are pumped even when
    // no frame is presented.
    virtual void Poll() {}
    // Buttons 1 = left, 2 = right, 3 = middle.
    virtual int MouseDown(int button) = 0;
    // Presses since the last call; reading resets the counter.
    virtual int MouseHit(int button) = 0;
    // Pointer in designed coordinates, letterbox removed and clamped to the area.
    virtual float MouseX() = 0;
    virtual float MouseY() = 0;
    virtual int MouseZ() = 0;
    // Keys 1..255 with the codes the managers use (Escape 27, F12 123).
    virtual int KeyDown(int key) = 0;
    // The window lost the focus.
    virtual int AppSuspended() = 0;
    virtual void FlushKeys() = 0;
    virtual void FlushMouse() = 0;

    // The source the managers read; never null (a source with nothing pressed
    // stands in until the window installs its own).
    static TInputSource* Get();
    static void Set(std::shared_ptr<TInputSource> source);
};
