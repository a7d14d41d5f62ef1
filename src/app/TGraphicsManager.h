#pragma once

#include <string>

// Opens and re-opens the game window and hides the difference between its real
// size and the designed size (see TVirtualGfx). Viewports set here are in
// designed coordinates and can never reach outside the designed area.
class TGraphicsManager {
public:
    static constexpr int RENDERER_OPENGL = 0;
    static constexpr int RENDERER_DIRECTX7 = 1;
    static constexpr int RENDERER_DIRECTX9 = 2;
    static constexpr int RENDERER_DIRECTX11 = 3;
    static constexpr int RENDERER_BUFFEREDOPENGL = 4;
    static constexpr int RENDERER_GL2SDL = 5;

    static TGraphicsManager* GetInstance();

    // 1 if the size changed; takes effect at the next InitGraphics.
    int SetResolution(int width, int height);
    void SetDesignedResolution(int width, int height);
    int SetFullscreen(int value, int apply);
    int GetFullscreen() const { return fullscreen == 1 ? 1 : 0; }
    void SwitchFullscreen() { SetFullscreen(1 - GetFullscreen(), 1); }
    int SetVSync(int value);
    int SetColordepth(int value);
    int SetRenderer(int value);
    void SetHertz(int value) { hertz = value; }
    void SetFlags(int value) { flags = value; }
    int GetColordepth() const { return colorDepth; }
    int GetRenderer() const { return renderer; }
    int GetRealWidth() const { return realWidth; }
    int GetRealHeight() const { return realHeight; }
    // -1 = the current renderer.
    std::string GetRendererName(int id) const;
    // The designed size, or the real size where none is designed.
    int GetWidth() const { return designedWidth == -1 ? realWidth : designedWidth; }
    int GetHeight() const { return designedHeight == -1 ? realHeight : designedHeight; }
    // Compares sizes, not aspect ratios.
    int HasBlackBars() const;

    // Opens the window (closing an open one first); a window that cannot be
    // opened ends the process.
    void InitGraphics();
    int IsWindowOpen() const;
    // Picks up a size the window was given by the user, the window manager or
    // full screen: the real size follows and the letterbox is fitted anew,
    // without re-opening. 1 when the size changed. Runs after every presented
    // frame and after every input poll.
    int FollowWindowSize();
    // Full screen on the live window and back to its earlier size (F11). The
    // open mode (`fullscreen`, from the settings) is left as it is, so the
    // next InitGraphics opens the window as asked.
    void ToggleFullscreenWindow();
    void ResetVirtualGraphicsArea();
    void SetupVirtualGraphicsArea();
    // Clears the whole window, bars included.
    void Cls();
    void Flip(int limitedFPS);
    void SetViewport(int x, int y, int w, int h);
    void GetViewport(int& x, int& y, int& w, int& h) const;
    int EnableSmoothLines();

    int fullscreen = 0;
    int renderer = RENDERER_OPENGL;
    int colorDepth = 16;
    int realWidth = 800;
    int realHeight = 600;
    int designedWidth = -1;
    int designedHeight = -1;
    int hertz = 60;
    int vsync = 1;
    int flags = 0;
};
