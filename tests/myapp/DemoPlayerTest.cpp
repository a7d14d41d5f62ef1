#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/TInputSource.h"
#include "game/TGame.h"
#include "game/TSweet.h"
#include "game/TSweetReceiver.h"
#include "game/TSweetStack.h"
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

TEST(DemoPlayerChoices, TheStackOfTheKindWithTheMostSweetsReadyIsTaken) {
    const std::vector<StackPtr> stacks = {Stack(1, 3), Stack(2, 1), Stack(2, 2), Stack(3, 0), Stack(3, 0)};
    EXPECT_EQ(TDemoPlayer::ChooseStack(stacks, 1), stacks[0]);
    EXPECT_EQ(TDemoPlayer::ChooseStack(stacks, 2), stacks[2]);
    // Nothing ready: the hand waits at the first stack of the kind.
    EXPECT_EQ(TDemoPlayer::ChooseStack(stacks, 3), stacks[3]);
    EXPECT_EQ(TDemoPlayer::ChooseStack(stacks, 4), nullptr);
    EXPECT_EQ(TDemoPlayer::ChooseStack({nullptr, Stack(4, 1)}, 4)->sweetID, 4);
}

TEST(DemoPlayerChoices, TheFirstWishThatCanBeCarriedNowIsChosen) {
    const std::vector<StackPtr> stacks = {Stack(1, 0), Stack(2, 2), Stack(3, 1)};
    auto leaving = Child({2}, TSweetReceiver::STATE_MOVING_OUT);
    auto unknownKind = Child({7});
    auto waitsForOne = Child({1, 3});
    auto second = Child({2});
    TDemoPlayer::TTask task;
    ASSERT_TRUE(TDemoPlayer::ChooseTask({nullptr, leaving, unknownKind, waitsForOne, second}, stacks, task));
    // The child walking out and the kind the bag lacks are skipped; kind 1 is
    // not ready, so the same child's kind 3 is carried first.
    EXPECT_EQ(task.receiver, waitsForOne);
    EXPECT_EQ(task.sweetID, 3);
    EXPECT_EQ(task.stack, stacks[2]);
}

TEST(DemoPlayerChoices, WithNothingReadyTheHandWaitsForTheFirstWish) {
    const std::vector<StackPtr> stacks = {Stack(1, 0), Stack(2, 0)};
    auto first = Child({2, 1});
    TDemoPlayer::TTask task;
    ASSERT_TRUE(TDemoPlayer::ChooseTask({first, Child({1})}, stacks, task));
    EXPECT_EQ(task.receiver, first);
    EXPECT_EQ(task.sweetID, 2);
    EXPECT_EQ(task.stack, stacks[1]);
}

TEST(DemoPlayerChoices, NothingToDoWithoutAChildToServe) {
    const std::vector<StackPtr> stacks = {Stack(1, 3)};
    TDemoPlayer::TTask task;
    EXPECT_FALSE(TDemoPlayer::ChooseTask({}, stacks, task));
    EXPECT_FALSE(
        TDemoPlayer::ChooseTask({Child({1}, TSweetReceiver::STATE_FINISHED), Child({9})}, stacks, task));
    EXPECT_FALSE(TDemoPlayer::ChooseTask({Child({1})}, {}, task));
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

TEST_F(DemoPlayerTest, ThePointerMovesAtAHandsPace) {
    ShowScreen("game");
    auto game = TGame::GetInstance();
    game->levelStartStep = TGame::STARTSTEP_INTRODUCTION;
    game->introductionsToShow = {"welcome"};
    player->Input().SetPointer(0.0f, 0.0f);
    Run(TDemoPlayer::SCREEN_SETTLE_SECONDS + STEP);
    const float x = player->Input().pointerX, y = player->Input().pointerY;
    // One step further the pointer has moved at most one step's distance.
    player->Update(STEP);
    const float dx = player->Input().pointerX - x, dy = player->Input().pointerY - y;
    EXPECT_GT(dx * dx + dy * dy, 0.0f);
    EXPECT_LE(std::sqrt(dx * dx + dy * dy), TDemoPlayer::POINTER_SPEED * STEP + 0.01f);
    game->introductionsToShow.clear();
    game->levelStartStep = TGame::STARTSTEP_NONE;
}

} // namespace
