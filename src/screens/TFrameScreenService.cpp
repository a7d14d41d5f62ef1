/*
 * Passes the application loop's per-frame calls on to whichever screen the screen manager holds as
 * current at that moment. The screen is looked up again for each call, so a switch made during
 * UpdateFader is already seen by the UpdateScreen that follows. Queries answer 0 when no screen is
 * current. InitializeFrameModule puts an instance of this class into TAppServices beside the
 * graphics and input services.
 */
#include "screens/TFrameScreenService.h"

#include <memory>

#include "app/TAppServices.h"
#include "app/TFrameGraphicsService.h"
#include "app/TFrameInputService.h"
#include "app/TMax2DColorState.h"
#include "base/TKeyManager.h"
#include "base/TKeyWrapper.h"
#include "base/TMouseManager.h"
#include "screens/TScreen.h"
#include "screens/TScreenManager.h"

namespace {
std::shared_ptr<TScreen> Current() {
    return TScreenManager::GetInstance()->GetCurrent();
}
} // namespace

int TFrameScreenService::HasCurrentScreen() {
    return Current() ? 1 : 0;
}

void TFrameScreenService::PrepareStart() {
    if (auto s = Current())
        s->PrepareStart();
}

void TFrameScreenService::FadeIn(float seconds) {
    if (auto s = Current())
        s->FadeIn(seconds);
}

int TFrameScreenService::HasFader() {
    auto s = Current();
    return s && s->GetFadingEffect() ? 1 : 0;
}

int TFrameScreenService::IsFading() {
    auto s = Current();
    return s ? s->IsFading() : 0;
}

int TFrameScreenService::FaderAllowsScreenUpdate() {
    auto s = Current();
    // The raw pointer belongs to the screen, so s has to stay in scope for as long as f is used.
    TScreenFader* f = s ? s->GetFadingEffect() : nullptr;
    return f ? f->allowScreenUpdate : 0;
}

void TFrameScreenService::UpdateFader() {
    // Held here: the fader's end may switch the current screen, which must not
    // destroy the screen whose fader is still running.
    if (auto s = Current())
        if (TScreenFader* f = s->GetFadingEffect())
            f->Update();
}

void TFrameScreenService::RenderFader() {
    if (auto s = Current())
        if (TScreenFader* f = s->GetFadingEffect())
            f->Render();
}

void TFrameScreenService::UpdateScreen() {
    if (auto s = Current())
        s->Update();
}

void TFrameScreenService::RenderBackgroundLayers() {
    if (auto s = Current())
        s->RenderBackgroundLayers();
}

void TFrameScreenService::RenderScreen() {
    if (auto s = Current())
        s->Render();
}

void TFrameScreenService::RenderForegroundLayers() {
    if (auto s = Current())
        s->RenderForegroundLayers();
}

void TFrameScreenService::ExtraRender() {
    if (auto s = Current())
        s->ExtraRender();
}

void TFrameScreenService::DebugRender() {
    if (auto s = Current())
        s->DebugRender();
}

void TFrameScreenService::InitializeFrameModule() {
    static bool done = false;
    if (done)
        return;
    // Set before the work below, so a nested call during the set-up returns at once instead of
    // registering a second set of services.
    done = true;
    // The results are dropped on purpose: the first GetInstance call is what creates the screen
    // manager, and the input managers are fetched here for the same effect.
    TMouseManager::GetInstance();
    TKeyManager::GetInstance();
    TKeyWrapper::GetInstance();
    TScreenManager::GetInstance();
    TMax2DColorState::Install();
    TAppServices::SetGraphics(std::make_shared<TFrameGraphicsService>());
    TAppServices::SetInput(std::make_shared<TFrameInputService>());
    TAppServices::SetScreens(std::make_shared<TFrameScreenService>());
}
