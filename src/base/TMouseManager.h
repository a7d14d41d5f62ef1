#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/TVec2D.h"

// Turns the polled mouse into per-button state machines that every query
// within one update step answers the same way: hit, down, up or normal, plus
// click series (single, double), long clicks, hit and click positions, hold
// time and wheel movement, all in designed coordinates.
class TMouseManager {
public:
    static constexpr int STATE_NORMAL = 0;
    static constexpr int STATE_HIT = 1;
    static constexpr int STATE_DOWN = 2;
    static constexpr int STATE_UP = 4;
    static constexpr int BUTTON_COUNT = 4;

    using Flags = std::array<int, BUTTON_COUNT>;

    TMouseManager();
    static TMouseManager* GetInstance();

    void Update();

    int isNormal(int b) const;
    int isHit(int b) const;
    int isDown(int b) const;
    int isUp(int b) const;
    int GetStatus(int b) const;
    int isClicked(int b) const;
    int isLongClicked(int b) const;
    int isShortClicked(int b) const;
    // Hits of a finished click series: 0 while the series is still open.
    int GetClicks(int b) const;
    int isSingleClicked(int b) const;
    // exact: exactly two hits; otherwise more than two.
    int isDoubleClicked(int b, int exact = 1) const;

    Flags GetAllStatusDown() const;
    Flags GetAllStatusHit() const;
    Flags GetAllStatusClicked() const;
    Flags GetAllStatusLongClicked() const;
    Flags GetAllStatusDoubleClicked() const;

    std::shared_ptr<TVec2D> GetHitPosition(int b) const;
    std::shared_ptr<TVec2D> GetClickPosition(int b) const;
    const TVec2D& GetPosition() const { return currentPos; }
    float GetX() const { return x; }
    float GetY() const { return y; }
    int64_t GetDownTime(int b) const;
    int GetScrollwheelMovement() const { return scrollWheelMoved; }

    void ResetKey(int b);
    void ResetClicked(int b);
    void ResetLongClicked(int b, int resetHitTime);
    void Disable(int b);
    void Enable(int b);
    int GetButtonCount() const { return BUTTON_COUNT; }

    // Back to the state of a fresh manager (settings kept); tests use it.
    void ResetAll();

    TVec2D lastPos;
    TVec2D currentPos;
    float x = 0;
    float y = 0;
    int lastScrollWheel = 0;
    int scrollWheelMoved = 0;
    std::array<std::shared_ptr<TVec2D>, BUTTON_COUNT> _hitPosition;
    std::array<std::shared_ptr<TVec2D>, BUTTON_COUNT> _lastHitPosition;
    std::array<std::shared_ptr<TVec2D>, BUTTON_COUNT> _clickPosition;
    Flags _keyStatus{};
    std::array<int64_t, BUTTON_COUNT> _keyDownTime{};
    std::array<int64_t, BUTTON_COUNT> _keyHitTime{};
    Flags _keyHitCount{};
    Flags _keyClickCount{};
    Flags _keyClicked{};
    Flags _keyLongClicked{};
    int _doubleClickTime = 250;
    int _longClickTime = 400;
    int _longClickModeEnabled = 1;
    int _ignoreFirstClick = 0;
    Flags _hasIgnoredFirstClick{};
    int _minSwipeDistance = 10;
    Flags _enabled{1, 1, 1, 1};

private:
    static bool Valid(int b) { return b >= 1 && b < BUTTON_COUNT; }
    bool FirstClickPending(int b) const { return _ignoreFirstClick && !_hasIgnoredFirstClick[b]; }
    void UpdateButton(int b, int64_t now);

    int _suspended = 0;
};
