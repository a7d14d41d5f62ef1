#pragma once

#include "base/TInputSource.h"

// The window's polled keyboard and mouse as the input managers read them: the
// pointer is mapped into designed coordinates through the letterbox, focus loss
// reads as "suspended", and events are pumped at the start of every mouse
// update so input keeps flowing even in steps without a presented frame.
class TWindowInputSource : public TInputSource {
public:
    void Poll() override;
    int MouseDown(int button) override;
    int MouseHit(int button) override;
    float MouseX() override;
    float MouseY() override;
    int MouseZ() override;
    int KeyDown(int key) override;
    int AppSuspended() override;
    void FlushKeys() override;
    void FlushMouse() override;

    // Makes the window the managers' input (the graphics manager does this when
    // it opens the window).
    static void Install();
};
