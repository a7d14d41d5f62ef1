#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/TObject.h"
#include "screens/TLayer.h"
#include "screens/TScreenFader.h"

// One of the program's screens. Switching is always animated: the current
// screen fades out, is killed, and the next one prepares itself, becomes current
// and fades in.
class TScreen : public TObject {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    TScreen();
    virtual ~TScreen() = default;

    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    TScreen* Init(const std::string& screenName);
    virtual void Setup() {}
    virtual std::string GetName() const { return name; }
    // Registers and becomes current; fades in when asked to by a previous switch.
    virtual void PrepareStart();
    virtual void RenderBackgroundLayers();
    virtual void RenderForegroundLayers();
    virtual void Render() = 0;
    virtual void Update() = 0;
    virtual void Back(float duration, int allowScreenUpdate);
    virtual void RunAfterFadeOut();
    virtual void RunAfterFadeIn() {}
    virtual void Kill() {}
    virtual void ExtraRender() {}
    virtual void DebugRender() {}
    virtual void AdjustFadeEffects(TScreen* fromScreen, TScreen* toScreen);
    virtual TScreenFader* GetFadingEffect();
    virtual int IsFading();
    // A negative duration means autoFadeDuration.
    virtual void FadeIn(float duration);
    // A null target means the manager's exit screen. Ignored while fading.
    virtual void FadeToScreen(const std::shared_ptr<TScreen>& target, float duration, int allowScreenUpdate);

    std::string ToString() const override { return "TScreen:" + name; }

    // Keeps the list in ascending zIndex order; equal indexes keep insertion order.
    void AddLayer(const std::shared_ptr<TLayer>& layer);

    std::string name;
    std::string backScreenName;
    std::vector<std::shared_ptr<TLayer>> layers;
    std::shared_ptr<TScreenFader> fadeInEffect;
    std::shared_ptr<TScreenFader> fadeOutEffect;
    int autoFadeIn = 0;
    float autoFadeDuration = 0.2f;
};
