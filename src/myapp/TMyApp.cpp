#include "myapp/TMyApp.h"

#include <cstdio>
#include <cstdlib>

#include "app/TGraphicsManager.h"
#include "audio/TSoundManager.h"
#include "base/TInputSource.h"
#include "base/TKeyManager.h"
#include "core/TDeltaTimer.h"
#include "core/TLogger.h"
#include "game/GameTime.h"
#include "game/TAssets.h"
#include "game/TAssetsPhases.h"
#include "game/TGameTexts.h"
#include "gui/TGUIManager.h"
#include "myapp/TDemoPlayer.h"
#include "myapp/TGameScreen.h"
#include "myapp/TScreenGameOver.h"
#include "myapp/TScreenInGame.h"
#include "myapp/TStartScreen.h"
#include "platform/draw2d/Max2D.h"
#include "platform/os/OsFiles.h"
#include "platform/os/OsProcess.h"
#include "platform/window/TInput.h"
#include "profiles/TGameConfig.h"
#include "profiles/TPlayerProfile.h"
#include "screens/TScreenManager.h"

const TTypeInfo& TMyApp::TypeInfo() {
    static const TTypeInfo info("TMyApp", &TGraphicalApp::TypeInfo());
    return info;
}

TMyApp::TMyApp() = default;
TMyApp::~TMyApp() = default;

void TMyApp::Prepare() {
    ApplyAppArguments();
    TGameConfig& config = TGameConfig::GetInstance();
    // What a save cut short by a kill left behind; the demo touches no file.
    if (!demoMode)
        TGameConfig::RemoveStaleTemporaries(SETTINGS_FILE);
    config.LoadFromFile(SETTINGS_FILE);
    if (demoMode) {
        // A fresh profile held in memory only: the demo starts at level 1 and
        // the player's own progress is neither shown nor touched.
        config.writesDisabled = 1;
        auto profile = std::make_shared<TPlayerProfile>();
        profile->Initialize();
        profile->name = DEMO_PROFILE_NAME;
        config.playerProfile = profile;
        os::Print("demo: playing with an unsaved profile");
    }
    // Before any screen builds its captions.
    TGameTexts::Setup(config.language);
    startup_phases::Mark("settings");
    // Sound first: the menu's music plays while the window and the pictures
    // load (the start screen finds it playing).
    TAssets::LoadMusic();
    startup_phases::Mark("audio");
    SetMuted(config.muted);
    TGameScreen::KeepMusicPlaying();
    startup_phases::Mark("music_started");
    // The pictures decode while the window and its drawing context are made.
    TAssets::StartDecoding();

    TGraphicsManager* gfx = TGraphicsManager::GetInstance();
    gfx->SetDesignedResolution(DESIGNED_WIDTH, DESIGNED_HEIGHT);
    if (config.fullscreen)
        gfx->SetFullscreen(1, 1);
    resolutionX = config.screenWidth < 1 ? DEFAULT_WIDTH : config.screenWidth;
    resolutionY = config.screenHeight < 1 ? DEFAULT_HEIGHT : config.screenHeight;
    TGraphicalApp::Prepare();
    startup_phases::Mark("window");

    // Drawing is paced by vertical sync, not by the timer.
    Init(30, -1, 60);
    // The first access loads every picture, font and sound: the window and its
    // drawing context must exist by now.
    TAssets::GetInstance();
    autoCls = 0;
    // After the assets: their sound sources must exist to be muted too.
    SetMuted(config.muted);
    TGameScreen::ApplyVolumes();

    TScreenManager* screens = TScreenManager::GetInstance();
    auto game = std::make_shared<TScreenInGame>();
    game->Init("game");
    auto gameOver = std::make_shared<TScreenGameOver>();
    gameOver->Init("gameover");
    auto start = std::make_shared<TStartScreen>();
    start->Init("startscreen");
    screens->Set(game, "");
    screens->Set(gameOver, "");
    screens->Set(start, "");
    screens->SetCurrent(start);
    screens->SetExit(start);
    game->backScreenName = "startscreen";
    if (demoMode)
        demoPlayer = std::make_unique<TDemoPlayer>();
    startup_phases::Mark("screens");
}

