#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/TInputSource.h"
#include "game/TGame.h"
#include "game/TGameTimeIntervalTimer.h"
#include "game/TSweet.h"
#include "game/TSweetBag.h"
#include "game/TSweetReceiver.h"
#include "game/TSweetStack.h"
#include "myapp/TDemoPlanner.h"
#include "myapp/TDemoPlayer.h"
#include "myapp/TDemoPlayerInput.h"
#include "screens/TScreen.h"
#include "screens/TScreenManager.h"

// The demo player's choices (whom to serve, from which stack) and its input:
// children, stacks and the window's input are stand-ins built by hand.
namespace {

using ReceiverPtr = std::shared_ptr<TSweetReceiver>;
using StackPtr = std::shared_ptr<TSweetStack>;

// The window's input as a test sets it: what a real player does at the same
// time as the demo.
class RealHand : public TInputSource {
public:
    int MouseDown(int) override { return down; }
    int MouseHit(int) override { return hits; }
    float MouseX() override { return 5.0f; }
    float MouseY() override { return 7.0f; }
    int MouseZ() override { return 3; }
    int KeyDown(int key) override { return key == pressedKey ? 1 : 0; }
    int AppSuspended() override { return suspended; }
    void FlushKeys() override { ++flushedKeys; }
    void FlushMouse() override { ++flushedMouse; }
    int down = 0, hits = 0, pressedKey = 0, suspended = 0, flushedKeys = 0, flushedMouse = 0;
};

// A screen that only has its name.
class NamedScreen : public TScreen {
public:
    void Render() override {}
    void Update() override {}
};

ReceiverPtr Child(std::vector<int> wishes, int states = 0) {
    auto child = std::make_shared<TSweetReceiver>();
    child->neededSweetIDs = std::move(wishes);
    child->states = states;
    return child;
}

StackPtr Stack(int sweetID, int ready) {
    auto stack = std::make_shared<TSweetStack>();
    stack->sweetID = sweetID;
    for (int i = 0; i < ready; ++i)
        stack->availableSweets.AddSweetLast(std::make_shared<TSweet>());
    return stack;
}

TEST(DemoPlayerChoices, OnlyChildrenAtTheDoorWithWishesAreServed) {
    struct Case {
        const char* what;
        std::vector<int> wishes;
        int states;
        int serve;
    };
    const Case cases[] = {
        {"standing at the door", {1}, 0, 1},
        {"still walking in", {1}, TSweetReceiver::STATE_MOVING_IN, 1},
        {"receiving", {2, 1}, TSweetReceiver::STATE_RECEIVING, 1},
        {"not yet started", {1}, TSweetReceiver::STATE_WAITING, 0},
        {"walking out", {1}, TSweetReceiver::STATE_MOVING_OUT, 0},
        {"finished", {1}, TSweetReceiver::STATE_FINISHED, 0},
        {"finished and walking out",
         {1},
         TSweetReceiver::STATE_FINISHED | TSweetReceiver::STATE_MOVING_OUT,
         0},
        {"every wish fulfilled", {}, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDemoPlayer::CanServe(*Child(c.wishes, c.states)), c.serve) << c.what;

    auto gone = Child({1});
    gone->Die();
    EXPECT_EQ(TDemoPlayer::CanServe(*gone), 0) << "dead";
}

// A child waiting at the door of `slot` (1 to 4, as the game places them),
// `untilImpatient` seconds before its next penalty.
ReceiverPtr AtDoor(int slot, std::vector<int> wishes, float untilImpatient, int level = 0) {
    auto child = Child(std::move(wishes), TSweetReceiver::STATE_RECEIVING);
    child->area.SetXY(static_cast<float>(slot * 300 + 100), 560.0f);
    child->area.SetWH(200.0f, 250.0f);
    child->impatienceLevel = level;
    TIntervalTimer& timer = *child->impatienceTimer;
    timer.timer +=
        static_cast<int64_t>(untilImpatient * 1000.0f) - static_cast<int64_t>(timer.getTimeUntilAction());
    return child;
}

// A stack in the bag at `x`.
StackPtr InBag(int sweetID, int ready, float x) {
    auto stack = Stack(sweetID, ready);
    stack->area.SetXY(x, 18.0f);
    stack->area.SetWH(100.0f, 80.0f);
    return stack;
}

// A sweet of `sweetID` flying to `child` after a drop.
std::shared_ptr<TSweet> Flying(int sweetID, const ReceiverPtr& child) {
    auto sweet = std::make_shared<TSweet>();
    sweet->sweetID = sweetID;
    sweet->SetState(TSweet::STATE_AUTO_MOVEMENT, 1);
    sweet->targetEntity = child;
    return sweet;
}

// A prepared door: the choice among real children and stacks, from a hand
// resting above the middle of the bag.
class DemoPlayerDoor : public ::testing::Test {
protected:
    int Choose(const std::vector<ReceiverPtr>& children, const std::vector<StackPtr>& stacks,
               const std::vector<std::shared_ptr<TSweet>>& flying = {}, int heldKind = 0) {
        return TDemoPlayer::ChooseTask(children, stacks, flying, 960.0f, 250.0f, heldKind, task);
    }
    TDemoPlayer::TTask task;
};

TEST_F(DemoPlayerDoor, TheChildAboutToGrowImpatientIsServedFirst) {
    const std::vector<StackPtr> stacks = {InBag(1, 2, 700.0f), InBag(5, 2, 900.0f), InBag(6, 2, 1100.0f)};
    // Door order would serve the first child; the fourth has been waiting
    // longest and costs three seconds at its next penalty.
    auto calm = AtDoor(1, {1, 1}, 4.5f);
    auto impatient = AtDoor(4, {6, 5}, 1.5f, 2);
    ASSERT_TRUE(Choose({calm, AtDoor(2, {5}, 3.5f), impatient}, stacks));
    EXPECT_EQ(task.receiver, impatient);
    EXPECT_EQ(task.stack->sweetID, task.sweetID);
    EXPECT_TRUE(impatient->HasNeededSweetBySweetID(task.sweetID));
}

TEST_F(DemoPlayerDoor, AReadySweetGoesBeforeOneStillInProduction) {
    auto empty = InBag(1, 0, 700.0f);
    const std::vector<StackPtr> stacks = {empty, InBag(5, 1, 900.0f)};
    auto waitsForOne = AtDoor(1, {1}, 3.0f);
    auto second = AtDoor(3, {5}, 3.0f);
    ASSERT_TRUE(Choose({waitsForOne, second}, stacks));
    EXPECT_EQ(task.receiver, second);
    EXPECT_EQ(task.sweetID, 5);
}

TEST_F(DemoPlayerDoor, SweetsInTheAirCountAsGiven) {
    const std::vector<StackPtr> stacks = {InBag(1, 3, 700.0f), InBag(5, 3, 900.0f)};
    auto child = AtDoor(2, {1, 5}, 1.0f, 1);
    auto other = AtDoor(3, {5}, 4.0f);
    // The first child's kind 1 is on its way: only its kind 5 is left to
    // bring, and with that in the air too there is nothing more for it.
    ASSERT_TRUE(Choose({child, other}, stacks, {Flying(1, child)}));
    EXPECT_EQ(task.receiver, child);
    EXPECT_EQ(task.sweetID, 5);
    ASSERT_TRUE(Choose({child, other}, stacks, {Flying(1, child), Flying(5, child)}));
    EXPECT_EQ(task.receiver, other);
    EXPECT_FALSE(Choose({child}, stacks, {Flying(1, child), Flying(5, child)}));
    // A sweet flying home is no gift.
    auto home = Flying(1, nullptr);
    home->targetEntity = stacks[0];
    EXPECT_EQ(TDemoPlayer::LookAt(*child, {home}).wishes, (std::vector<int>{1, 5}));
}

TEST_F(DemoPlayerDoor, ASweetInTheHandGoesOnlyToAChildThatWantsIt) {
    const std::vector<StackPtr> stacks = {InBag(1, 1, 700.0f), InBag(5, 1, 900.0f)};
    auto wantsOne = AtDoor(1, {1}, 0.5f, 3);
    auto wantsFive = AtDoor(4, {5, 5}, 5.0f);
    ASSERT_TRUE(Choose({wantsOne, wantsFive}, stacks, {}, 5));
    EXPECT_EQ(task.receiver, wantsFive);
    EXPECT_EQ(task.stack, nullptr) << "nothing to fetch";
    EXPECT_FALSE(Choose({wantsOne}, stacks, {}, 5)) << "nobody wants it: it goes home";
}

TEST_F(DemoPlayerDoor, OnlyChildrenAtTheDoorAndKindsInTheBagAreChosen) {
    const std::vector<StackPtr> stacks = {InBag(1, 3, 700.0f)};
    EXPECT_FALSE(Choose({}, stacks));
    EXPECT_FALSE(Choose({Child({1}, TSweetReceiver::STATE_FINISHED), AtDoor(2, {9}, 0.5f, 4)}, stacks));
    EXPECT_FALSE(Choose({AtDoor(1, {1}, 1.0f)}, {}));
    // A child still walking in may be served on its way.
    auto walking = Child({1}, TSweetReceiver::STATE_MOVING_IN);
    walking->area.SetXY(700.0f, 900.0f);
    walking->SetTarget(700.0f, 810.0f);
    ASSERT_TRUE(Choose({nullptr, walking}, stacks));
    EXPECT_EQ(task.receiver, walking);
    EXPECT_GT(TDemoPlayer::LookAt(*walking, {}).penaltyIn, TDemoPlanner::PATIENCE_SECONDS)
        << "its patience starts at the door";
}

TEST_F(DemoPlayerDoor, ASweetIsLetGoOnlyWellInsideTheChild) {
    auto child = AtDoor(2, {1}, 3.0f);
    float x, y;
    TDemoPlayer::DropPoint(*child, x, y);
    EXPECT_TRUE(TDemoPlayer::IsOverChild(*child, x, y));
    const struct {
        float x, y;
    } outside[] = {
        {child->area.GetX() + 10.0f, y}, {x, child->area.GetY() + 5.0f}, {x - 300.0f, y}, {x, 1079.0f}};
    for (const auto& p : outside)
        EXPECT_FALSE(TDemoPlayer::IsOverChild(*child, p.x, p.y)) << p.x << ", " << p.y;
}

TEST(DemoPlayerInputTest, TheDemosHandReplacesTheRealMouse) {
    auto real = std::make_shared<RealHand>();
    real->down = 1;
    real->hits = 4;
    TDemoPlayerInput input(real);
    input.Poll();
    EXPECT_EQ(input.MouseDown(1), 0);
    EXPECT_EQ(input.MouseHit(1), 0);
    EXPECT_EQ(input.MouseZ(), 0);

    input.SetPointer(300.0f, 400.0f);
    EXPECT_FLOAT_EQ(input.MouseX(), 300.0f);
    EXPECT_FLOAT_EQ(input.MouseY(), 400.0f);

    // One press is one hit, however long it is held; the counter is read away.
    input.SetButton(1);
    input.SetButton(1);
    EXPECT_EQ(input.MouseDown(1), 1);
    EXPECT_EQ(input.MouseDown(2), 0);
    EXPECT_EQ(input.MouseHit(1), 1);
    EXPECT_EQ(input.MouseHit(1), 0);
    input.SetButton(0);
    input.SetButton(1);
    input.FlushMouse();
    EXPECT_EQ(input.MouseHit(1), 0) << "flushed";
    EXPECT_EQ(real->flushedMouse, 1);
}

TEST(DemoPlayerInputTest, EscapeIsTheDemosOtherKeysAndFocusAreTheWindows) {
    auto real = std::make_shared<RealHand>();
    TDemoPlayerInput input(real);
    real->pressedKey = TDemoPlayerInput::KEY_ESCAPE;
    EXPECT_EQ(input.KeyDown(TDemoPlayerInput::KEY_ESCAPE), 0);
    EXPECT_EQ(input.Wrapped().KeyDown(TDemoPlayerInput::KEY_ESCAPE), 1);
    input.SetEscape(1);
    EXPECT_EQ(input.KeyDown(TDemoPlayerInput::KEY_ESCAPE), 1);

    real->pressedKey = 123;
    EXPECT_EQ(input.KeyDown(123), 1);
    real->suspended = 1;
    EXPECT_EQ(input.AppSuspended(), 1);
    input.FlushKeys();
    EXPECT_EQ(real->flushedKeys, 1);

    TDemoPlayerInput alone(nullptr);
    EXPECT_EQ(alone.Wrapped().KeyDown(TDemoPlayerInput::KEY_ESCAPE), 0);
}

// The player with its input installed, on a screen of the given name.
class DemoPlayerTest : public ::testing::Test {
protected:
    static constexpr float STEP = 1.0f / 30.0f;

    void SetUp() override {
        real = std::make_shared<RealHand>();
        player = std::make_unique<TDemoPlayer>(real);
    }
    void TearDown() override {
        player.reset();
        TScreenManager::GetInstance()->SetCurrent(nullptr);
    }
    void ShowScreen(const std::string& name) {
        auto screen = std::make_shared<NamedScreen>();
        screen->Init(name);
        TScreenManager::GetInstance()->SetCurrent(screen);
        screens.push_back(screen);
    }
    // Steps the player; the number of presses the managers would have seen.
    int Run(float seconds) {
        int presses = 0;
        for (float t = 0; t < seconds; t += STEP) {
            player->Update(STEP);
            presses += TInputSource::Get()->MouseHit(1);
        }
        return presses;
    }

    std::shared_ptr<RealHand> real;
    std::unique_ptr<TDemoPlayer> player;
    std::vector<std::shared_ptr<TScreen>> screens;
};

TEST_F(DemoPlayerTest, ItsInputIsWhatTheManagersReadUntilItEnds) {
    EXPECT_EQ(TInputSource::Get(), &player->Input());
    player.reset();
    EXPECT_EQ(TInputSource::Get(), real.get());
}

TEST_F(DemoPlayerTest, IntroductionPagesAreClickedAwayOneByOne) {
    ShowScreen("game");
    auto game = TGame::GetInstance();
    game->levelStartStep = TGame::STARTSTEP_INTRODUCTION;
    game->introductionsToShow = {"welcome", "sweet_1"};
    // The screen's fade first, then one click per interval: never two pages
    // with one click.
    EXPECT_EQ(Run(TDemoPlayer::SCREEN_SETTLE_SECONDS - 0.1f), 0);
    EXPECT_EQ(Run(3.0f), 4);
    EXPECT_EQ(player->Input().buttonDown, 0) << "every press let go";

    // Once the pages are gone it stops clicking.
    game->introductionsToShow.clear();
    game->levelStartStep = TGame::STARTSTEP_ANNOUNCE;
    EXPECT_EQ(Run(2.0f), 0);
    game->levelStartStep = TGame::STARTSTEP_NONE;
}

TEST_F(DemoPlayerTest, TheGameOverScreenIsLeftWithEscape) {
    ShowScreen("gameover");
    Run(TDemoPlayer::GAMEOVER_SECONDS - 0.2f);
    EXPECT_EQ(player->Input().escapeDown, 0) << "the picture is shown first";
    bool pressed = false;
    for (int i = 0; i < 30 && !pressed; ++i) {
        player->Update(STEP);
        pressed = player->Input().escapeDown != 0;
    }
    EXPECT_TRUE(pressed);
    Run(0.3f);
    EXPECT_EQ(player->Input().escapeDown, 0) << "a tap, not a held key";
    // Its own Escape is not taken for the player's.
    EXPECT_EQ(player->StopRequested(), 0);
}

TEST_F(DemoPlayerTest, ARealEscapeStopsIt) {
    ShowScreen("startscreen");
    Run(0.5f);
    EXPECT_EQ(player->StopRequested(), 0);
    real->pressedKey = TDemoPlayerInput::KEY_ESCAPE;
    player->Update(STEP);
    EXPECT_EQ(player->StopRequested(), 1);
}

TEST_F(DemoPlayerTest, ThePointerMovesInASmoothStrokeAtAHandsPace) {
    ShowScreen("game");
    auto game = TGame::GetInstance();
    game->levelStartStep = TGame::STARTSTEP_INTRODUCTION;
    game->introductionsToShow = {"welcome"};
    player->Input().SetPointer(0.0f, 0.0f);
    // Until the screen has settled the hand rests, then it heads for the
    // page (960, 600): slow at first, quickest midway, slow again, never
    // faster than a hand, there in about the time the planner reckons with.
    Run(TDemoPlayer::SCREEN_SETTLE_SECONDS - STEP);
    std::vector<float> steps;
    float x = player->Input().pointerX, y = player->Input().pointerY;
    for (int i = 0; i < 60 && (x != 960.0f || y != 600.0f); ++i) {
        player->Update(STEP);
        const float nx = player->Input().pointerX, ny = player->Input().pointerY;
        const float step = std::hypot(nx - x, ny - y);
        EXPECT_LE(step, TDemoPlayer::MAX_POINTER_SPEED * STEP + 0.01f);
        if (step > 0.0f || !steps.empty())
            steps.push_back(step);
        x = nx;
        y = ny;
    }
    EXPECT_FLOAT_EQ(x, 960.0f);
    EXPECT_FLOAT_EQ(y, 600.0f);
    ASSERT_GE(steps.size(), 5u);
    const float reckoned = TDemoPlanner::MoveSeconds(std::hypot(960.0f, 600.0f));
    EXPECT_LE(steps.size() * STEP, reckoned + 2 * STEP);
    const float middle = steps[steps.size() / 2];
    EXPECT_LT(steps.front(), middle / 3.0f);
    EXPECT_LT(steps.back(), middle / 3.0f);
    game->introductionsToShow.clear();
    game->levelStartStep = TGame::STARTSTEP_NONE;
}

TEST_F(DemoPlayerTest, WithNothingToCarryTheHandRestsInSightBelowTheBag) {
    ShowScreen("game");
    auto game = TGame::GetInstance();
    auto bag = std::make_shared<TSweetBag>();
    bag->area.SetXY(700.0f, 10.0f);
    bag->area.SetWH(520.0f, TSweetBag::HEIGHT);
    game->sweetBag = bag;
    game->levelStartStep = TGame::STARTSTEP_STARTED;
    player->Input().SetPointer(960.0f, 800.0f);
    Run(2.0f);
    EXPECT_FLOAT_EQ(player->Input().pointerX, 960.0f);
    EXPECT_GT(player->Input().pointerY, 10.0f + TSweetBag::HEIGHT);
    EXPECT_LT(player->Input().pointerY, 540.0f);
    EXPECT_EQ(player->Input().buttonDown, 0);
    game->sweetBag.reset();
    game->levelStartStep = TGame::STARTSTEP_NONE;
}

} // namespace
