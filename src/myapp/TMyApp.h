#pragma once
// The game's application: reads the settings, opens the window at the stored
// size over the designed 1920 x 1080 area, loads every asset, registers the
// three screens, runs the GUI and the sound manager in every update step, saves
// screenshots on F12 and stores the settings on the way out.
#include <memory>
#include <string>

#include "app/TGraphicalApp.h"

class TDemoPlayer;
class TPixmap;

class TMyApp : public TGraphicalApp {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    static constexpr int KEY_F12 = 123;
    // Mutes and unmutes music and effects together, on every screen.
    static constexpr int KEY_M = 77;
    static constexpr int DESIGNED_WIDTH = 1920;
    static constexpr int DESIGNED_HEIGHT = 1080;
    static constexpr int DEFAULT_WIDTH = 960;
    static constexpr int DEFAULT_HEIGHT = 540;
    static constexpr int SCREENSHOT_COMPRESSION = 5;
    // Beyond this many the search for a free name gives up.
    static constexpr int MAX_SCREENSHOTS = 999999;
    static inline const char* SETTINGS_FILE = "config/settings.xml";

    TMyApp();
    ~TMyApp() override;

    void Prepare() override;
    virtual void ApplyAppArguments();
    void Update() override;
    void Render() override;
    void RenderContent() override {}
    void RenderHUD() override;
    void ShutDown() override;
    // Saves the window as the next free "screenshot_NNN.png"; 1 on success.
    virtual int SaveScreenshot();

    // Music and effects off (1) or on (0); the choice goes into the settings.
    virtual void SetMuted(int muted);
    virtual void ToggleMute();

    // "screenshot_" + n padded to at least three digits + ".png".
    static std::string GetScreenshotName(int n);
    // The first such name in `dir` that no file or directory has taken; empty
    // when every one up to MAX_SCREENSHOTS is.
    static std::string FindFreeScreenshotName(const std::string& dir = "");

    // "--demo": the game plays itself with a profile of its own and writes
    // neither that profile nor the settings.
    int demoMode = 0;
    std::unique_ptr<TDemoPlayer> demoPlayer;
    static inline const char* DEMO_PROFILE_NAME = "Demo";

private:
    // Pauses play while the window has lost the focus or is hidden and the
    // play screen is current; tells that screen only when this changes, so a
    // pause set on the screen directly stands until the window's state moves.
    void _UpdatePause();
    int _pauseWanted = 0;
    // F12 was hit: the finished frame is read back just before it is presented.
    int _screenshotPending = 0;
    int _firstFrameShown = 0;
    // The screen of the last frame, and the frames left until the heap's
    // free pages go back after a switch (its pictures uploaded by then).
    const void* _lastScreen = nullptr;
    int _framesToTrim = 0;
    std::shared_ptr<TPixmap> _screenshotFrame;
};
