#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "TFrameDisplay.h"
#include "TXInjector.h"
#include "app/TGraphicalApp.h"
#include "core/TDeltaTimer.h"
#include "platform/window/TWindow.h"
#include "screens/TFrameScreenService.h"
#include "screens/TScreen.h"
#include "screens/TScreenManager.h"

// The window-backed application loop: it opens the window, renders and
// presents, draws the frame rate and fades, and ends on Escape or on the
// window's close request with ShutDown still running.
namespace {

enum class Trigger { Nothing, EscapeKey, CloseButton };

// Paints the designed area in one colour and counts its steps.
class TColourScreen : public TScreen {
public:
    void Render() override {
        max2d::SetColor(0, 0, 255);
        max2d::DrawRect(0, 0, 1920, 1080);
        max2d::SetColor(255, 255, 255);
        ++renders;
    }
    void Update() override { ++updates; }
    int renders = 0;
    int updates = 0;
};

class TTestApp : public TGraphicalApp {
public:
    void Update() override {
        TGraphicalApp::Update();
        ++updates;
        // Keys go to the window under the pointer.
        if (updates == 2) {
            injector.MoveTo(10, 10);
            injector.FocusGameWindow();
        }
        if (updates == 5 && trigger == Trigger::EscapeKey)
            injector.Key(XK_Escape, true);
        if (updates == 5 && trigger == Trigger::CloseButton)
            injector.SendCloseRequest();
        // Never hang a test: give up after ten seconds of steps.
        if (updates > 300)
            exitApp = 1;
    }
    void RenderHUD() override {
        ++huds;
        // The FPS text is drawn before this hook, at designed (0, 0): in a
        // 2560 x 1080 window that is 320 pixels in, past the left bar.
        if (checkText) {
            auto pm = max2d::GrabPixmap(0, 0, 440, 14);
            int inText = 0, inBar = 0;
            for (int y = 0; pm && y < pm->height; ++y)
                for (int x = 0; x < pm->width; ++x)
                    if ((pm->ReadPixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                        ++(x < 320 ? inBar : inText);
            textPixels = std::max(textPixels, inText);
            barPixels = std::max(barPixels, inBar);
            auto centre = max2d::GrabPixmap(1280, 540, 1, 1);
            centrePixel = centre ? centre->ReadPixel(0, 0) & 0xFFFFFF : 0xDEADBEEF;
        }
    }
    void ShutDown() override {
        shutDown = true;
        if (defaultShutDown)
            TGraphicalApp::ShutDown();
    }

    Trigger trigger = Trigger::Nothing;
    TXInjector injector;
    int updates = 0;
    int huds = 0;
    bool checkText = false;
    int textPixels = 0;
    int barPixels = 0;
    uint32_t centrePixel = 0;
    bool shutDown = false;
    bool defaultShutDown = false;
};

class TFrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        TFrameScreenService::InitializeFrameModule();
        InitializeModules();
        // As the game sets it before opening the window.
        TGraphicsManager::GetInstance()->SetDesignedResolution(1920, 1080);
        TScreenManager::GetInstance()->Clear();
        TWindow::GetInstance().ClearTerminate();
    }
    void TearDown() override {
        TScreenManager::GetInstance()->Clear();
        TWindow::GetInstance().ClearTerminate();
        TXInjector x;
        x.Key(XK_Escape, false);
        x.Sync();
    }
};

TEST_F(TFrameLoopTest, EscapeAndTheCloseButtonEndTheLoopAndShutDownRuns) {
    for (Trigger t : {Trigger::EscapeKey, Trigger::CloseButton}) {
        TWindow::GetInstance().ClearTerminate();
        TTestApp app;
        app.trigger = t;
        app.resolutionX = 960;
        app.resolutionY = 540;
        app.debugLevel = 1;
        app.Run();
        EXPECT_TRUE(app.shutDown);
        EXPECT_GE(app.updates, 5);
        EXPECT_LT(app.updates, 300) << "the loop did not end by itself";
        EXPECT_GT(app.huds, 0);
        if (t == Trigger::EscapeKey)
            EXPECT_EQ(app.exitApp, 1);
        else
            EXPECT_TRUE(TWindow::GetInstance().AppTerminate());
        TXInjector x;
        x.Key(XK_Escape, false);
        x.Sync();
    }
}

TEST_F(TFrameLoopTest, FpsTextAndFaderAreDrawnOverTheScreen) {
    auto screen = std::make_shared<TColourScreen>();
    screen->Init("colour");
    TScreenManager::GetInstance()->SetCurrent(screen);
    TTestApp app;
    app.resolutionX = 2560;
    app.resolutionY = 1080;
    app.debugLevel = 1;
    app.checkText = true;
    app.trigger = Trigger::EscapeKey;
    app.startupFadeInTime = 5.0f; // long enough to still fade at the end
    app.Run();
    EXPECT_TRUE(app.shutDown);
    EXPECT_GT(screen->renders, 0);
    EXPECT_GT(app.textPixels, 10) << "no FPS text at the top-left corner of the designed area";
    EXPECT_EQ(app.barPixels, 0) << "text drawn into the black bar";
    // Fading in, the black overlay darkens the blue screen: a pixel away from
    // the text is dark blue, neither full blue nor black.
    const uint32_t px = app.centrePixel;
    EXPECT_EQ(px & 0xFFFF00, 0u);
    EXPECT_LT(px & 0xFF, 200u);
    EXPECT_GT(px & 0xFF, 0u);
    ASSERT_NE(screen->GetFadingEffect(), nullptr);
    EXPECT_EQ(screen->GetFadingEffect()->fadeOut, 0);
}

TEST_F(TFrameLoopTest, FaderWithoutScreenUpdatesHoldsTheScreenButKeepsRendering) {
    auto screen = std::make_shared<TColourScreen>();
    screen->Init("held");
    screen->fadeInEffect->allowScreenUpdate = 0;
    TScreenManager::GetInstance()->SetCurrent(screen);
    TTestApp app;
    app.resolutionX = 960;
    app.resolutionY = 540;
    app.trigger = Trigger::EscapeKey;
    app.startupFadeInTime = 5.0f;
    app.Run();
    EXPECT_EQ(screen->updates, 0);
    EXPECT_GT(screen->renders, 0);
    EXPECT_GE(app.updates, 5);
}

// The default ShutDown ends the process with status 0: run it in a fresh child.
void RunWithDefaultShutDown() {
    TFrameScreenService::InitializeFrameModule();
    InitializeModules();
    TTestApp app;
    app.resolutionX = 960;
    app.resolutionY = 540;
    app.trigger = Trigger::EscapeKey;
    app.defaultShutDown = true;
    app.Run();
    std::fprintf(stderr, "Run returned\n");
    std::exit(3);
}

TEST(TFrameLoopDeathTest, DefaultShutDownEndsTheProcessAfterEscape) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunWithDefaultShutDown(), ::testing::ExitedWithCode(0), "");
    TXInjector x;
    x.Key(XK_Escape, false);
    x.Sync();
}

TEST_F(TFrameLoopTest, WithoutScreenTheHooksStillRun) {
    TTestApp app;
    app.resolutionX = 960;
    app.resolutionY = 540;
    app.trigger = Trigger::EscapeKey;
    app.Run();
    EXPECT_TRUE(app.shutDown);
    EXPECT_GT(app.huds, 0);
}

} // namespace
