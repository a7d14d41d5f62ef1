/*
 * Draws a screen's layers around its content and carries out the switch to another screen.
 * FadeToScreen stores the target as the manager's next screen and starts a fade-out; when that
 * runs out, the fader calls RunAfterFadeOut, which kills the old screen and lets the next one
 * prepare itself. The target's autoFadeIn and autoFadeDuration carry the wish for a fade-in across
 * the switch.
 */
#include "screens/TScreen.h"

#include <algorithm>

#include "screens/TScreenManager.h"

const TTypeInfo& TScreen::TypeInfo() {
    static const TTypeInfo info("TScreen", &TObject::TypeInfo());
    return info;
}

TScreen::TScreen() : fadeInEffect(std::make_shared<TScreenFader>()) {}

TScreen* TScreen::Init(const std::string& screenName) {
    name = screenName;
    // The name is set first, so an override of Setup can already use it.
    Setup();
    return this;
}

void TScreen::PrepareStart() {
    auto* manager = TScreenManager::GetInstance();
    // Null when no shared pointer owns the screen; it is then neither registered nor made current.
    auto self = std::static_pointer_cast<TScreen>(weak_from_this().lock());
    if (self) {
        manager->Set(self, "");
        manager->SetCurrent(self);
    }
    if (autoFadeIn)
        FadeIn(-1);
}

void TScreen::RenderBackgroundLayers() {
    // Relies on the ascending order kept by AddLayer: with indexes -2, -1, 0 and 3 it draws two
    // layers and stops at 0, which belongs to the foreground.
    for (auto& layer : layers) {
        if (layer->zIndex >= 0)
            break;
        layer->Render(0, 0);
    }
}

void TScreen::RenderForegroundLayers() {
    for (auto& layer : layers) {
        if (layer->zIndex >= 0)
            layer->Render(0, 0);
    }
}

void TScreen::Back(float duration, int allowScreenUpdate) {
    // "exit" is a reserved name: the caller's duration and update flag are replaced by 0.2 and 1.
    if (backScreenName == "exit") {
        FadeToScreen(nullptr, 0.2f, 1);
        return;
    }
    if (backScreenName.empty())
        return;
    if (auto target = TScreenManager::GetInstance()->Get(backScreenName))
        FadeToScreen(target, duration, allowScreenUpdate);
}

void TScreen::RunAfterFadeOut() {
    if (fadeOutEffect)
        fadeOutEffect->Stop();
    // Kill runs while this screen is still current, before the next one takes over.
    Kill();
    // Without a next screen (nobody set one) the faded-out screen simply stays.
    if (auto next = TScreenManager::GetInstance()->GetNext())
        next->PrepareStart();
}

void TScreen::AdjustFadeEffects(TScreen*, TScreen*) {}

TScreenFader* TScreen::GetFadingEffect() {
    if (fadeInEffect && fadeInEffect->active)
        return fadeInEffect.get();
    if (fadeOutEffect && fadeOutEffect->active)
        return fadeOutEffect.get();
    return nullptr;
}

int TScreen::IsFading() {
    return GetFadingEffect() ? 1 : 0;
}

void TScreen::FadeIn(float duration) {
    if (duration < 0)
        duration = autoFadeDuration;
    // Used up here, so a later PrepareStart does not fade in again unless a new switch asks for
    // it.
    autoFadeIn = 0;
    if (fadeInEffect)
        fadeInEffect->Start(duration, 0, fadeInEffect->allowScreenUpdate);
}

void TScreen::FadeToScreen(const std::shared_ptr<TScreen>& target, float duration, int allowScreenUpdate) {
    // Must come before SetNext, or a second request during a fade would redirect the switch
    // already under way.
    if (IsFading())
        return;
    auto* manager = TScreenManager::GetInstance();
    std::shared_ptr<TScreen> to = target ? target : manager->GetExit();
    // No exit screen set: there is nowhere to go, so do not fade into nothing.
    if (!to)
        return;
    to->autoFadeIn = 1;
    to->autoFadeDuration = duration;
    manager->SetNext(to);
    AdjustFadeEffects(nullptr, to.get());
    to->AdjustFadeEffects(this, nullptr);
    // Picked after both AdjustFadeEffects calls, which may exchange the faders. The constructor
    // creates just fadeInEffect, so by default one fader serves both directions.
    TScreenFader* fader = fadeOutEffect ? fadeOutEffect.get() : fadeInEffect.get();
    if (fader)
        fader->Start(duration, 1, allowScreenUpdate);
}

void TScreen::AddLayer(const std::shared_ptr<TLayer>& layer) {
    if (!layer)
        return;
    // upper_bound goes past equal indexes: adding 1 to 0, 1, 1, 2 places it before the 2.
    auto pos = std::upper_bound(layers.begin(), layers.end(), layer,
                                [](const auto& a, const auto& b) { return a->zIndex < b->zIndex; });
    layers.insert(pos, layer);
}
