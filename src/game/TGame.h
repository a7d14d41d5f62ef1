#pragma once
// The game controller: builds levels from the level table, takes each level
// through its start sequence (preparation, introduction pages, announcement),
// turns the mouse into picking up and dropping sweets, keeps score, coins and
// time penalties in the player profile and draws the play screen with its
// head-up display and the introduction paper.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/TGameBase.h"

class TGameEntity;
class TGameLevel;
class TPlayerProfile;
class TSprite;
class TSweet;
class TSweetBag;
class TSweetStack;

class TGame : public TGameBase {
public:
    static constexpr int STARTSTEP_NONE = 0;
    static constexpr int STARTSTEP_INTRODUCTION = 1;
    static constexpr int STARTSTEP_ANNOUNCE = 2;
    static constexpr int STARTSTEP_START = 3;
    static constexpr int STARTSTEP_STARTED = 4;

    // Pause before a level is prepared and between announcement and start.
    static constexpr int STEP_DELAY = 1500;
    // Level numbers beyond this only come from a damaged profile; they are
    // played as this level (hundreds of hours beyond real play).
    static constexpr int MAX_LEVEL_NUMBER = 9999;

    static constexpr int SCORE_PER_SWEET = 250;
    static constexpr int SCORE_PER_RECEIVER = 1000;
    // How long a score text waits behind one that the same child gave in the
    // same step, so that the two rise one after the other.
    static constexpr int SCORE_TEXT_GAP = 300;
    // The flourish of a won level lives inside the STEP_DELAY pause that
    // follows it: the banner is gone before the next level is prepared.
    static constexpr int BANNER_WAIT = 650;
    static constexpr int COIN_FLIGHT = 600;
    static constexpr int COIN_GAP = 120;
    // More coins than this fly as this many.
    static constexpr int MAX_FLYING_COINS = 5;

    TGame();
    ~TGame() override;

    // The shared controller; replaces a plain base instance.
    static std::shared_ptr<TGame> GetInstance();

    TGame* Initialize() override;
    std::shared_ptr<TGameEntity> FindDropSweetTarget(TGameEntity* sweet) override;
    int Render() override;
    int Update() override;
    int IsGameOver() override;
    int onFinishLevel() override;
    int onStartLevel() override;
    int onFinishReceiver(TGameEntity* receiver) override;
    int onReceiverBecameImpatient(TGameEntity* receiver) override;
    int onReceiverReceivesSweet(TGameEntity* receiver, int sweetID) override;

    virtual TGame* InitializeFromBase(TGameBase* old);
    virtual void StartNewGame();
    virtual void StartOldGame();
    // Numbers beyond +-MAX_LEVEL_NUMBER are clamped; 0 and below make a
    // random level.
    static std::shared_ptr<TGameLevel> GenerateLevel(int levelNumber);
    // 0 when the step is already the current one.
    virtual int SetLevelStartStep(int step);
    virtual void PrepareLevel();
    virtual void StartLevelAnnounce();
    virtual void StartLevel();

    virtual std::shared_ptr<TPlayerProfile> GetPlayerProfile();
    // Low 32 bits of the profile's score; GetScoreLong is the whole score.
    virtual int GetScore();
    int64_t GetScoreLong();
    virtual void AddScore(int points);
    virtual int GetCoins();
    // The coins the head-up display shows: those of a won level still flying
    // to the counter are not in it yet.
    int GetShownCoins();
    virtual void AddCoins(int coins);
    // The countdown the head-up display shows, in ms: the level's whole
    // allowance until its clock starts, then its time left.
    int GetShownTimeLeft() const;
    // The profile's level number clamped to the playable range.
    int GetLevelNumber();

    virtual int DragSweetFromStack(const std::shared_ptr<TSweetStack>& stack);
    // A sweet was dropped on a child that does not want it (it flies home).
    virtual int onReceiverRefusesSweet(TGameEntity* receiver, int sweetID);
    // The banner, the coins and the jingle of a won level.
    virtual void StartLevelFlourish(int levelNumber, int64_t points, int timeLeftMs, int coins);

    // Updates every living entity; those found dead are removed after the pass.
    template <class T> static void _UpdateEntityList(std::vector<std::shared_ptr<T>>& list);
    virtual void UpdateDraggedSweet();
    virtual void UpdateActiveSweets();
    virtual void UpdateActiveEntities();
    virtual void UpdateActiveScoreEntities();
    virtual void UpdateActiveHudEntities();

    virtual void RenderBackground();
    virtual void RenderHud();
    virtual void RenderActiveSweets();
    virtual void RenderDraggedSweet();
    virtual void RenderActiveEntities();
    virtual void RenderActiveScoreEntities();
    virtual void RenderActiveHudEntities();
    virtual void RenderPaper(const std::string& title, const std::string& text,
                             const std::shared_ptr<TSprite>& sprite);
    virtual void RenderIntroduceSweet(int sweetID);
    virtual void RenderWelcome();
    virtual void HandleClickedIntroduction(const std::string& key);

    // Title and text of a kind's introduction page.
    static std::string GetIntroductionTitle(int sweetID);
    static std::string GetIntroductionText(int sweetID);

    std::shared_ptr<TSweetBag> sweetBag;
    std::vector<std::shared_ptr<TSweet>> activeSweets;
    std::shared_ptr<TSweet> draggedSweet;
    int64_t levelStartStepTime = -1;
    int levelStartStep = STARTSTEP_NONE;
    std::shared_ptr<TGameLevel> currentLevel;
    std::vector<std::shared_ptr<TGameEntity>> activeEntities;
    std::vector<std::shared_ptr<TGameEntity>> activeScoreEntities;
    std::vector<std::shared_ptr<TGameEntity>> activeHudEntities;
    int initialized = 0;
    std::vector<std::string> introductionsToShow;
    // The score when the level was prepared: the points of a won level.
    int64_t levelStartScore = 0;

private:
    void _UpdatePlay();
    void _UpdatePickUp();
    // A dragged sweet whose button is up goes to `activeSweets` and is dropped.
    void _UpdateRelease();
    void _AddScoreText(TGameEntity* receiver, const std::string& value, const char* fontName, float width,
                       float targetY, bool red);
    // Empties the field's lists (the score texts only with `scoreTexts`) and
    // the pages still to show.
    void _ClearField(int scoreTexts);
    // The bag for the current level's kinds, centred.
    void _BuildBag();
    void _CentreBag();
    void _RenderHudText(const std::string& text, float y);
    void _AddBannerText(const std::string& value, int fontSize, float y);
};

template <class T> void TGame::_UpdateEntityList(std::vector<std::shared_ptr<T>>& list) {
    // Entities may die while updated: each is held while it updates, and the
    // dead are dropped only after the pass.
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        std::shared_ptr<T> entity = list[i];
        if (entity && entity->IsAlive())
            entity->Update();
    }
    std::erase_if(list, [](const std::shared_ptr<T>& e) { return !e || e->IsDead(); });
}
