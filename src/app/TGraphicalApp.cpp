/*
 * Gives the application loop a window and a current screen. Prepare opens the graphics, Start
 * fades the first screen in, and each step then reaches graphics, input and screens through the
 * registered services. With no current screen, the keys, the application's own drawing and the
 * presenting still work.
 */
#include "app/TGraphicalApp.h"

#include "app/TAppServices.h"
#include "core/TDeltaTimer.h"
#include "platform/os/OsProcess.h"

const TTypeInfo& TGraphicalApp::TypeInfo() {
    static const TTypeInfo info("TGraphicalApp", &TApp::TypeInfo());
    return info;
}

void TGraphicalApp::Prepare() {
    IGraphicsService& gfx = TAppServices::Graphics();
    // The settings must precede InitGraphics, which reads them when it opens the window.
    gfx.SetResolution(resolutionX, resolutionY);
    gfx.SetVSync(1);
    gfx.SetHertz(0);
    gfx.InitGraphics();
}

void TGraphicalApp::Start() {
    IScreenService& screens = TAppServices::Screens();
    if (!screens.HasCurrentScreen())
        return;
    screens.PrepareStart();
    screens.FadeIn(startupFadeInTime);
}

void TGraphicalApp::Update() {
    IScreenService& screens = TAppServices::Screens();
    if (screens.HasCurrentScreen()) {
        if (screens.HasFader())
            screens.UpdateFader();
        // A screen that is not fading updates normally; during a fade the fader decides, so a 0
        // from it holds the screen still while its drawing goes on.
        if (!screens.IsFading() || screens.FaderAllowsScreenUpdate())
            screens.UpdateScreen();
    }
    // On every screen, whatever it does with its keys.
    if (TAppServices::Input().IsKeyHit(KEY_F11))
        TAppServices::Graphics().ToggleFullscreenWindow();
    if (TAppServices::Input().IsKeyHit(KEY_ESCAPE)) {
        exitApp = 1;
        os::Print("exit now");
    }
}

void TGraphicalApp::Render() {
    IGraphicsService& gfx = TAppServices::Graphics();
    IScreenService& screens = TAppServices::Screens();
    if (autoCls)
        gfx.Cls();
    if (screens.HasCurrentScreen()) {
        screens.RenderBackgroundLayers();
        screens.RenderScreen();
        screens.RenderForegroundLayers();
        screens.ExtraRender();
        // Drawn after the screen's layers so that it covers them; debug output, RenderContent and
        // the HUD come later and stay on top of the fade.
        if (screens.IsFading())
            screens.RenderFader();
        screens.DebugRender();
    }
    RenderContent();
    if (debugLevel > 0)
        RenderDebug();
    RenderHUD();
    gfx.Flip(TDeltaTimer::GetInstance().HasLimitedFPS());
}

void TGraphicalApp::RenderDebug() {
    // Built into a reused buffer: this runs every frame.
    static std::string text;
    text.assign("FPS: ");
    text += std::to_string(TDeltaTimer::GetInstance().currentFPS);
    TAppServices::Graphics().DrawText(text, 0.0f, 0.0f);
}
