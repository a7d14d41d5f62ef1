#pragma once
// The game's application prepared for real in a window of its own: settings
// from a scratch config folder, the asset catalogue, the three screens. Input
// is scripted and the clock moves only when told, so each step is known.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ModuleInit.h"
#include "app/TGraphicsManager.h"
#include "audio/AudioModule.h"
#include "audio/TSoundManager.h"
#include "base/TKeyManager.h"
#include "base/TMouseManager.h"
#include "base/TScriptedInput.h"
#include "gui/GuiModule.h"
#include "myapp/TMyApp.h"
#include "platform/draw2d/Max2D.h"
#include "profiles/TGameConfig.h"
#include "screens/TFrameScreenService.h"
#include "screens/TScreen.h"
#include "screens/TScreenManager.h"
#include "support/WindowPixels.h"

class ScreensDisplayFixture : public ::testing::Test, public TInputFixtureBase {
protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        // One application per process, shared by every suite of this fixture.
        if (app())
            return;
        AddModuleInitStep("frame", TFrameScreenService::InitializeFrameModule);
        AddModuleInitStep("audio", InitializeAudioModule);
        AddModuleInitStep("gui", InitializeGUIModule);
        InitializeModules();
        const char* src = std::getenv("BK_SOURCE_DIR");
        ASSERT_NE(src, nullptr);
        std::error_code ec;
        fs::remove_all("config", ec);
        fs::create_directories("config");
        for (const char* manifest : {"gui.xml", "hud.xml"})
            fs::create_symlink(fs::path(src) / "config" / manifest, fs::path("config") / manifest, ec);
        if (!fs::exists("res"))
            fs::create_directory_symlink(fs::path(src) / "res", "res", ec);
        // Silent: the display suites do not share the sound server.
        TSoundManager::SetAudioEngine("NONE");
        app() = std::make_shared<TMyApp>();
        app()->Prepare();
    }

    void SetUp() override {
        // Opening the window installed the window's input; script it instead.
        TInputSource::Set(input);
        TMouseManager::GetInstance()->ResetAll();
        // Every test starts its clock at the same time: forget what an earlier
        // one pressed or blocked.
        for (int k = 1; k < 256; ++k) {
            TKeyManager::GetInstance()->resetKey(k);
            TKeyManager::GetInstance()->blockKey(k, 0);
        }
        ShowScreen("startscreen");
    }

    static std::shared_ptr<TMyApp>& app() {
        static std::shared_ptr<TMyApp> instance;
        return instance;
    }
    static std::shared_ptr<TScreen> Screen(const std::string& name) {
        return TScreenManager::GetInstance()->Get(name);
    }
    static std::string CurrentName() {
        auto s = TScreenManager::GetInstance()->GetCurrent();
        return s ? s->name : "";
    }
    static void ShowScreen(const std::string& name) {
        auto s = Screen(name);
        ASSERT_NE(s, nullptr) << name;
        s->PrepareStart();
        if (auto* fader = s->GetFadingEffect())
            fader->Stop();
    }

    // One update step of the application, as the delta timer calls it.
    void Step(int ms = 33) {
        clock.Advance(ms);
        TApp::__Update();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            Step();
    }
    // The current screen's drawing, left in the back buffer for reading.
    static void DrawScreen() {
        auto s = TScreenManager::GetInstance()->GetCurrent();
        ASSERT_NE(s, nullptr);
        s->Render();
        max2d::Flush();
    }
    void TearDown() override { max2d::Flip(0); }
    // A pixel of the window at a designed position (the window is half the
    // designed size).
    static testsupport::PixelChannels Pixel(float x, float y) {
        return testsupport::WindowPixel(static_cast<int>(x / 2), static_cast<int>(y / 2));
    }
    // Sum of the channel differences of a designed region between two reads.
    static long Difference(const std::shared_ptr<TPixmap>& a, const std::shared_ptr<TPixmap>& b) {
        long sum = 0;
        for (int y = 0; y < a->height && y < b->height; ++y)
            for (int x = 0; x < a->width && x < b->width; ++x) {
                const uint32_t ca = a->ReadPixel(x, y), cb = b->ReadPixel(x, y);
                for (int shift = 0; shift < 24; shift += 8)
                    sum += std::abs(static_cast<int>((ca >> shift) & 255) -
                                    static_cast<int>((cb >> shift) & 255));
            }
        return sum;
    }
    // The window pixels of a designed region.
    static std::shared_ptr<TPixmap> Grab(float x0, float y0, float x1, float y1) {
        return max2d::GrabPixmap(static_cast<int>(x0 / 2), static_cast<int>(y0 / 2),
                                 static_cast<int>((x1 - x0) / 2), static_cast<int>((y1 - y0) / 2));
    }
    void MoveTo(float x, float y) {
        input->x = x;
        input->y = y;
    }
    void Click(float x, float y) {
        MoveTo(x, y);
        Step();
        input->Press(1);
        Step();
        input->Release(1);
        Steps(3);
    }
    void TapKey(int key) {
        input->keys[key] = 1;
        Step();
        input->keys[key] = 0;
        Step();
    }
};