void TMyApp::ApplyAppArguments() {
    for (const std::string& arg : os::Arguments()) {
        if (arg.empty() || arg[0] != '-')
            continue;
        std::string lower = arg;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (lower == "--demo" || lower == "-demo") {
            demoMode = 1;
            continue;
        }
        // Developer switch: play runs N times as fast (tests of what play
        // does, not of how long it takes).
        if (lower.rfind("--game-speed=", 0) == 0) {
            const float factor = std::strtof(lower.c_str() + 13, nullptr);
            if (factor > 0.0f && factor <= 16.0f) {
                GameTime::SetGameSpeed(factor);
                TLogger::Log("TApp.ApplyAppArguments()", "Game speed: " + std::to_string(factor), LOG_LOAD);
            }
            continue;
        }
        int renderer = -1;
        if (lower == "-opengl") {
            TLogger::Log("TApp.ApplyAppArguments()", "Manual Override of renderer: OpenGL", LOG_LOAD);
            renderer = TGraphicsManager::RENDERER_OPENGL;
        } else if (lower == "-bufferedopengl") {
            TLogger::Log("TApp.ApplyAppArguments()", "Manual Override of renderer: Buffered OpenGL",
                         LOG_LOAD);
            renderer = TGraphicsManager::RENDERER_BUFFEREDOPENGL;
        }
        if (renderer >= 0) {
            TGraphicsManager::GetInstance()->SetRenderer(renderer);
            TGameConfig::GetInstance().renderer = renderer;
        }
    }
}

void TMyApp::Update() {
    if (demoPlayer) {
        // Decides the demo's input for the next step; a real Escape ends it.
        demoPlayer->Update(TDeltaTimer::GetInstance().GetDelta());
        // The player's request stays set once made, so without the check of `exitApp` the message
        // would be printed again in every further step.
        if (demoPlayer->StopRequested() && !exitApp) {
            exitApp = 1;
            os::Print("exit now");
        }
    }
    TGUIManager& gui = TGUIManager::GetInstance();
    gui.StartUpdates();
    TSoundManager::GetInstance()->Update();
    if (TKeyManager::GetInstance()->isHit(KEY_M))
        ToggleMute();
    _UpdatePause();
    TGraphicalApp::Update();
    gui.EndUpdates();
}

// Acts only when the wanted state changes, so a pause is set once and not forced anew each step.
// When the game screen is left while suspended, `screen` is null and the game is looked up by name
// to lift its pause; otherwise it would still be suspended on return.
void TMyApp::_UpdatePause() {
    auto screen = std::dynamic_pointer_cast<TScreenInGame>(TScreenManager::GetInstance()->GetCurrent());
    const int wanted = screen && TInputSource::Get()->AppSuspended() ? 1 : 0;
    if (wanted == _pauseWanted)
        return;
    _pauseWanted = wanted;
    if (screen)
        screen->SetSuspended(wanted);
    else if (auto game = std::dynamic_pointer_cast<TScreenInGame>(TScreenManager::GetInstance()->Get("game")))
        game->SetSuspended(0);
}

// Sets the configuration and both sound channels together, so the stored setting and what is heard
// cannot drift apart.
void TMyApp::SetMuted(int muted) {
    const int on = muted ? 1 : 0;
    TGameConfig::GetInstance().muted = on;
    TSoundManager* sound = TSoundManager::GetInstance();
    sound->MuteSfx(on);
    sound->MuteMusic(on);
}

void TMyApp::ToggleMute() {
    const int muted = TGameConfig::GetInstance().muted ? 0 : 1;
    SetMuted(muted);
    TLogger::Log("TMyApp.ToggleMute()", muted ? "Sound muted" : "Sound on", LOG_INFO);
}

