/*
 * Gives the screens derived from it a common cursor, music volume, Escape handling and way of
 * fading. SwitchTo looks both screens up in the manager and calls FadeToScreen on the current one;
 * the override here prepares the target by name before the base class fades, and RunAfterFadeOut
 * later lets go by the screen's own name. The volume settings pass through GetMusicVolume into the
 * sound manager's fields, which KeepMusicPlaying and ApplyVolumes both write.
 */
#include "myapp/TGameScreen.h"

#include "app/TGraphicsManager.h"
#include "audio/TSoundManager.h"
#include "base/TKeyManager.h"
#include "base/TMouseManager.h"
#include "core/Time.h"
#include "game/TAssets.h"
#include "platform/audio/TChannel.h"
#include "platform/draw2d/Max2D.h"
#include "profiles/TGameConfig.h"
#include "resources/TSprite.h"
#include "screens/TScreenManager.h"

const TTypeInfo& TGameScreen::TypeInfo() {
    static const TTypeInfo info("TGameScreen", &TScreen::TypeInfo());
    return info;
}

void TGameScreen::RenderInterface() {
    auto assets = TAssets::GetInstance();
    // Without its picture the cursor is simply not drawn; the system pointer
    // of the window is still there.
    if (!assets || !assets->mouseCursor)
        return;
    // The draw colour is shared state that tints pictures, so it is saved, set to white for the
    // cursor and put back at the end.
    int r = 0, g = 0, b = 0;
    max2d::GetColor(r, g, b);
    max2d::SetColor(255, 255, 255);
    const TMouseManager* mouse = TMouseManager::GetInstance();
    // From the shared picture when it is there: one run with the frame below.
    if (assets->mouseCursorFrames.size() > 1 && assets->mouseCursorFrames[1])
        assets->mouseCursorFrames[1]->Draw(mouse->GetX() - 16.0f, mouse->GetY() - 16.0f);
    else
        max2d::DrawImage(assets->mouseCursor.get(), mouse->GetX() - 16.0f, mouse->GetY() - 16.0f, 1);
    max2d::SetColor(r, g, b);
}

void TGameScreen::KeepMusicPlaying() {
    TSoundManager* sound = TSoundManager::GetInstance();
    // A running title is left alone, so repeated calls neither restart it nor touch its volume.
    if (sound->IsPlaying())
        return;
    const float volume = GetMusicVolume();
    sound->defaultMusicVolume = volume;
    sound->musicVolume = volume;
    sound->nextMusicVolume = volume;
    sound->PlayMusicPlaylist("default");
}

float TGameScreen::GetMusicVolume() {
    // The setting scales below MUSIC_VOLUME, not up to 1: half of VOLUME_FULL gives 0.3 * 0.5 =
    // 0.15.
    return MUSIC_VOLUME * static_cast<float>(TGameConfig::GetInstance().musicVolume) /
           static_cast<float>(TGameConfig::VOLUME_FULL);
}

void TGameScreen::ApplyVolumes() {
    TSoundManager* sound = TSoundManager::GetInstance();
    // Effects have no such ceiling: a setting of VOLUME_FULL gives 1.
    sound->sfxVolume = static_cast<float>(TGameConfig::GetInstance().sfxVolume) /
                       static_cast<float>(TGameConfig::VOLUME_FULL);
    const float volume = GetMusicVolume();
    sound->defaultMusicVolume = volume;
    sound->nextMusicVolume = volume;
    sound->musicVolume = volume;
    // A cross-fade computes the channels' volumes from these in every step;
    // a title playing on its own is set here.
    if (!sound->fadeProcess && sound->activeMusicChannel)
        sound->activeMusicChannel->SetVolume(volume);
}

int TGameScreen::TakeEscapeHit() {
    TKeyManager* keys = TKeyManager::GetInstance();
    if (!keys->isHit(KEY_ESCAPE))
        return 0;
    keys->resetKey(KEY_ESCAPE);
    keys->blockKey(KEY_ESCAPE, ESCAPE_BLOCK_MS);
    return 1;
}

void TGameScreen::SwitchTo(const std::string& screenName, float duration) {
    TScreenManager* manager = TScreenManager::GetInstance();
    auto current = manager->GetCurrent();
    auto target = manager->Get(screenName);
    // An unknown name, or no current screen, leaves everything as it is.
    if (current && target)
        current->FadeToScreen(target, duration, 1);
}

void TGameScreen::FadeToScreen(const std::shared_ptr<TScreen>& target, float duration, int allowScreenUpdate) {
    // A null target has no name to prepare, but still goes on to the base class.
    if (target)
        TAssets::PrepareScreen(target->GetName());
    TScreen::FadeToScreen(target, duration, allowScreenUpdate);
}

void TGameScreen::RunAfterFadeOut() {
    TAssets::LetGoOf(GetName());
    TScreen::RunAfterFadeOut();
}

void TGameScreen::ClearWithBackground(const TSprite::Ptr& picture) {
    // An opaque background over the whole window leaves nothing of a clear.
    TAssets::EnsurePixels(picture);
    if (!TAssets::CoversTheWindow(picture))
        TGraphicsManager::GetInstance()->Cls();
    // Without a picture the frame stays merely cleared.
    if (picture) {
        picture->Draw(0.0f, 0.0f, -1, nullptr, 1.0f);
        TAssets::AfterDrawingBackground(picture);
    }
}

int TGameScreen::NowMs() {
    return static_cast<int>(Time::GetTimeGone());
}
