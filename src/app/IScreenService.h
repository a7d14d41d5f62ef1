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

    // The screen's fading effect: its fade-in or fade-out fader while one of
    // them is active. The application updates it first and only then asks
    // IsFading and FaderAllowsScreenUpdate, so a fade that ends in this step
    // lets the screen update at once.
    virtual int HasFader() { return 0; }
    virtual void UpdateFader() {}
    virtual int IsFading() { return 0; }
    // allowScreenUpdate of the fading effect; 0 when there is none.
    virtual int FaderAllowsScreenUpdate() { return 0; }
    virtual void RenderFader() {}

    virtual void UpdateScreen() {}
    virtual void RenderBackgroundLayers() {}
    virtual void RenderScreen() {}
    virtual void RenderForegroundLayers() {}
    virtual void ExtraRender() {}
    virtual void DebugRender() {}
};
