#include "myapp/TScreenInGame.h"

#include "game/GameTime.h"
#include "game/TAssets.h"
#include "game/TGame.h"

const TTypeInfo& TScreenInGame::TypeInfo() {
    static const TTypeInfo info("TScreenInGame", &TGameScreen::TypeInfo());
    return info;
}

void TScreenInGame::PrepareStart() {
    auto game = TGame::GetInstance();
    game->Initialize();
    game->StartOldGame();
    TGameScreen::PrepareStart();
}

void TScreenInGame::Update() {
    GameTime::Update();
    if (TakeEscapeHit())
        Back(0.2f, 1);
    auto game = TGame::GetInstance();
    game->Update();
    if (game->IsGameOver())
        SwitchTo("gameover", 0.0f);
    KeepMusicPlaying();
}

void TScreenInGame::Render() {
    auto assets = TAssets::GetInstance();
    ClearWithBackground(assets ? assets->bg : nullptr);
    TGame::GetInstance()->Render();
    RenderInterface();
}
