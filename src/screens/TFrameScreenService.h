#pragma once

#include "app/IScreenService.h"

// The application spine's view of the screen manager: every call concerns the
// current screen and does nothing without one.
class TFrameScreenService : public IScreenService {
public:
    int HasCurrentScreen() override;
    void PrepareStart() override;
    void FadeIn(float seconds) override;
    int HasFader() override;
    int IsFading() override;
    int FaderAllowsScreenUpdate() override;
    void UpdateFader() override;
    void RenderFader() override;
    void UpdateScreen() override;
    void RenderBackgroundLayers() override;
    void RenderScreen() override;
    void RenderForegroundLayers() override;
    void ExtraRender() override;
    void DebugRender() override;

    // Registers the graphics, input and screen services with the application
    // spine and creates the input managers; idempotent. Module start-up runs it
    // (AddModuleInitStep("frame", InitializeFrameModule)).
    static void InitializeFrameModule();
};
