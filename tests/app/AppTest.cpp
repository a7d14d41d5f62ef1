/*
 * Checks the application's start, loop, update and render steps by comparing recorded calls with
 * expected sequences. Fake graphics, input and screen services, the test app and the event
 * listeners all append to one shared list, so the order across them can be tested. The fixture
 * installs the fakes and a manual clock before each test and takes them out again afterwards.
 * Loops end through the fakes, which report a closed window or a pressed key after a set number of
 * calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ModuleInit.h"
#include "app/TAppServices.h"
#include "app/TGraphicalApp.h"
#include "base/TEventManager.h"
#include "core/TDeltaTimer.h"
#include "core/Time.h"
#include "platform/os/OsClock.h"

namespace {

using Calls = std::vector<std::string>;

// Only actions are recorded; the AppTerminate query leaves no entry, so polling it does not
// disturb the expected lists.
struct TFakeGraphics : IGraphicsService {
    explicit TFakeGraphics(Calls& c) : calls(c) {}
    int SetResolution(int w, int h) override {
        calls.push_back("SetResolution " + std::to_string(w) + "x" + std::to_string(h));
        return 1;
    }
    int SetVSync(int v) override {
        calls.push_back("SetVSync " + std::to_string(v));
        return 1;
    }
    void SetHertz(int v) override { calls.push_back("SetHertz " + std::to_string(v)); }
    void InitGraphics() override { calls.push_back("InitGraphics"); }
    void Cls() override { calls.push_back("Cls"); }
    void Flip(int limited) override {
        calls.push_back("Flip " + std::to_string(limited));
        ++flips;
    }
    void DrawText(const std::string& text, float x, float y) override {
        // Keeps just the first five characters, so the frame rate does not matter: "FPS: 59" at
        // 0,0 becomes "DrawText FPS:  0,0", with one space from the text and one as separator.
        calls.push_back("DrawText " + text.substr(0, 5) + " " + std::to_string(int(x)) + "," +
                        std::to_string(int(y)));
    }
    // Zero in closeAfterFlips means the window is never reported closed; with 2, the answer turns
    // to 1 once the second Flip has happened.
    int AppTerminate() override { return (closeAfterFlips > 0 && flips >= closeAfterFlips) ? 1 : 0; }
    Calls& calls;
    int flips = 0;
    int closeAfterFlips = 0;
};

struct TFakeInput : IInputService {
    explicit TFakeInput(Calls& c) : calls(c) {}
    void UpdateMouse() override { calls.push_back("UpdateMouse"); }
    void UpdateKeyboard() override {
        calls.push_back("UpdateKeyboard");
        ++keyboardUpdates;
    }
    int IsKeyHit(int key) override {
        // Answers for key 27 alone, from the chosen keyboard update onwards; zero in
        // escapeAtUpdate means it is never hit.
        return (key == 27 && escapeAtUpdate > 0 && keyboardUpdates >= escapeAtUpdate);
    }
    Calls& calls;
    int keyboardUpdates = 0;
    int escapeAtUpdate = 0;
};

struct TFakeScreens : IScreenService {
    explicit TFakeScreens(Calls& c) : calls(c) {}
    int HasCurrentScreen() override { return hasScreen; }
    void PrepareStart() override { calls.push_back("PrepareStart"); }
    // Written as whole thousandths, so 0.5 appears as 500 and no float formatting enters the
    // comparison.
    void FadeIn(float s) override { calls.push_back("FadeIn " + std::to_string(int(s * 1000))); }
    // One flag drives both HasFader and IsFading, so this fake cannot show a fader that exists but
    // is idle.
    int HasFader() override { return fading; }
    int IsFading() override { return fading; }
    int FaderAllowsScreenUpdate() override { return allowUpdate; }
    void UpdateFader() override { calls.push_back("UpdateFader"); }
    void RenderFader() override { calls.push_back("RenderFader"); }
    void UpdateScreen() override { calls.push_back("UpdateScreen"); }
    void RenderBackgroundLayers() override { calls.push_back("RenderBackgroundLayers"); }
    void RenderScreen() override { calls.push_back("RenderScreen"); }
    void RenderForegroundLayers() override { calls.push_back("RenderForegroundLayers"); }
    void ExtraRender() override { calls.push_back("ExtraRender"); }
    void DebugRender() override { calls.push_back("DebugRender"); }
    Calls& calls;
    int hasScreen = 1;
    int fading = 0;
    int allowUpdate = 0;
};

// Replaces ShutDown with a recording one, because the default ends the process and would take the
// test run with it.
class TTestApp : public TGraphicalApp {
public:
    explicit TTestApp(Calls& c) : calls(c) {}
    void RenderContent() override { calls.push_back("RenderContent"); }
    void RenderHUD() override { calls.push_back("RenderHUD"); }
    void ShutDown() override { calls.push_back("ShutDown"); }
    Calls& calls;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must run before the fakes are set: module start-up registers the real services, and the
        // fakes then take their place.
        InitializeModules();
        os::SetClock(&clock);
        Time::InitModule();
        Time::GetTimeGone();
        TEventManager::GetInstance().ResetForTests();
        gfx = std::make_shared<TFakeGraphics>(calls);
        input = std::make_shared<TFakeInput>(calls);
        screens = std::make_shared<TFakeScreens>(calls);
        TAppServices::SetGraphics(gfx);
        TAppServices::SetInput(input);
        TAppServices::SetScreens(screens);
        for (const char* t : {"App.onUpdate", "App.onSystemUpdate", "App.onDraw"}) {
            // The listener captures this and the pointer t by value; t points to a string literal,
            // so it stays valid after the loop.
            TEventManager::GetInstance().registerListenerFunction(t, [this, t](const TEventPtr&) {
                calls.push_back(std::string("event ") + t);
                return 1;
            });
        }
    }
    void TearDown() override {
        TAppServices::SetGraphics(nullptr);
        TAppServices::SetInput(nullptr);
        TAppServices::SetScreens(nullptr);
        // The listeners refer to this fixture, so they have to be gone before it is destroyed.
        TEventManager::GetInstance().ResetForTests();
        // Same order as in SetUp: the clock is exchanged first, then Time is initialised again.
        os::SetClock(nullptr);
        Time::InitModule();
    }
    int Count(const std::string& what) const {
        // Counts whole entries, so an entry with arguments must be given in full, such as "Flip
        // 1".
        return static_cast<int>(std::count(calls.begin(), calls.end(), what));
    }
    // The calls from the first occurrence of `from` on, `n` of them.
    Calls Slice(const std::string& from, size_t n) const {
        auto it = std::find(calls.begin(), calls.end(), from);
        Calls out;
        for (; it != calls.end() && out.size() < n; ++it)
            out.push_back(*it);
        return out;
    }
    os::TManualClock clock{1000};
    Calls calls;
    std::shared_ptr<TFakeGraphics> gfx;
    std::shared_ptr<TFakeInput> input;
    std::shared_ptr<TFakeScreens> screens;
};

TEST_F(AppTest, ConstructionRegistersTheGlobalInstance) {
    auto a = std::make_shared<TTestApp>(calls);
    EXPECT_EQ(TApp::GetInstance(), a.get());
    {
        // The newest app takes over the global instance. When it is destroyed the instance becomes
        // null and does not fall back to the older app, although that one still exists.
        auto b = std::make_shared<TTestApp>(calls);
        EXPECT_EQ(TApp::GetInstance(), b.get());
    }
    EXPECT_EQ(TApp::GetInstance(), nullptr);
    // The base constructor sets the rates 30, 30, 60.
    EXPECT_FLOAT_EQ(TDeltaTimer::GetInstance()._updateRate, 1.0f / 30);
    EXPECT_FLOAT_EQ(TDeltaTimer::GetInstance()._renderRate, 1.0f / 30);
    EXPECT_FLOAT_EQ(TDeltaTimer::GetInstance()._systemUpdateRate, 1.0f / 60);
}

TEST_F(AppTest, PrepareAndStart) {
    auto app = std::make_shared<TTestApp>(calls);
    app->Prepare();
    app->Start();
    // The fixed list covers Prepare and Start together: the graphics set-up comes first, then the
    // screen is prepared and faded in over half a second.
    EXPECT_EQ(calls, (Calls{"SetResolution 800x600", "SetVSync 1", "SetHertz 0", "InitGraphics",
                            "PrepareStart", "FadeIn 500"}));
    calls.clear();
    // With no current screen, Start must not make a single recorded call.
    screens->hasScreen = 0;
    app->Start();
    EXPECT_TRUE(calls.empty());
}

TEST_F(AppTest, EscapeEndsTheLoopAfterTheIterationAndShutDownRuns) {
    auto app = std::make_shared<TTestApp>(calls);
    // The key is reported from the third keyboard update on, which makes the count of exactly 3
    // below meaningful.
    input->escapeAtUpdate = 3;
    ::testing::internal::CaptureStdout();
    app->Run();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Searched for instead of compared whole, since other output may surround it.
    EXPECT_NE(out.find("exit now\n"), std::string::npos);
    EXPECT_EQ(app->exitApp, 1);
    EXPECT_EQ(Count("UpdateKeyboard"), 3); // no update after the one that saw Escape
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "ShutDown");
    EXPECT_EQ(TEventManager::GetInstance().isStarted(), 1);
}

TEST_F(AppTest, ClosingTheWindowEndsTheLoop) {
    auto app = std::make_shared<TTestApp>(calls);
    gfx->closeAfterFlips = 2;
    app->Run();
    EXPECT_EQ(gfx->flips, 2);
    // Closing the window ends the loop without setting exitApp, unlike the Escape case.
    EXPECT_EQ(app->exitApp, 0);
    EXPECT_EQ(calls.back(), "ShutDown");
}

TEST_F(AppTest, UpdateStepOrder) {
    auto app = std::make_shared<TTestApp>(calls);
    // The static step functions act on the global instance, so the app has to exist even though
    // the variable is not used again.
    TApp::__Update();
    EXPECT_EQ(calls, (Calls{"UpdateMouse", "UpdateKeyboard", "event App.onUpdate", "UpdateScreen"}));
    calls.clear();
    TApp::__SystemUpdate();
    // The system step polls no input and leaves the screen alone; it only triggers its event.
    EXPECT_EQ(calls, (Calls{"event App.onSystemUpdate"}));
}

// The listener first checks that the event arrives blank, then marks its data, sender and veto
// flag. An event object handed out again without being reset would fail those checks in the next
// round.
TEST_F(AppTest, StepEventsAreFreshForListenersThatKeepThem) {
    auto app = std::make_shared<TTestApp>(calls);
    std::vector<TEventPtr> kept;
    TEventManager::GetInstance().registerListenerFunction("App.onDraw", [&](const TEventPtr& e) {
        EXPECT_EQ(e->isVeto(), 0);
        EXPECT_EQ(e->GetData()->Count(), 0u);
        EXPECT_EQ(e->GetSender(), nullptr);
        e->GetData()->AddString("mark", "x");
        e->_sender = TStringObject::Create("someone");
        e->setVeto();
        // Only two of the four events are kept. The later ones are released after their round, so
        // objects reused after release would have to arrive blank as well.
        if (kept.size() < 2)
            kept.push_back(e);
        return 1;
    });
    for (int i = 0; i < 4; ++i)
        TApp::__Render();
    ASSERT_EQ(kept.size(), 2u);
    // Two kept events must be separate objects, not one object seen twice.
    EXPECT_NE(kept[0], kept[1]);
    // What a listener kept is not rewritten by later steps.
    EXPECT_EQ(kept[0]->GetData()->GetString("mark"), "x");
    EXPECT_EQ(kept[0]->isVeto(), 1);
    // Vetoed by the last listener each time; the others were still reached.
    EXPECT_EQ(Count("event App.onDraw"), 4);
}

TEST_F(AppTest, FadingScreenUpdatesOnlyWhenTheFaderAllows) {
    auto app = std::make_shared<TTestApp>(calls);
    struct TCase {
        int fading;
        int allow;
        Calls expected;
    };
    // The cases are no fade, a fade that holds the screen still and a fade that lets it run. In
    // the last one the fader is updated before the screen.
    const TCase cases[] = {
        {0, 0, {"UpdateScreen"}},
        {1, 0, {"UpdateFader"}},
        {1, 1, {"UpdateFader", "UpdateScreen"}},
    };
    for (const auto& c : cases) {
        screens->fading = c.fading;
        screens->allowUpdate = c.allow;
        calls.clear();
        // Calls Update directly instead of the static step, so no input or event entries appear in
        // the list.
        app->Update();
        EXPECT_EQ(calls, c.expected) << c.fading << c.allow;
    }
    // The fading and permission flags are still 1 from the last case; a missing screen must
    // override both.
    screens->hasScreen = 0;
    calls.clear();
    app->Update();
    EXPECT_TRUE(calls.empty());
}

// Fixes the drawing order: the fader covers the screen, its layers and its extra drawing, while
// debug output, app content and the HUD stay visible above it. Flip has to come last to show the
// finished frame.
TEST_F(AppTest, RenderOrder) {
    auto app = std::make_shared<TTestApp>(calls);
    app->debugLevel = 1;
    screens->fading = 1;
    TApp::__Render();
    EXPECT_EQ(calls, (Calls{"event App.onDraw", "Cls", "RenderBackgroundLayers", "RenderScreen",
                            "RenderForegroundLayers", "ExtraRender", "RenderFader", "DebugRender",
                            "RenderContent", "DrawText FPS:  0,0", "RenderHUD", "Flip 1"}));
}

TEST_F(AppTest, RenderWithoutScreenOrOptions) {
    auto app = std::make_shared<TTestApp>(calls);
    screens->hasScreen = 0;
    app->autoCls = 0;
    app->debugLevel = 0;
    // With a render rate of -1 instead of the default 30, the frame is flipped with 0 instead of
    // 1.
    app->Init(30, -1, 60);
    app->Render();
    EXPECT_EQ(calls, (Calls{"RenderContent", "RenderHUD", "Flip 0"}));
}

TEST_F(AppTest, FrameRateTextShowsCurrentFps) {
    auto app = std::make_shared<TTestApp>(calls);
    TDeltaTimer::GetInstance().currentFPS = 59;
    std::string drawn;
    // The ordinary fake cuts texts to five characters, so this one keeps the whole string to make
    // the number testable.
    struct TCapture : TFakeGraphics {
        using TFakeGraphics::TFakeGraphics;
        void DrawText(const std::string& text, float, float) override { last = text; }
        std::string last;
    };
    auto cap = std::make_shared<TCapture>(calls);
    // Replaces the fixture's graphics for this test; TearDown clears the service whichever object
    // is set.
    TAppServices::SetGraphics(cap);
    app->RenderDebug();
    EXPECT_EQ(cap->last, "FPS: 59");
}

TEST_F(AppTest, PlainAppDefaults) {
    // Overrides ShutDown alone, so the rest of the run shows what the plain base class does by
    // itself.
    struct TPlain : TApp {
        void ShutDown() override { shutDown = 1; }
        int shutDown = 0;
    };
    auto app = std::make_shared<TPlain>();
    ::testing::internal::CaptureStdout();
    app->Run();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Log lines ("[hh:mm:ss] ...") may come in between.
    std::string own;
    size_t pos = 0;
    // Splits the output into lines and keeps those that do not begin with a bracket: "[10:00:00]
    // x" followed by "App starting now." leaves just the second. A last line without a line break
    // is taken to the end of the text, and pos then jumps to the size and ends the loop.
    while (pos < out.size()) {
        const size_t end = out.find('\n', pos);
        const std::string line = out.substr(pos, end - pos);
        if (line.empty() || line[0] != '[')
            own += line + "\n";
        pos = end == std::string::npos ? out.size() : end + 1;
    }
    EXPECT_EQ(own, "App starting now.\njust exiting the app now\n");
    EXPECT_EQ(app->exitApp, 1);
    EXPECT_EQ(app->shutDown, 1);
}

TEST(AppDeathTest, DefaultShutDownEndsTheProcessWithStatusZero) {
    // The statement runs in a child process, so ending that process does not stop the remaining
    // tests.
    EXPECT_EXIT(
        {
            TApp app;
            app.ShutDown();
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
