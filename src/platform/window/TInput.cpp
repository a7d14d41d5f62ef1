/*
 * Records which keys and mouse buttons are held and which presses nobody has read yet, in arrays
 * indexed by code. OnKey and OnButton write the state, and the reading methods consume it. KeyHit
 * and TakeKeyPress clear separate records, so reading one does not use up the other. Codes out of
 * range are ignored when fed and read as not pressed.
 */
#include "platform/window/TInput.h"

TInput& TInput::GetInstance() {
    static TInput instance;
    return instance;
}

bool TInput::KeyDown(int key) const {
    return ValidKey(key) && keyDown[key];
}

int TInput::KeyHit(int key) {
    if (!ValidKey(key))
        return 0;
    int n = keyHits[key];
    keyHits[key] = 0;
    return n;
}

// Three taps since the last look give true once here, while KeyHit reports 3.
bool TInput::TakeKeyPress(int key) {
    if (!ValidKey(key))
        return false;
    const bool pressed = keyPressed[key];
    keyPressed[key] = false;
    return pressed;
}

bool TInput::MouseDown(int button) const {
    return ValidButton(button) && buttonDown[button];
}

int TInput::MouseHit(int button) {
    if (!ValidButton(button))
        return 0;
    int n = buttonHits[button];
    buttonHits[button] = 0;
    return n;
}

void TInput::FlushKeys() {
    keyDown.fill(false);
    keyHits.fill(0);
    keyPressed.fill(false);
}

void TInput::FlushMouse() {
    buttonDown.fill(false);
    buttonHits.fill(0);
}

// Unlike the flush methods this keeps the hit counters, so presses already counted can still be
// read.
void TInput::ReleaseAll() {
    keyDown.fill(false);
    keyPressed.fill(false);
    buttonDown.fill(false);
}

void TInput::OnKey(int key, bool down) {
    if (!ValidKey(key))
        return;
    // auto-repeat arrives as further presses of a held key; the input
    // managers make their own repeats, so only the first press counts
    if (down && !keyDown[key]) {
        ++keyHits[key];
        keyPressed[key] = true;
    }
    keyDown[key] = down;
}

void TInput::OnButton(int button, bool down) {
    if (!ValidButton(button))
        return;
    if (down && !buttonDown[button])
        ++buttonHits[button];
    // Stored after the test above, which needs the previous state: down, down, up, down counts two
    // hits.
    buttonDown[button] = down;
}
