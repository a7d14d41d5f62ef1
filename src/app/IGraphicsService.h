#pragma once
// What the application spine needs of the graphics manager and the window.
// The defaults do nothing, so the spine runs without a window.
#include <string>

class IGraphicsService {
public:
    virtual ~IGraphicsService() = default;

    virtual int SetResolution(int /*width*/, int /*height*/) { return 0; }
    virtual int SetVSync(int /*value*/) { return 0; }
    virtual void SetHertz(int /*value*/) {}
    // Opens the window; a failure ends the process inside.
    virtual void InitGraphics() {}
    virtual void Cls() {}
    virtual void Flip(int /*limitedFPS*/) {}
    // Full screen on and off on the open window (the F11 key).
    virtual void ToggleFullscreenWindow() {}
    // Text in the current font and colour at a position of the designed area.
    virtual void DrawText(const std::string& /*text*/, float /*x*/, float /*y*/) {}
    // The user asked the application to end (the window's close button).
    virtual int AppTerminate() { return 0; }
    // Why the window ended the run when it did so without the player (the X
    // server went away, another program closed the window); "" otherwise.
    virtual std::string EndReason() { return {}; }
};
