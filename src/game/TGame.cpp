#include "game/TGame.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/TGraphicsManager.h"
#include "audio/TSimpleSoundSource.h"
#include "base/MathHelper.h"
#include "base/TColor.h"
#include "base/TMouseManager.h"
#include "game/GameTime.h"
#include "game/TAssets.h"
#include "game/TGameFlourish.h"
#include "game/TGameLevel.h"
#include "game/TGameTexts.h"
#include "game/TSweet.h"
#include "game/TSweetBag.h"
#include "game/TSweetReceiver.h"
#include "game/TSweetStack.h"
#include "game/TTextEntity.h"
#include "platform/os/OsProcess.h"
#include "profiles/TGameConfig.h"
#include "profiles/TPlayerProfile.h"
#include "resources/TBitmapFontManager.h"

namespace {
float DesignedWidth() {
    return static_cast<float>(TGraphicsManager::GetInstance()->GetWidth());
}
float DesignedHeight() {
    return static_cast<float>(TGraphicsManager::GetInstance()->GetHeight());
}
} // namespace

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
    if (initialized)
        return this;
    if (!sweetBag)
        sweetBag = std::make_shared<TSweetBag>();
    sweetBag->Initialize({1, 2, 3});
    _CentreBag();
    initialized = 1;
    return this;
}

TGame* TGame::InitializeFromBase(TGameBase*) {
    return Initialize();
}

void TGame::_CentreBag() {
    if (!sweetBag)
        return;
    sweetBag->area.SetXY(0.5f * (DesignedWidth() - sweetBag->area.GetW()), 10.0f);
}

std::shared_ptr<TPlayerProfile> TGame::GetPlayerProfile() {
    // The configuration creates and keeps a fresh profile when it has none.
    return TGameConfig::GetInstance().GetPlayerProfile();
}

int TGame::GetLevelNumber() {
    return std::clamp(GetPlayerProfile()->currentLevelNumber, 1, MAX_LEVEL_NUMBER);
}

int TGame::GetScore() {
    return static_cast<int>(static_cast<uint32_t>(GetScoreLong()));
}

int64_t TGame::GetScoreLong() {
    return GetPlayerProfile()->score;
}

void TGame::AddScore(int points) {
    GetPlayerProfile()->score += points;
}

int TGame::GetCoins() {
    return GetPlayerProfile()->coins;
}

void TGame::AddCoins(int coins) {
    GetPlayerProfile()->coins += coins;
}

void TGame::StartNewGame() {
    GetPlayerProfile()->currentLevelNumber = 1;
    currentLevel = GenerateLevel(1);
    _ClearField(1);
    _BuildBag();
    SetLevelStartStep(STARTSTEP_NONE);
}

void TGame::StartOldGame() {
    // A damaged profile may hold any number; it is played (and later saved)
    // as the nearest playable level.
    auto profile = GetPlayerProfile();
    profile->currentLevelNumber = std::clamp(profile->currentLevelNumber, 1, MAX_LEVEL_NUMBER);
    currentLevel = GenerateLevel(profile->currentLevelNumber);
    // What an earlier visit left (its announcement, texts, sweets, a bag of
    // other kinds) would otherwise stay on the field until the preparation.
    _ClearField(1);
    _BuildBag();
    SetLevelStartStep(STARTSTEP_NONE);
}

int TGame::SetLevelStartStep(int step) {
    if (step == levelStartStep)
        return 0;
    levelStartStep = step;
    levelStartStepTime = GameTime::MilliSecs();
    return 1;
}

void TGame::PrepareLevel() {
    if (!currentLevel)
        os::FatalError("Cannot prepare level");
    // The last child's texts of the level before may still be on their way
    // up: they finish their flight rather than vanish in mid-air.
    _ClearField(0);

    currentLevel->Reset();
    auto profile = GetPlayerProfile();
    levelStartScore = profile->score;
    if (profile->currentLevelNumber == 1)
        introductionsToShow.emplace_back("welcome");
    for (int id : currentLevel->possibleSweetIDs) {
        if (!profile->GetIntroducedSweet(id))
            introductionsToShow.push_back("sweet_" + std::to_string(id));
    }
    _BuildBag();
}

