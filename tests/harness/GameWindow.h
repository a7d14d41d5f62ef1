#pragma once
// The game window seen from another X client, as a player's desktop sees it:
// found by its title, measured, and driven with real X input (XTest). Designed
// positions are mapped through the window's real size and letterbox.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>

#include "harness/Letterbox.h"

namespace harness {

// Whether a key press gives the window the keyboard focus first, as a click
// into it would, or goes wherever the focus is.
enum class KeyFocus { Give, Leave };

class GameWindow {
public:
    // On the display of DISPLAY, or on the one named.
    GameWindow();
    explicit GameWindow(const std::string& displayName);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool Ok() const { return display != nullptr; }
    // Finds the mapped window titled "Brimkettle"; false after the timeout.
    bool WaitForWindow(int timeoutMs = 20000);
    // Waits until no window of that title is left.
    bool WaitForNoWindow(int timeoutMs);
    // Waits for the window to come up with this size (it may be re-opened).
    bool WaitForSize(int width, int height, int timeoutMs = 10000);
    int Width();
    int Height();
    Letterbox Fit() { return Letterbox::Of(Width(), Height()); }

    // Positions are in the designed 1920 x 1080 area, wherever it sits in
    // the window.
    void MoveTo(float x, float y);
    // The pointer to the top-left corner of the screen, outside every window.
    void MoveAway();
    void Button(bool down);
    void Click(float x, float y);
    // Presses at `from`, moves in steps to `to`, lets go.
    void Drag(float fromX, float fromY, float toX, float toY);
    void Focus();
    // A key held as long as a finger would.
    void TapKey(KeySym sym, int holdMs = 120, KeyFocus focus = KeyFocus::Give);
    void Key(KeySym sym, bool down);
    // What a window manager sends when the title bar's close button is pressed.
    void RequestClose();
    void Sync();

    Display* display = nullptr;
    Window window = 0;
};

} // namespace harness