void TMyApp::Render() {
    _screenshotPending = TInput::GetInstance().KeyHit(KEY_F12) > 0 ? 1 : 0;
    TGraphicalApp::Render();
    if (!_firstFrameShown) {
        _firstFrameShown = 1;
        startup_phases::Mark("first_frame");
        // The pictures shown are uploaded and their pixels let go.
        os::ReturnFreeMemory();
    }
    // The same a few frames into another screen: the pictures it let go or
    // took are gone or uploaded by then.
    const void* shown = TScreenManager::GetInstance()->GetCurrent().get();
    if (shown != _lastScreen) {
        _lastScreen = shown;
        _framesToTrim = 3;
    } else if (_framesToTrim > 0 && --_framesToTrim == 0) {
        os::ReturnFreeMemory();
    }
    if (_screenshotPending) {
        _screenshotPending = 0;
        SaveScreenshot();
    }
}

void TMyApp::RenderHUD() {
    // The last hook before the frame is presented: afterwards the back buffer
    // no longer holds what the player saw.
    if (!_screenshotPending)
        return;
    TGraphicsManager* gfx = TGraphicsManager::GetInstance();
    _screenshotFrame = max2d::GrabPixmap(0, 0, gfx->GetRealWidth(), gfx->GetRealHeight());
}

// Pads to three digits: 7 gives "screenshot_007.png". Larger numbers simply become longer.
std::string TMyApp::GetScreenshotName(int n) {
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%03d", n);
    return std::string("screenshot_") + digits + ".png";
}

// Takes the first gap, not the number after the highest: with 001 and 003 present it returns 002.
// An empty string means that every number up to the limit is in use. The name comes back without
// `dir`.
std::string TMyApp::FindFreeScreenshotName(const std::string& dir) {
    for (int n = 1; n <= MAX_SCREENSHOTS; ++n) {
        std::string name = GetScreenshotName(n);
        if (os::FileType(dir + name) == 0)
            return name;
    }
    return "";
}

int TMyApp::SaveScreenshot() {
    // Moved out of the member, so a save that fails below leaves no old frame behind for the next
    // one.
    std::shared_ptr<TPixmap> frame = std::move(_screenshotFrame);
    // When no frame was grabbed during rendering, the window is read now instead.
    if (!frame) {
        TGraphicsManager* gfx = TGraphicsManager::GetInstance();
        frame = max2d::GrabPixmap(0, 0, gfx->GetRealWidth(), gfx->GetRealHeight());
    }
    // Looked up before the frame is checked, since the later error messages quote the name.
    const std::string name = FindFreeScreenshotName();
    if (name.empty()) {
        TLogger::Log("App.SaveScreenshot", "Screenshot not saved: every screenshot name is taken.", LOG_ERR);
        return 0;
    }
    if (!frame) {
        TLogger::Log("App.SaveScreenshot",
                     "Screenshot \"" + name + "\" not saved: the window cannot be read.", LOG_ERR);
        return 0;
    }
    // Written as RGB: a window has no meaningful alpha.
    std::shared_ptr<TPixmap> rgb = frame->Convert(TPixmap::PF_RGB888);
    if (!rgb) {
        TLogger::Log("App.SaveScreenshot",
                     "Screenshot \"" + name + "\" not saved: the frame cannot be converted.", LOG_ERR);
        return 0;
    }
    if (!max2d::SavePixmapPNG(*rgb, name, SCREENSHOT_COMPRESSION)) {
        TLogger::Log("App.SaveScreenshot", "Screenshot \"" + name + "\" not saved: " + max2d::LastError(),
                     LOG_ERR);
        return 0;
    }
    TLogger::Log("App.SaveScreenshot", "Screenshot saved as \"" + name + "\"", LOG_INFO);
    return 1;
}

// The demo returns before saving, so the settings file keeps what it held, including the player's
// profile reference.
void TMyApp::ShutDown() {
    if (demoMode) {
        os::Print("demo: configuration not stored");
        return;
    }
    os::Print("Storing configuration");
    TGameConfig::GetInstance().SaveToFile(SETTINGS_FILE);
}