void TGame::_ClearField(int scoreTexts) {
    activeSweets.clear();
    draggedSweet.reset();
    activeEntities.clear();
    if (scoreTexts)
        activeScoreEntities.clear();
    activeHudEntities.clear();
    introductionsToShow.clear();
}

void TGame::_BuildBag() {
    if (!currentLevel)
        return;
    if (!sweetBag)
        sweetBag = std::make_shared<TSweetBag>();
    sweetBag->Initialize(currentLevel->possibleSweetIDs);
    _CentreBag();
}

void TGame::StartLevelAnnounce() {
    SetLevelStartStep(STARTSTEP_ANNOUNCE);
    const int number = GetLevelNumber();
    os::Print("Game.AnnounceLevel: " + std::to_string(number));

    const float w = DesignedWidth(), h = DesignedHeight();
    auto text = std::make_shared<TTextEntity>();
    text->value = TGameTexts::Get("level.announce", {std::to_string(number)});
    if (currentLevel && !currentLevel->name.empty()) {
        // Level names are keyed by their English name: generated levels share one.
        const std::string name = TGameTexts::GetOr("level::" + currentLevel->name, currentLevel->name);
        text->value.append("\n").append(TGameTexts::Get("level.announce_name", {name}));
    }
    text->area.SetXY(0.5f * w, 0.5f * h);
    text->area.SetWH(600, -1);
    text->imageCacheMidHandle = 1;
    // Outlined, so that it reads over the door and its wreath.
    text->_font = GetBitmapFontManager().Get("announce", 72, -1);
    if (!text->_font)
        text->_font = GetBitmapFontManager().Get("score", 72, -1);
    text->ResizeToImageCache();
    text->SetLifetime(2500);
    text->StartAutoMovementToPosition(std::make_shared<TVec2D>(0.5f * w, 0.4f * h));
    activeHudEntities.push_back(text);
}

void TGame::StartLevel() {
    SetLevelStartStep(STARTSTEP_STARTED);
    os::Print("Game.StartLevel: " + std::to_string(GetLevelNumber()));
    if (sweetBag)
        sweetBag->Reset();
    if (currentLevel) {
        currentLevel->Reset();
        currentLevel->Start();
    }
    if (auto source = GetAssets()->SimpleSoundSource)
        source->PlayRandomSfx("doorKnocks");
    onStartLevel();
}

int TGame::IsGameOver() {
    if (levelStartStep != STARTSTEP_STARTED || !currentLevel)
        return 0;
    return currentLevel->GetTimeLeft() <= 0 ? 1 : 0;
}

