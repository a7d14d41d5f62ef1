#pragma once

#include "app/IInputService.h"

// The application spine's view of the mouse and keyboard managers.
class TFrameInputService : public IInputService {
public:
    void UpdateMouse() override;
    void UpdateKeyboard() override;
    int IsKeyHit(int key) override;
    float MouseX() override;
    float MouseY() override;
};
