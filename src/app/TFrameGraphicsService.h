#pragma once

#include "app/IGraphicsService.h"

// The application spine's view of the graphics manager and the window.
class TFrameGraphicsService : public IGraphicsService {
public:
    int SetResolution(int width, int height) override;
    int SetVSync(int value) override;
    void SetHertz(int value) override;
    void InitGraphics() override;
    void Cls() override;
    void Flip(int limitedFPS) override;
    void ToggleFullscreenWindow() override;
    // In the current image font and colour, at a designed position.
    void DrawText(const std::string& text, float x, float y) override;
    // The close button was pressed (the window's terminate request).
    int AppTerminate() override;
    std::string EndReason() override;
};
