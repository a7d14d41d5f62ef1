/*
 * Checks how screens hand over to each other through their faders, on a manager shared by the
 * whole test program. A test starts a fade on a screen, drives it by hand one update at a time,
 * and then compares manager state and a log of screen calls with what is expected. When a fade-out
 * ends, the old screen is killed and the next one is prepared, which makes it current and starts
 * its own fade-in. The fixture empties manager and log before each of its tests, since both
 * outlive a single test. The fader tests at the end work on a bare fader without any screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/TGraphicsManager.h"
#include "core/TDeltaTimer.h"
#include "screens/TFrameScreenService.h"
#include "screens/TLayer.h"
#include "screens/TScreen.h"
#include "screens/TScreenManager.h"

struct TScreenManagerTestAccess {
    // The constructor is expected to end the process, so this belongs only inside a death test,
    // which runs it in a child process.
    static void MakeSecond() { TScreenManager second; }
};

namespace {

// Calls in the order they happened. Tests compare the whole vector, so a missing, extra or swapped
// call fails. Many clear it midway to look only at what follows.
std::vector<std::string> events;

// Logs each hook as "name.Hook". All overrides but PrepareStart replace the base behaviour
// entirely; that one must still reach the base, which makes the screen current and starts the
// requested fade-in.
class TTestScreen : public TScreen {
public:
    void Render() override { events.push_back(name + ".Render"); }
    void Update() override { events.push_back(name + ".Update"); }
    void Kill() override { events.push_back(name + ".Kill"); }
    void RunAfterFadeIn() override { events.push_back(name + ".FadedIn"); }
    void PrepareStart() override {
        // Logged before the base call, so the entry comes ahead of anything the base start sets
        // off.
        events.push_back(name + ".PrepareStart");
        TScreen::PrepareStart();
    }
    void AdjustFadeEffects(TScreen* from, TScreen* to) override {
        events.push_back(name + ".Adjust(" + (from ? from->name : "-") + "," + (to ? to->name : "-") + ")");
    }
};

// Screens are made under shared ownership because PrepareStart can only make such a screen
// current; one on the stack leaves the manager without a current screen.
std::shared_ptr<TTestScreen> MakeScreen(const std::string& name) {
    auto s = std::make_shared<TTestScreen>();
    s->Init(name);
    return s;
}

// A layer entity that notes its drawing.
class TNoteEntity : public TEntity {
public:
    void Render(float, float, const AlignRef&) override { events.push_back("draw " + name); }
};

class TScreenTest : public ::testing::Test {
protected:
    // Fade tests count steps, so the timer is set to the same rate each time; another rate would
    // move the step on which a fade ends.
    void SetUp() override {
        TDeltaTimer::GetInstance().Init(30, 30, 60);
        TScreenManager::GetInstance()->Clear();
        events.clear();
    }
    void TearDown() override { TScreenManager::GetInstance()->Clear(); }

    // What the application's update step does with the current screen's fader.
    static void StepFader() {
        // This local shared pointer keeps the screen alive while its fader's Update may replace it
        // as the current one. The current screen is looked up anew on each call, so after a switch
        // the next call steps the new screen's fader.
        auto current = TScreenManager::GetInstance()->GetCurrent();
        if (current)
            if (TScreenFader* f = current->GetFadingEffect())
                f->Update();
    }

    TScreenManager* manager = TScreenManager::GetInstance();
};

// The key is the second argument, or the screen's own name if that is empty. "Game" stored as
// "ingame" is therefore not found as "game". A key differing only in case replaces the entry, so
// the count stays at 2, and a null screen is ignored.
TEST_F(TScreenTest, RegistrationByNameIgnoresCase) {
    auto start = MakeScreen("startscreen");
    auto game = MakeScreen("Game");
    manager->Set(start, "");
    manager->Set(game, "ingame");
    EXPECT_EQ(manager->Get("STARTSCREEN"), start);
    EXPECT_EQ(manager->Get("InGame"), game);
    EXPECT_EQ(manager->Get("game"), nullptr);
    EXPECT_EQ(manager->Get(""), nullptr);

    auto replacement = MakeScreen("StartScreen");
    manager->Set(replacement, "");
    EXPECT_EQ(manager->Get("startscreen"), replacement);
    EXPECT_EQ(manager->screens.size(), 2u);
    manager->Set(nullptr, "x");
    EXPECT_EQ(manager->screens.size(), 2u);
    EXPECT_EQ(start->ToString(), "TScreen:startscreen");
}

// A null current screen leaves the exit screen unset. The first real one fills it, and later ones
// don't change it.
TEST_F(TScreenTest, FirstCurrentScreenAlsoBecomesTheExitScreen) {
    auto a = MakeScreen("a");
    auto b = MakeScreen("b");
    manager->SetCurrent(nullptr);
    EXPECT_EQ(manager->GetExit(), nullptr);
    manager->SetCurrent(a);
    EXPECT_EQ(manager->GetExit(), a);
    manager->SetCurrent(b);
    EXPECT_EQ(manager->GetCurrent(), b);
    EXPECT_EQ(manager->GetExit(), a);
}

TEST_F(TScreenTest, ExplicitExitScreenIsKept) {
    auto a = MakeScreen("a");
    auto quit = MakeScreen("quit");
    manager->SetExit(quit);
    manager->SetCurrent(a);
    EXPECT_EQ(manager->GetExit(), quit);
}

// At thirty updates a second 0.2 s makes six steps; the screen is still the old one after the
// sixth, and the switch comes with the seventh.
TEST_F(TScreenTest, FadeOfPointTwoSecondsEndsOnTheSeventhStep) {
    auto a = MakeScreen("a");
    auto b = MakeScreen("b");
    a->PrepareStart();
    events.clear();
    a->FadeToScreen(b, 0.2f, 1);
    // Both screens are told before the fade runs, each given only the other side: the leaving one
    // its target, the coming one its origin.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Adjust(-,b)", "b.Adjust(a,-)"}));
    EXPECT_EQ(manager->GetNext(), b);
    EXPECT_EQ(b->autoFadeIn, 1);
    EXPECT_FLOAT_EQ(b->autoFadeDuration, 0.2f);
    ASSERT_EQ(a->IsFading(), 1);
    EXPECT_EQ(a->GetFadingEffect()->fadeOut, 1);

    events.clear();
    for (int step = 1; step <= 6; ++step) {
        StepFader();
        EXPECT_EQ(manager->GetCurrent(), a) << "step " << step;
    }
    EXPECT_TRUE(events.empty());
    StepFader();
    EXPECT_EQ(events, (std::vector<std::string>{"a.Kill", "b.PrepareStart"}));
    EXPECT_EQ(manager->GetCurrent(), b);
    // The switch also registers the new screen under its name; the test itself never called Set
    // for it.
    EXPECT_EQ(manager->Get("B"), b);
    EXPECT_EQ(a->IsFading(), 0);

    // The next screen fades in over the same duration.
    ASSERT_EQ(b->IsFading(), 1);
    // The request is used up by the start, so starting this screen again later does not fade it in
    // a second time.
    EXPECT_EQ(b->autoFadeIn, 0);
    EXPECT_EQ(b->GetFadingEffect()->fadeOut, 0);
    events.clear();
    for (int step = 1; step <= 6; ++step)
        StepFader();
    EXPECT_TRUE(events.empty());
    StepFader();
    EXPECT_EQ(events, (std::vector<std::string>{"b.FadedIn"}));
    EXPECT_EQ(b->IsFading(), 0);
}

// A refused call must leave no trace: neither the manager's next screen nor the target's fade-in
// request may change. After Stop the fade to b is accepted, and the one to c is refused in turn,
// so the duration stays 0.2.
TEST_F(TScreenTest, FadeToScreenWhileFadingChangesNothing) {
    auto a = MakeScreen("a");
    auto b = MakeScreen("b");
    auto c = MakeScreen("c");
    a->PrepareStart();
    a->FadeIn(0.5f);
    ASSERT_EQ(a->IsFading(), 1);
    a->FadeToScreen(b, 0.2f, 1);
    EXPECT_EQ(manager->GetNext(), nullptr);
    EXPECT_EQ(b->autoFadeIn, 0);

    a->GetFadingEffect()->Stop();
    a->FadeToScreen(b, 0.2f, 1);
    a->FadeToScreen(c, 0.3f, 1);
    EXPECT_EQ(manager->GetNext(), b);
    EXPECT_EQ(c->autoFadeIn, 0);
    EXPECT_FLOAT_EQ(a->GetFadingEffect()->duration, 0.2f);
}

TEST_F(TScreenTest, NullTargetFadesToTheExitScreenOrNowhere) {
    auto a = MakeScreen("a");
    // No exit screen: there is nothing to fade to.
    a->FadeToScreen(nullptr, 0.2f, 1);
    EXPECT_EQ(a->IsFading(), 0);
    EXPECT_EQ(manager->GetNext(), nullptr);

    auto quit = MakeScreen("quit");
    manager->SetExit(quit);
    a->FadeToScreen(nullptr, 0.2f, 1);
    EXPECT_EQ(a->IsFading(), 1);
    EXPECT_EQ(manager->GetNext(), quit);
}

TEST_F(TScreenTest, FadeOutWithoutNextScreenKeepsTheScreen) {
    auto a = MakeScreen("a");
    a->PrepareStart();
    // Started on the fader directly, so no next screen is set. The 0.1 s fade lasts three steps
    // and ends on the fourth; the fifth shows that Kill is not called twice.
    a->fadeInEffect->Start(0.1f, 1, 1);
    for (int i = 0; i < 5; ++i)
        StepFader();
    EXPECT_EQ(manager->GetCurrent(), a);
    EXPECT_EQ(events, (std::vector<std::string>{"a.PrepareStart", "a.Kill"}));
}

// With a fader of its own for leaving, the fade-in one must stay idle. The last argument, 0, ends
// up in the fader's allowScreenUpdate.
TEST_F(TScreenTest, SeparateFadeOutEffectIsUsedAndStopped) {
    auto a = MakeScreen("a");
    auto b = MakeScreen("b");
    a->fadeOutEffect = std::make_shared<TScreenFader>();
    a->PrepareStart();
    a->FadeToScreen(b, 0.1f, 0);
    EXPECT_EQ(a->GetFadingEffect(), a->fadeOutEffect.get());
    EXPECT_EQ(a->fadeOutEffect->allowScreenUpdate, 0);
    EXPECT_EQ(a->fadeInEffect->active, 0);
    for (int i = 0; i < 4; ++i)
        StepFader();
    EXPECT_EQ(manager->GetCurrent(), b);
    EXPECT_EQ(a->fadeOutEffect->active, 0);
}

// "exit" is a special name that leads to the exit screen in 0.2 s, whatever duration was passed; a
// registered name takes the caller's 0.7 s. An unknown name, an empty one, or "exit" without an
// exit screen starts no fade.
TEST_F(TScreenTest, BackFollowsTheBackScreenName) {
    struct Case {
        const char* backName;
        bool registerTarget;
        bool exitSet;
        const char* expectNext; // "" = no fade
        float expectDuration;
    } cases[] = {
        {"", true, true, "", 0},
        {"nowhere", false, true, "", 0},
        {"target", true, true, "target", 0.7f},
        {"TARGET", true, true, "target", 0.7f},
        {"exit", true, true, "quit", 0.2f},
        {"exit", true, false, "", 0},
    };
    for (const auto& c : cases) {
        manager->Clear();
        auto a = MakeScreen("a");
        auto target = MakeScreen("target");
        if (c.registerTarget)
            manager->Set(target, "");
        if (c.exitSet)
            manager->SetExit(MakeScreen("quit"));
        a->backScreenName = c.backName;
        a->Back(0.7f, 1);
        auto next = manager->GetNext();
        if (std::string(c.expectNext).empty()) {
            EXPECT_EQ(a->IsFading(), 0) << c.backName;
            EXPECT_EQ(next, nullptr) << c.backName;
        } else {
            ASSERT_NE(next, nullptr) << c.backName;
            EXPECT_EQ(next->name, c.expectNext);
            EXPECT_FLOAT_EQ(a->GetFadingEffect()->duration, c.expectDuration) << c.backName;
        }
    }
}

TEST_F(TScreenTest, PrepareStartFadesInOnlyWhenAsked) {
    auto a = MakeScreen("a");
    a->PrepareStart();
    EXPECT_EQ(a->IsFading(), 0);
    a->autoFadeIn = 1;
    a->autoFadeDuration = 0.4f;
    a->PrepareStart();
    ASSERT_EQ(a->IsFading(), 1);
    EXPECT_FLOAT_EQ(a->GetFadingEffect()->duration, 0.4f);
    EXPECT_EQ(a->autoFadeIn, 0);
}

// A negative duration means the screen's autoFadeDuration. FadeIn sets the direction but leaves
// allowScreenUpdate as it was.
TEST_F(TScreenTest, FadeInKeepsTheFadersOwnUpdatePermission) {
    auto a = MakeScreen("a");
    a->fadeInEffect->allowScreenUpdate = 0;
    a->FadeIn(-1);
    EXPECT_FLOAT_EQ(a->fadeInEffect->duration, a->autoFadeDuration);
    EXPECT_EQ(a->fadeInEffect->allowScreenUpdate, 0);
    EXPECT_EQ(a->fadeInEffect->fadeOut, 0);
}

// Layers with negative z are background, zero and above foreground. They are added out of order to
// show that each group draws by rising z, and a hidden entity would appear in the log by its name.
TEST_F(TScreenTest, LayersRenderBehindAndInFront) {
    auto a = MakeScreen("a");
    auto add = [&](const char* layerName, int z, const char* entityName) {
        auto layer = std::make_shared<TLayer>(layerName, z);
        auto e = std::make_shared<TNoteEntity>();
        e->name = entityName;
        layer->AddEntity(e);
        auto hidden = std::make_shared<TNoteEntity>();
        hidden->name = std::string(entityName) + "-hidden";
        hidden->SetVisible(0);
        layer->AddEntity(hidden);
        a->AddLayer(layer);
    };
    add("front", 3, "f3");
    add("sky", -5, "b5");
    add("ground", 0, "f0");
    add("hills", -1, "b1");
    a->RenderBackgroundLayers();
    EXPECT_EQ(events, (std::vector<std::string>{"draw b5", "draw b1"}));
    events.clear();
    a->RenderForegroundLayers();
    EXPECT_EQ(events, (std::vector<std::string>{"draw f0", "draw f3"}));
}

TEST_F(TScreenTest, PrepareStartOfAScreenNotSharedDoesNotCrash) {
    TTestScreen local;
    local.Init("local");
    local.PrepareStart();
    EXPECT_EQ(manager->GetCurrent(), nullptr);
}

TEST_F(TScreenTest, ServiceReportsNothingWithoutAScreen) {
    TFrameScreenService service;
    EXPECT_EQ(service.HasCurrentScreen(), 0);
    EXPECT_EQ(service.HasFader(), 0);
    EXPECT_EQ(service.IsFading(), 0);
    EXPECT_EQ(service.FaderAllowsScreenUpdate(), 0);
    service.UpdateFader();
    service.UpdateScreen();
    service.RenderFader();
    EXPECT_TRUE(events.empty());
}

TEST_F(TScreenTest, ServiceSwitchesAwayFromAScreenNobodyElseHolds) {
    TFrameScreenService service;
    {
        auto a = MakeScreen("a");
        manager->SetCurrent(a);
        manager->SetExit(MakeScreen("b"));
        // The null target resolves to exit screen "b". When the block closes, the local pointer to
        // "a" goes too, so the switch releases a screen while its own fader is still updating.
        a->FadeToScreen(nullptr, 0.0f, 0);
    }
    // Only the manager holds "a" now; its own fader's end replaces it.
    ASSERT_EQ(service.HasFader(), 1);
    EXPECT_EQ(service.FaderAllowsScreenUpdate(), 0);
    service.UpdateFader();
    EXPECT_EQ(manager->GetCurrent()->name, "b");
    EXPECT_EQ(events,
              (std::vector<std::string>{"a.Adjust(-,b)", "b.Adjust(a,-)", "a.Kill", "b.PrepareStart"}));
    // The fade-in of no length ends at the next step.
    EXPECT_EQ(service.IsFading(), 1);
    service.UpdateFader();
    EXPECT_EQ(service.IsFading(), 0);
    service.UpdateScreen();
    EXPECT_EQ(events.back(), "b.Update");
}

// Time gone over duration, held within 0 and 1: 0.1 of 0.2 gives 0.5, while 0.5 of 0.2 would be
// 2.5 and gives 1. A zero or negative duration counts as finished instead of being divided by.
// Fading in, coverage runs the other way, from 1 down to 0.
TEST(TScreenFaderTest, ProgressIsClampedAndZeroLengthIsDone) {
    struct Case {
        float duration, timeGone, progress;
    } cases[] = {
        {0.2f, 0.1f, 0.5f}, {0.2f, 0.5f, 1.0f}, {0.2f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 1.0f}};
    for (const auto& c : cases) {
        TScreenFader f;
        f.duration = c.duration;
        f.timeGone = c.timeGone;
        EXPECT_FLOAT_EQ(f.GetProgress(), c.progress) << c.duration << " " << c.timeGone;
        f.fadeOut = 0;
        EXPECT_FLOAT_EQ(f.GetCoverage(), 1.0f - c.progress);
    }
}

TEST(TScreenFaderTest, StartIsIgnoredWhileActive) {
    TScreenFader f;
    f.Start(0.5f, 0, 0);
    // Set by hand so that a restart would show: an ignored Start keeps 0.25, an accepted one goes
    // back to 0.
    f.timeGone = 0.25f;
    f.Start(2.0f, 1, 1);
    EXPECT_FLOAT_EQ(f.duration, 0.5f);
    EXPECT_EQ(f.fadeOut, 0);
    EXPECT_EQ(f.allowScreenUpdate, 0);
    EXPECT_FLOAT_EQ(f.timeGone, 0.25f);
    f.Stop();
    f.Start(2.0f, 1, 1);
    EXPECT_FLOAT_EQ(f.timeGone, 0.0f);
    EXPECT_EQ(f.fadeOut, 1);
}

TEST(TScreenFaderTest, AreaDefaultsToTheDesignedArea) {
    // The designed size, not the window's: a fade covers the whole picture
    // whatever size the window has.
    auto* gm = TGraphicsManager::GetInstance();
    // The graphics manager is shared with other tests, so its size is noted here and put back at
    // the end.
    const int oldWidth = gm->designedWidth, oldHeight = gm->designedHeight;
    gm->SetDesignedResolution(1920, 1080);
    TScreenFader f;
    auto area = f.GetArea();
    ASSERT_NE(area, nullptr);
    EXPECT_FLOAT_EQ(area->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(area->GetY(), 0.0f);
    EXPECT_FLOAT_EQ(area->GetW(), 1920.0f);
    EXPECT_FLOAT_EQ(area->GetH(), 1080.0f);
    EXPECT_EQ(f.GetArea(), area) << "taken once and kept";
    auto custom = std::make_shared<TRectangle>();
    custom->Init(1, 2, 3, 4);
    f.SetArea(custom);
    EXPECT_EQ(f.GetArea(), custom);
    gm->SetDesignedResolution(oldWidth, oldHeight);
}

TEST(TScreenManagerDeathTest, SecondManagerIsFatal) {
    // Makes sure the first manager exists, so that the one built in the child process is really
    // the second.
    TScreenManager::GetInstance();
    EXPECT_EXIT(TScreenManagerTestAccess::MakeSecond(), ::testing::ExitedWithCode(1),
                "Multiple TScreenManager not allowed");
}

} // namespace
