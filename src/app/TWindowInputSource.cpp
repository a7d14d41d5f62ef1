#include "app/TWindowInputSource.h"

#include <memory>

#include "app/TGraphicsManager.h"
#include "app/TVirtualGfx.h"
#include "platform/window/TInput.h"
#include "platform/window/TWindow.h"

void TWindowInputSource::Poll() {
    TWindow& window = TWindow::GetInstance();
    if (window.IsOpen()) {
        window.PollEvents();
        // the pointer is mapped with the letterbox of the window as it is now
        TGraphicsManager::GetInstance()->FollowWindowSize();
    }
}

int TWindowInputSource::MouseDown(int button) {
    return TInput::GetInstance().MouseDown(button) ? 1 : 0;
}
int TWindowInputSource::MouseHit(int button) {
    return TInput::GetInstance().MouseHit(button);
}
float TWindowInputSource::MouseX() {
    return TVirtualGfx::getInstance()->VMouseX();
}
float TWindowInputSource::MouseY() {
    return TVirtualGfx::getInstance()->VMouseY();
}
int TWindowInputSource::MouseZ() {
    return TInput::GetInstance().MouseZ();
}
int TWindowInputSource::KeyDown(int key) {
    // The managers sample keys once a step: a key pressed and let go between
    // two samples (a quick tap, a slow frame) reads as down for that one
    // sample, so the tap becomes a hit instead of being lost.
    TInput& input = TInput::GetInstance();
    const bool pressed = input.TakeKeyPress(key);
    return (input.KeyDown(key) || pressed) ? 1 : 0;
}
int TWindowInputSource::AppSuspended() {
    return TWindow::GetInstance().AppSuspended() ? 1 : 0;
}
void TWindowInputSource::FlushKeys() {
    TInput::GetInstance().FlushKeys();
}
void TWindowInputSource::FlushMouse() {
    TInput::GetInstance().FlushMouse();
}

void TWindowInputSource::Install() {
    // Installed once: tests that swap in their own source keep it.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    TInputSource::Set(std::make_shared<TWindowInputSource>());
}