int TGame::Update() {
    const int64_t now = GameTime::MilliSecs();
    // A step may be left within the same update that entered it, so the
    // steps are checked in their order rather than as alternatives.
    if (levelStartStep == STARTSTEP_NONE) {
        if (levelStartStepTime < 0)
            levelStartStepTime = now;
        if (now > levelStartStepTime + STEP_DELAY) {
            PrepareLevel();
            SetLevelStartStep(STARTSTEP_INTRODUCTION);
        }
    }
    if (levelStartStep == STARTSTEP_INTRODUCTION) {
        if (!introductionsToShow.empty() && TMouseManager::GetInstance()->isHit(1)) {
            const std::string key = introductionsToShow.front();
            introductionsToShow.erase(introductionsToShow.begin());
            HandleClickedIntroduction(key);
        }
        if (introductionsToShow.empty())
            StartLevelAnnounce();
    }
    if (levelStartStep == STARTSTEP_ANNOUNCE && now > levelStartStepTime + STEP_DELAY)
        SetLevelStartStep(STARTSTEP_START);
    if (levelStartStep == STARTSTEP_START)
        StartLevel();
    const bool played = levelStartStep == STARTSTEP_STARTED;
    if (played)
        _UpdatePlay();

    if (levelStartStep != STARTSTEP_NONE && currentLevel && currentLevel->IsComplete()) {
        const int number = GetLevelNumber();
        const int64_t points = GetScoreLong() - levelStartScore;
        const int timeLeft = GetShownTimeLeft();
        const int coins = GetCoins();
        onFinishLevel();
        StartLevelFlourish(number, points, timeLeft, GetCoins() - coins);
        SetLevelStartStep(STARTSTEP_NONE);
        auto profile = GetPlayerProfile();
        profile->currentLevelNumber = std::clamp(profile->currentLevelNumber, 0, MAX_LEVEL_NUMBER - 1) + 1;
        TGameConfig::GetInstance().SavePlayerProfile();
        currentLevel = GenerateLevel(profile->currentLevelNumber);
    }
    // Outside play (between two levels, on the pages) the last child's texts
    // still fly off and vanish instead of hanging in the air, and so do the
    // sweets: the one in the hand follows the mouse and, when let go, flies
    // home with the others still on their way there. Nothing is picked up.
    if (!played) {
        UpdateActiveSweets();
        UpdateDraggedSweet();
        _UpdateRelease();
        UpdateActiveScoreEntities();
    }
    UpdateActiveHudEntities();
    return 1;
}

void TGame::_UpdatePlay() {
    if (sweetBag)
        sweetBag->Update();
    if (currentLevel)
        currentLevel->Update();
    UpdateActiveSweets();
    UpdateDraggedSweet();
    UpdateActiveScoreEntities();
    UpdateActiveEntities();
    _UpdatePickUp();
}

void TGame::_UpdatePickUp() {
    TMouseManager* mouse = TMouseManager::GetInstance();
    if (!draggedSweet && mouse->isDown(1)) {
        // Retried every step while the button is held, so a stack that was
        // empty gives its next sweet the moment that one is ready.
        std::shared_ptr<TVec2D> hit = mouse->GetHitPosition(1);
        if (hit && sweetBag) {
            for (const auto& stack : sweetBag->sweetStacks) {
                if (!stack)
                    continue;
                const float x = stack->GetScreenX(), y = stack->GetScreenY();
                if (hit->x >= x && hit->x < x + stack->GetScreenWidth() && hit->y >= y &&
                    hit->y < y + stack->GetScreenHeight()) {
                    DragSweetFromStack(stack);
                    break;
                }
            }
        }
    }
    _UpdateRelease();
}

void TGame::_UpdateRelease() {
    if (!draggedSweet || TMouseManager::GetInstance()->isDown(1))
        return;
    std::shared_ptr<TSweet> sweet = std::move(draggedSweet);
    draggedSweet.reset();
    if (std::find(activeSweets.begin(), activeSweets.end(), sweet) == activeSweets.end())
        activeSweets.push_back(sweet);
    // Asked before the drop, as the drop itself asks: a child that says no
    // sends the sweet home, and the player should see and hear why.
    std::shared_ptr<TGameEntity> target = FindDropSweetTarget(sweet.get());
    const bool refused = target && target->IsA("TSweetReceiver") && !target->TryDropEntity(sweet.get());
    sweet->Drop();
    if (refused)
        onReceiverRefusesSweet(target.get(), sweet->sweetID);
}

int TGame::onReceiverRefusesSweet(TGameEntity* receiver, int sweetID) {
    if (!receiver || !receiver->IsA("TSweetReceiver"))
        return 0;
    static_cast<TSweetReceiver*>(receiver)->Refuse();
    if (auto source = GetAssets()->SimpleSoundSource)
        source->PlayRandomSfx("refuse");
    os::Print("Game.RefusedSweet: " + std::to_string(sweetID));
    return 1;
}

