#pragma once
// What the application spine calls of the screen manager and its current
// screen with that screen's fader. Every call concerns the current screen and
// does nothing when there is none. The defaults report no screen.
class IScreenService {
public:
    virtual ~IScreenService() = default;

    virtual int HasCurrentScreen() { return 0; }
    virtual void PrepareStart() {}
    virtual void FadeIn(float /*seconds*/) {}

    // The screen has a fading effect set (fade-in or fade-out in progress).
    virtual int HasFader() { return 0; }
    virtual int IsFading() { return 0; }
    virtual int FaderAllowsScreenUpdate() { return 0; }
    virtual void UpdateFader() {}
    virtual void RenderFader() {}

    virtual void UpdateScreen() {}
    virtual void RenderBackgroundLayers() {}
    virtual void RenderScreen() {}
    virtual void RenderForegroundLayers() {}
    virtual void ExtraRender() {}
    virtual void DebugRender() {}
};
