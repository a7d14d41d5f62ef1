#pragma once
// What the application spine and the helpers need of the mouse and keyboard
// managers. The defaults report no input.
class IInputService {
public:
    virtual ~IInputService() = default;

    virtual void UpdateMouse() {}
    virtual void UpdateKeyboard() {}
    // The key (Escape is 27) was hit since the last check.
    virtual int IsKeyHit(int /*key*/) { return 0; }
    // Mouse position in designed coordinates.
    virtual float MouseX() { return 0.0f; }
    virtual float MouseY() { return 0.0f; }
};