void TGame::_AddBannerText(const std::string& value, int fontSize, float y) {
    const float w = DesignedWidth();
    auto text = std::make_shared<TTextEntity>();
    text->value = value;
    text->area.SetXY(0.5f * w, y);
    text->area.SetWH(1400, -1);
    text->imageCacheMidHandle = 1;
    text->_font = GetBitmapFontManager().Get("announce", fontSize, -1);
    if (!text->_font)
        text->_font = GetBitmapFontManager().Get("score", 40, -1);
    text->color = std::make_shared<TColor>(255, 215, 90);
    text->ResizeToImageCache();
    text->SetLifetime(BANNER_WAIT);
    text->StartAutoMovementToPosition(std::make_shared<TVec2D>(0.5f * w, y - 30.0f));
    activeHudEntities.push_back(text);
}

void TGame::StartLevelFlourish(int levelNumber, int64_t points, int timeLeftMs, int coins) {
    const float w = DesignedWidth(), h = DesignedHeight();
    const float y = 0.42f * h;
    _AddBannerText(TGameTexts::Get("level.done", {std::to_string(levelNumber)}), 72, y);
    _AddBannerText(
        TGameTexts::Get("level.done_details", {MathHelper::DottedLong(std::max<int64_t>(points, 0), "."),
                                               std::to_string(std::max(timeLeftMs, 0) / 1000)}),
        44, y + 95.0f);
    if (auto source = GetAssets()->SimpleSoundSource)
        source->PlayRandomSfx("levelDone");
    // Among the score texts: those are updated between two levels and kept
    // by the next preparation, so a coin never stops in mid-air.
    const int flying = std::clamp(coins, 0, MAX_FLYING_COINS);
    const int64_t now = GameTime::MilliSecs();
    for (int i = 0; i < flying; ++i) {
        const float x = 0.5f * w + (static_cast<float>(i) - 0.5f * static_cast<float>(flying - 1)) * 76.0f;
        auto coin = std::make_shared<TGameCoin>(x, y + 170.0f, w - 60.0f, 106.0f, now, 200 + i * COIN_GAP,
                                                COIN_FLIGHT);
        // The coins earned shared out, the first ones taking what is left over.
        coin->value = coins / flying + (i < coins % flying ? 1 : 0);
        activeScoreEntities.push_back(coin);
    }
}

int TGame::GetShownCoins() {
    // The counter counts a won level's coins up as they land.
    int flying = 0;
    for (const auto& e : activeScoreEntities)
        if (const auto* coin = dynamic_cast<const TGameCoin*>(e.get()); coin && !coin->HasLanded())
            flying += coin->value;
    return GetCoins() - flying;
}

int TGame::DragSweetFromStack(const std::shared_ptr<TSweetStack>& stack) {
    if (draggedSweet || !stack)
        return 0;
    std::shared_ptr<TSweet> sweet = stack->availableSweets.RemoveFirstSweet();
    if (!sweet)
        return 0;
    sweet->Drag();
    sweet->sourceEntity = stack;
    draggedSweet = sweet;
    return 1;
}

std::shared_ptr<TGameEntity> TGame::FindDropSweetTarget(TGameEntity* sweet) {
    if (!sweet)
        return nullptr;
    if (currentLevel) {
        for (int slot = 1; slot <= 4; ++slot) {
            std::shared_ptr<TSweetReceiver> receiver = currentLevel->GetReceiver(slot, 0);
            if (receiver && receiver->Overlaps(sweet))
                return receiver;
        }
    }
    if (sweetBag) {
        for (const auto& stack : sweetBag->sweetStacks) {
            if (stack && stack->Overlaps(sweet))
                return stack;
        }
    }
    return nullptr;
}

void TGame::UpdateDraggedSweet() {
    if (!draggedSweet)
        return;
    draggedSweet->Update();
    if (draggedSweet->IsDead())
        draggedSweet.reset();
}

void TGame::UpdateActiveSweets() {
    _UpdateEntityList(activeSweets);
    // A sweet that came home rests in its stack again, which draws it; kept
    // here it would be drawn twice and, picked again, listed twice.
    std::erase_if(activeSweets, [](const std::shared_ptr<TSweet>& s) {
        return !s->HasState(TSweet::STATE_DRAGGED | TSweet::STATE_AUTO_MOVEMENT | TSweet::STATE_DYING);
    });
}

