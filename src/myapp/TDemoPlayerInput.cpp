/*
 * Answers the input managers with the demo's pointer, left button and Escape, and forwards other
 * keys, suspension and flushing to the wrapped source. The setters change the state that the next
 * query returns. Presses are counted separately from the button's position, so a short one is
 * still noticed.
 */
#include "myapp/TDemoPlayerInput.h"

#include <utility>

namespace {
// Stands in when there is nothing to wrap, so Wrapped() is always usable.
class TQuietSource : public TInputSource {
public:
    int MouseDown(int) override { return 0; }
    int MouseHit(int) override { return 0; }
    float MouseX() override { return 0.0f; }
    float MouseY() override { return 0.0f; }
    int MouseZ() override { return 0; }
    int KeyDown(int) override { return 0; }
    int AppSuspended() override { return 0; }
    void FlushKeys() override {}
    void FlushMouse() override {}
};
} // namespace

TDemoPlayerInput::TDemoPlayerInput(std::shared_ptr<TInputSource> wrapped) : _wrapped(std::move(wrapped)) {
    if (!_wrapped)
        _wrapped = std::make_shared<TQuietSource>();
}

void TDemoPlayerInput::Poll() {
    _wrapped->Poll();
    // The real presses are read away, so none is left over when the demo ends.
    for (int button = 1; button <= 3; ++button)
        _wrapped->MouseHit(button);
}

int TDemoPlayerInput::MouseDown(int button) {
    return button == 1 ? buttonDown : 0;
}

// Reading clears the count, so a second query in the same step gets 0.
int TDemoPlayerInput::MouseHit(int button) {
    if (button != 1)
        return 0;
    const int hits = _buttonHits;
    _buttonHits = 0;
    return hits;
}

int TDemoPlayerInput::KeyDown(int key) {
    if (key == KEY_ESCAPE)
        return escapeDown;
    return _wrapped->KeyDown(key);
}

int TDemoPlayerInput::AppSuspended() {
    return _wrapped->AppSuspended();
}

void TDemoPlayerInput::FlushKeys() {
    _wrapped->FlushKeys();
}

void TDemoPlayerInput::FlushMouse() {
    _wrapped->FlushMouse();
    // Only the pending hits go; a button held by the demo stays down.
    _buttonHits = 0;
}

void TDemoPlayerInput::SetPointer(float x, float y) {
    pointerX = x;
    pointerY = y;
}

void TDemoPlayerInput::SetButton(int down) {
    down = down ? 1 : 0;
    // Only the change from up to down counts: holding the button by repeated calls adds no hits.
    if (down && !buttonDown)
        ++_buttonHits;
    buttonDown = down;
}

void TDemoPlayerInput::SetEscape(int down) {
    escapeDown = down ? 1 : 0;
}
