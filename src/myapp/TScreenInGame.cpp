#include "myapp/TScreenInGame.h"

#include <algorithm>
#include <string>

#include "app/TGraphicsManager.h"
#include "audio/TSoundManager.h"
#include "base/TKeyManager.h"
#include "core/TLogger.h"
#include "game/GameTime.h"
#include "game/TAssets.h"
#include "game/TGame.h"
#include "game/TGameLevel.h"
#include "game/TGameTexts.h"
#include "game/TSweet.h"
#include "platform/audio/TChannel.h"
#include "platform/draw2d/Max2D.h"
#include "platform/os/OsProcess.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TSpriteTypes.h"

const TTypeInfo& TScreenInGame::TypeInfo() {
    static const TTypeInfo info("TScreenInGame", &TGameScreen::TypeInfo());
    return info;
}

void TScreenInGame::PrepareStart() {
    auto game = TGame::GetInstance();
    game->Initialize();
    game->StartOldGame();
    // The game-over screen held the game clock.
    GameTime::SetPaused(_paused);
    // Looked up here, not per frame: the language is chosen before any screen
    // starts.
    _pausedText = TGameTexts::GetOr("pause.title", PAUSED_TEXT);
    _pauseHint = TGameTexts::Get("pause.hint");
    TGameScreen::PrepareStart();
}

void TScreenInGame::Update() {
    GameTime::Update();
    if (TakeEscapeHit()) {
        // Leaving the screen ends a pause: the menu is not play.
        _playerPaused = 0;
        _suspended = 0;
        _ApplyPause("Back to the menu: play goes on.");
        Back(0.2f, 1);
    } else if (TKeyManager* keys = TKeyManager::GetInstance(); keys->isHit(KEY_P) || keys->isHit(KEY_PAUSE)) {
        TogglePlayerPause();
    }
    auto game = TGame::GetInstance();
    if (!_paused) {
        game->Update();
        if (game->IsGameOver())
            SwitchTo("gameover", 0.0f);
    }
    KeepMusicPlaying();
    if (_paused)
        _SetMusicLevel(PAUSED_MUSIC_FACTOR);
}

void TScreenInGame::Render() {
    auto assets = TAssets::GetInstance();
    ClearWithBackground(assets ? assets->bg : nullptr);
    TGame::GetInstance()->Render();
    if (_paused)
        RenderPause();
    RenderInterface();
}

void TScreenInGame::RenderPause() {
    TGraphicsManager* gfx = TGraphicsManager::GetInstance();
    const int W = gfx->GetWidth();
    const int H = gfx->GetHeight();
    int r = 0, g = 0, b = 0;
    max2d::GetColor(r, g, b);
    const float alpha = max2d::GetAlpha();
    max2d::SetAlpha(PAUSE_VEIL_ALPHA);
    max2d::SetColor(0, 0, 0);
    max2d::DrawRect(0, 0, static_cast<float>(W), static_cast<float>(H));
    // A darker box behind the word, so that what play left in the middle of
    // the field (the level's announcement) does not show through its letters.
    max2d::DrawRect(static_cast<float>(W / 2 - 400), static_cast<float>(H / 2 - 100), 800, 200);
    max2d::SetColor(255, 255, 255);
    max2d::SetAlpha(1.0f);
    if (auto font = TBitmapFontManager::GetInstance().Get("score", PAUSE_FONT_SIZE)) {
        font->drawBlock(_pausedText, static_cast<float>(W / 2 - 400), static_cast<float>(H / 2 - 100), 800,
                        200, &ALIGN_CENTER_CENTER, nullptr, 0, 1, 1.0f, 1, 0, -1);
    }
    // Only the player's pause is ended by a key; the focus pause ends by itself.
    if (_playerPaused)
        if (auto font = TBitmapFontManager::GetInstance().Get("score", 40))
            font->drawBlock(_pauseHint, static_cast<float>(W / 2 - 400), static_cast<float>(H / 2 + 110), 800,
                            60, &ALIGN_CENTER_CENTER, nullptr, 0, 1, 1.0f, 1, 0, -1);
    max2d::SetColor(r, g, b);
    max2d::SetAlpha(alpha);
}

void TScreenInGame::SetSuspended(int suspended) {
    const int now = suspended ? 1 : 0;
    if (now == _suspended)
        return;
    _suspended = now;
    if (_playerPaused) {
        // Play stands still either way; only the log tells.
        TLogger::Log("TScreenInGame.SetSuspended()",
                     _suspended ? "The window lost the focus while the player's pause holds play."
                                : "The window is back; the player's pause holds play.",
                     LOG_GAME);
        return;
    }
    _ApplyPause(_suspended ? "The window lost the focus: play paused." : "The window is back: play goes on.");
}

void TScreenInGame::TogglePlayerPause() {
    _playerPaused = _playerPaused ? 0 : 1;
    _ApplyPause(_playerPaused ? "The player paused play." : "The player goes on.");
}

void TScreenInGame::_ApplyPause(const char* reason) {
    const int pause = (_suspended || _playerPaused) ? 1 : 0;
    if (pause == _paused)
        return;
    _paused = pause;
    GameTime::SetPaused(pause);
    std::string timeLeft = "-";
    auto game = TGame::GetInstance();
    if (game->currentLevel && game->levelStartStep == TGame::STARTSTEP_STARTED)
        timeLeft = std::to_string(game->currentLevel->GetTimeLeft());
    if (pause) {
        _SendDraggedSweetHome();
        _SetMusicLevel(PAUSED_MUSIC_FACTOR);
        os::Print("Game paused, time left: " + timeLeft);
    } else {
        _SetMusicLevel(1.0f);
        os::Print("Game resumed, time left: " + timeLeft);
    }
    TLogger::Log("TScreenInGame.SetSuspended()", reason, LOG_GAME);
}

void TScreenInGame::_SetMusicLevel(float factor) {
    TSoundManager* sound = TSoundManager::GetInstance();
    // The manager's own volumes stay as they are, so its fades, the next
    // title and the music keeper go on as before; only what is heard changes.
    if (sound->fadeProcess) {
        if (sound->activeMusicChannel)
            sound->activeMusicChannel->SetVolume(static_cast<float>(std::max(sound->fadeOutVolume, 0)) /
                                                 1000.0f * sound->musicVolume * factor);
        if (sound->inactiveMusicChannel && sound->inactiveMusicChannel != sound->activeMusicChannel)
            sound->inactiveMusicChannel->SetVolume(static_cast<float>(std::min(sound->fadeInVolume, 1000)) /
                                                   1000.0f * sound->nextMusicVolume * factor);
    } else if (sound->activeMusicChannel) {
        sound->activeMusicChannel->SetVolume(sound->musicVolume * factor);
    }
}

void TScreenInGame::_SendDraggedSweetHome() {
    auto game = TGame::GetInstance();
    std::shared_ptr<TSweet> sweet = std::move(game->draggedSweet);
    game->draggedSweet.reset();
    if (!sweet)
        return;
    // Straight back into its stack: a button let go because the focus went is
    // no drop onto whatever lies under the sweet, and nothing flies while the
    // clock stands.
    sweet->targetEntity = sweet->sourceEntity;
    if (sweet->GetTargetEntity()) {
        sweet->StartAutomovementToTarget();
        sweet->FinishAutoMovement();
    } else if (std::find(game->activeSweets.begin(), game->activeSweets.end(), sweet) ==
               game->activeSweets.end()) {
        // Without a stack to go to it flies to the corner, as a dropped one would.
        game->activeSweets.push_back(sweet);
        sweet->Drop();
    }
}