void TGame::UpdateActiveEntities() {
    _UpdateEntityList(activeEntities);
}

void TGame::UpdateActiveScoreEntities() {
    _UpdateEntityList(activeScoreEntities);
}

void TGame::UpdateActiveHudEntities() {
    _UpdateEntityList(activeHudEntities);
}

void TGame::HandleClickedIntroduction(const std::string& key) {
    const size_t at = key.find("sweet_");
    if (at == std::string::npos)
        return;
    std::string rest = key;
    rest.erase(at, 6);
    const int id = std::atoi(rest.c_str());
    if (id > 0)
        GetPlayerProfile()->SetIntroducedSweet(id, 1);
}

void TGame::_AddScoreText(TGameEntity* receiver, const std::string& value, const char* fontName, float width,
                          float targetY, bool red) {
    auto text = std::make_shared<TTextEntity>();
    text->value = value;
    const float x = receiver->GetScreenX() + 0.5f * receiver->GetScreenWidth();
    const float y = receiver->GetScreenY() + 0.5f * receiver->GetScreenHeight();
    text->area.SetXY(x, y);
    text->area.SetWH(width, -1);
    text->_font = GetBitmapFontManager().Get(fontName, 40, -1);
    if (red)
        text->color = std::make_shared<TColor>(255, 0, 0);
    text->ResizeToImageCache();
    text->StartAutoMovementToPosition(std::make_shared<TVec2D>(DesignedWidth() - 50.0f, targetY));
    // The last sweet of a child gives "1.000" and "250" in one step from one
    // point; flying together they would read as one smeared number.
    int sameStart = 0;
    for (const auto& e : activeScoreEntities) {
        auto* other = dynamic_cast<TTextEntity*>(e.get());
        if (other && other->anim_startTime == text->anim_startTime && other->anim_startPosition.x == x &&
            other->anim_startPosition.y == y)
            ++sameStart;
    }
    if (sameStart > 0)
        text->SetLifetime(sameStart * SCORE_TEXT_GAP);
    activeScoreEntities.push_back(text);
}

int TGame::GetShownTimeLeft() const {
    if (!currentLevel)
        return 0;
    // Until the level starts its clock has not run: a countdown of 0 (or of
    // whatever an earlier start left) during the introductions and the
    // announcement would read as time already up.
    return levelStartStep == STARTSTEP_STARTED ? currentLevel->GetTimeLeft()
                                               : currentLevel->timeToSatisfyLeft;
}

int TGame::onReceiverReceivesSweet(TGameEntity* receiver, int) {
    if (!receiver || !receiver->IsA("TSweetReceiver"))
        return 0;
    AddScore(SCORE_PER_SWEET);
    if (auto source = GetAssets()->SimpleSoundSource)
        source->PlayRandomSfx("addToBag");
    _AddScoreText(receiver, "250", "score", 150, 35, false);
    return 1;
}

int TGame::onFinishReceiver(TGameEntity* receiver) {
    if (!receiver || !receiver->IsA("TSweetReceiver"))
        return 0;
    AddScore(SCORE_PER_RECEIVER);
    _AddScoreText(receiver, "1.000", "score", 150, 35, false);
    return 1;
}

int TGame::onReceiverBecameImpatient(TGameEntity* receiver) {
    if (!receiver || !receiver->IsA("TSweetReceiver"))
        return 0;
    const int level = static_cast<TSweetReceiver*>(receiver)->impatienceLevel;
    if (currentLevel)
        currentLevel->AddTimeLeft(-level);
    _AddScoreText(receiver, std::string("-").append(std::to_string(level)).append("s"), "default", 100, 205,
                  true);
    return 1;
}

int TGame::onFinishLevel() {
    const int number = GetLevelNumber();
    AddCoins(2 * (number / 5 + 1));
    os::Print("finished level " + std::to_string(number));
    return 1;
}

int TGame::onStartLevel() {
    return 0;
}
