#pragma once
// An application with a window: opens the graphics, updates and draws the
// current screen with its fader, shows the frame rate and presents each frame.
#include "app/TApp.h"

class TGraphicalApp : public TApp {
public:
    int autoCls = 1;
    float startupFadeInTime = 0.5f;
    int resolutionX = 800;
    int resolutionY = 600;

    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    void Prepare() override;
    void Start() override;
    void Update() override;
    void Render() override;

    virtual void RenderContent() {}
    virtual void RenderHUD() {}
    virtual void RenderDebug();

    static constexpr int KEY_ESCAPE = 27;
    static constexpr int KEY_F11 = 122;
};
