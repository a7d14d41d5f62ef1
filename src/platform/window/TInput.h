#pragma once
// Polled keyboard and mouse state. The window feeds it from X events in
// TWindow::PollEvents(); the game reads it once per update step. Hit counters
// count presses since the last read and are reset by reading them.
#include <array>
#include <cstdint>

class TInput {
public:
    static constexpr int KEY_COUNT = 256;
    static constexpr int BUTTON_COUNT = 4; // index 0 unused: 1 left, 2 right, 3 middle

    static TInput& GetInstance();

    // keys 1..255 in the virtual-key numbering of TKeyMap
    bool KeyDown(int key) const;
    int KeyHit(int key);
    // 1 once for a key pressed since the last call, even when it was let go
    // again before anyone looked: a tap shorter than a step is still a press.
    bool TakeKeyPress(int key);
    // buttons 1 left, 2 right, 3 middle
    bool MouseDown(int button) const;
    int MouseHit(int button);
    int MouseX() const { return mouseX; }
    int MouseY() const { return mouseY; }
    // wheel position: +1 per notch away from the user, -1 towards
    int MouseZ() const { return mouseZ; }

    // discard what is held and what was counted but not read yet
    void FlushKeys();
    void FlushMouse();
    // the window closed or lost the focus: nothing stays held, no press
    // will ever be followed by its release
    void ReleaseAll();

    // fed by the window
    void OnKey(int key, bool down);
    void OnButton(int button, bool down);
    void OnWheel(int steps) { mouseZ += steps; }
    void OnMotion(int x, int y) {
        mouseX = x;
        mouseY = y;
    }

private:
    static bool ValidKey(int key) { return key > 0 && key < KEY_COUNT; }
    static bool ValidButton(int b) { return b > 0 && b < BUTTON_COUNT; }

    std::array<bool, KEY_COUNT> keyDown{};
    std::array<int, KEY_COUNT> keyHits{};
    std::array<bool, KEY_COUNT> keyPressed{};
    std::array<bool, BUTTON_COUNT> buttonDown{};
    std::array<int, BUTTON_COUNT> buttonHits{};
    int mouseX = 0, mouseY = 0, mouseZ = 0;
};
