#include "game/TGame.h"

#include "game/TGameEntity.h"
#include "game/TSweet.h"

TGame::TGame() = default;
TGame::~TGame() = default;

std::shared_ptr<TGame> TGame::GetInstance() {
    std::shared_ptr<TGameBase> base = TGameBase::GetInstance();
    if (auto game = std::dynamic_pointer_cast<TGame>(base))
        return game;
    auto game = std::make_shared<TGame>();
    TGameBase::SetInstance(game);
    game->InitializeFromBase(base.get());
    return game;
}

TGame* TGame::Initialize() {
    initialized = 1;
    return this;
}

TGame* TGame::InitializeFromBase(TGameBase*) {
    return Initialize();
}

std::shared_ptr<TGameEntity> TGame::FindDropSweetTarget(TGameEntity*) { return nullptr; }
int TGame::Render() { return 0; }
int TGame::Update() { return 0; }
int TGame::IsGameOver() { return 0; }
int TGame::onFinishLevel() { return 0; }
int TGame::onStartLevel() { return 0; }
int TGame::onFinishReceiver(TGameEntity*) { return 0; }
int TGame::onReceiverBecameImpatient(TGameEntity*) { return 0; }
int TGame::onReceiverReceivesSweet(TGameEntity*, int) { return 0; }
void TGame::StartNewGame() {}
void TGame::StartOldGame() {}
std::shared_ptr<TGameLevel> TGame::GenerateLevel(int) { return nullptr; }

int TGame::SetLevelStartStep(int step) {
    if (step == levelStartStep)
        return 0;
    levelStartStep = step;
    return 1;
}

void TGame::PrepareLevel() {}
void TGame::StartLevelAnnounce() {}
void TGame::StartLevel() {}
std::shared_ptr<TPlayerProfile> TGame::GetPlayerProfile() { return nullptr; }
int TGame::GetScore() { return 0; }
int64_t TGame::GetScoreLong() { return 0; }
void TGame::AddScore(int) {}
int TGame::GetCoins() { return 0; }
void TGame::AddCoins(int) {}
int TGame::GetLevelNumber() { return 1; }
int TGame::DragSweetFromStack(const std::shared_ptr<TSweetStack>&) { return 0; }
void TGame::UpdateDraggedSweet() {}
void TGame::UpdateActiveSweets() {}
void TGame::UpdateActiveEntities() {}
void TGame::UpdateActiveScoreEntities() {}
void TGame::UpdateActiveHudEntities() {}
void TGame::RenderBackground() {}
void TGame::RenderHud() {}
void TGame::RenderActiveSweets() {}
void TGame::RenderDraggedSweet() {}
void TGame::RenderActiveEntities() {}
void TGame::RenderActiveScoreEntities() {}
void TGame::RenderActiveHudEntities() {}
void TGame::RenderPaper(const std::string&, const std::string&, const std::shared_ptr<TSprite>&) {}
void TGame::RenderIntroduceSweet(int) {}
void TGame::RenderWelcome() {}
void TGame::HandleClickedIntroduction(const std::string&) {}
const char* TGame::GetIntroductionTitle(int) { return "NEW ITEM"; }
const char* TGame::GetIntroductionText(int) { return "But I do not have any details about it yet."; }
void TGame::_UpdatePlay() {}
void TGame::_UpdatePickUp() {}
void TGame::_AddScoreText(TGameEntity*, const std::string&, const char*, float, float, bool) {}
void TGame::_CentreBag() {}
