/*
 * Samples the mouse once per step and derives hits, clicks and click series from it. Update first
 * polls, handles lost focus and refreshes wheel and position, then steps each button, which stores
 * the new position with a hit or click. A nonzero _keyHitTime means the click series is still
 * open; setting it to 0 closes the series, and its count can be read until the next update clears
 * it. The queries only read this state, so they agree within a step.
 */
#include "base/TMouseManager.h"

#include <cmath>

#include "base/TInputSource.h"
#include "core/Time.h"

namespace {
std::shared_ptr<TVec2D> MakeVec(float vx, float vy) {
    auto v = std::make_shared<TVec2D>();
    v->x = vx;
    v->y = vy;
    return v;
}
} // namespace

TMouseManager::TMouseManager() = default;

TMouseManager* TMouseManager::GetInstance() {
    static TMouseManager instance;
    return &instance;
}

void TMouseManager::Update() {
    TInputSource* in = TInputSource::Get();
    in->Poll();
    if (in->AppSuspended()) {
        // Only the moment of losing the focus clears: nothing pressed while away
        // may show up as a stale hit when the window comes back.
        if (!_suspended) {
            _suspended = 1;
            in->FlushMouse();
            // Taking the reading after the flush keeps a changed wheel value from showing up as
            // movement below.
            lastScrollWheel = in->MouseZ();
            for (int b = 1; b < BUTTON_COUNT; ++b)
                ResetKey(b);
        }
    } else {
        _suspended = 0;
    }

    scrollWheelMoved = 0;
    const int wheel = in->MouseZ();
    if (wheel != lastScrollWheel) {
        // The sign is old minus new: a reading going from 5 to 7 gives -2.
        scrollWheelMoved = lastScrollWheel - wheel;
        lastScrollWheel = wheel;
    }

    x = in->MouseX();
    y = in->MouseY();

    if (_ignoreFirstClick) {
        for (int b = 1; b < BUTTON_COUNT; ++b) {
            const auto& last = _lastHitPosition[b];
            // Moving away from the last hit makes the next click a first click again. With the
            // distance at 10, going from (100,100) to (108,108) is about 11.3 and clears the mark.
            if (_hasIgnoredFirstClick[b] && last && std::hypot(x - last->x, y - last->y) > _minSwipeDistance)
                _hasIgnoredFirstClick[b] = 0;
        }
    }

    currentPos.x = x;
    currentPos.y = y;
    const int64_t now = Time::GetAppTimeGone();
    for (int b = 1; b < BUTTON_COUNT; ++b)
        UpdateButton(b, now);
    lastPos.x = x;
    lastPos.y = y;
}

void TMouseManager::UpdateButton(int b, int64_t now) {
    TInputSource* in = TInputSource::Get();
    // The series was closed in an earlier update, so its count and positions have had their step
    // of visibility and go now.
    if (_keyHitTime[b] == 0) {
        _keyHitCount[b] = 0;
        _hitPosition[b].reset();
        _clickPosition[b].reset();
    }
    _keyClicked[b] = 0;
    _keyLongClicked[b] = 0;

    switch (_keyStatus[b]) {
    case STATE_NORMAL:
        // The source counts presses since the last read, so a press already released before this
        // poll is still seen; the next update then goes from hit straight to up.
        if (in->MouseHit(b) > 0) {
            _keyStatus[b] = STATE_HIT;
            // Keeps the previous hit of an open series; for the first hit of a series both
            // positions are the same point.
            _lastHitPosition[b] = _hitPosition[b] ? _hitPosition[b] : MakeVec(x, y);
            _hitPosition[b] = MakeVec(x, y);
        }
        break;
    case STATE_HIT:
        _keyStatus[b] = in->MouseDown(b) ? STATE_DOWN : STATE_UP;
        break;
    case STATE_DOWN:
        if (!in->MouseDown(b))
            _keyStatus[b] = STATE_UP;
        break;
    case STATE_UP:
        // The first click only sets the mark and closes its series; _keyClicked stays 0, so
        // isClicked does not report it.
        if (FirstClickPending(b)) {
            _hasIgnoredFirstClick[b] = 1;
            _keyHitTime[b] = 0;
        } else {
            _keyClicked[b] = 1;
            // Later clicks of the same series keep the position of the first.
            if (!_clickPosition[b])
                _clickPosition[b] = MakeVec(x, y);
            // Measured from the hit to this update: with 400, a hit at 1000 is long at 1401 but
            // not at 1400.
            if (_longClickModeEnabled && _keyHitTime[b] != 0 && _keyHitTime[b] + _longClickTime < now)
                _keyLongClicked[b] = 1;
        }
        _keyStatus[b] = STATE_NORMAL;
        break;
    default:
        _keyStatus[b] = STATE_NORMAL;
        break;
    }

    if (_keyStatus[b] == STATE_HIT) {
        _keyHitCount[b] += 1;
        _keyHitTime[b] = now;
    }
    // Each hit restarts the wait. Hits at 1000 and 1200 with 250 keep the series open through
    // 1450; the first later update with the button back to normal closes it, and GetClicks gives
    // 2.
    if (_keyStatus[b] == STATE_NORMAL && _keyHitCount[b] > 0 && _keyHitTime[b] + _doubleClickTime < now)
        _keyHitTime[b] = 0;

    // Hold time follows the physical button rather than the state machine, and does not start
    // while a first click is still to be ignored.
    if (in->MouseDown(b)) {
        if (!FirstClickPending(b) && _keyDownTime[b] == 0)
            _keyDownTime[b] = now;
    } else {
        _keyDownTime[b] = 0;
    }
}

int TMouseManager::isNormal(int b) const {
    return Valid(b) && _keyStatus[b] == STATE_NORMAL;
}
int TMouseManager::isHit(int b) const {
    return Valid(b) && _enabled[b] && _keyStatus[b] == STATE_HIT;
}
int TMouseManager::isDown(int b) const {
    return Valid(b) && !FirstClickPending(b) && _keyStatus[b] == STATE_DOWN;
}
int TMouseManager::isUp(int b) const {
    return Valid(b) && _keyStatus[b] == STATE_UP;
}
int TMouseManager::GetStatus(int b) const {
    return Valid(b) ? _keyStatus[b] : 0;
}

int TMouseManager::isClicked(int b) const {
    return Valid(b) && _enabled[b] && _keyClicked[b] && _keyStatus[b] == STATE_NORMAL && _keyHitCount[b] >= 1;
}

int TMouseManager::isLongClicked(int b) const {
    return Valid(b) && _longClickModeEnabled && _enabled[b] && _keyLongClicked[b] &&
           _keyStatus[b] == STATE_NORMAL && _keyHitCount[b] >= 1;
}

// With long-click mode off, isLongClicked is 0 and every click counts as short.
int TMouseManager::isShortClicked(int b) const {
    return isClicked(b) && !isLongClicked(b);
}

int TMouseManager::GetClicks(int b) const {
    if (!Valid(b) || _keyHitTime[b] != 0)
        return 0;
    return _keyHitCount[b];
}

int TMouseManager::isSingleClicked(int b) const {
    return Valid(b) && _enabled[b] && GetClicks(b) == 1;
}

int TMouseManager::isDoubleClicked(int b, int exact) const {
    if (!Valid(b) || !_enabled[b])
        return 0;
    return exact ? GetClicks(b) == 2 : GetClicks(b) > 2;
}

TMouseManager::Flags TMouseManager::GetAllStatusDown() const {
    Flags f{};
    for (int b = 1; b < BUTTON_COUNT; ++b)
        f[b] = isDown(b);
    return f;
}

TMouseManager::Flags TMouseManager::GetAllStatusHit() const {
    Flags f{};
    for (int b = 1; b < BUTTON_COUNT; ++b)
        f[b] = isHit(b);
    return f;
}

TMouseManager::Flags TMouseManager::GetAllStatusClicked() const {
    Flags f{};
    for (int b = 1; b < BUTTON_COUNT; ++b)
        f[b] = isClicked(b);
    return f;
}

TMouseManager::Flags TMouseManager::GetAllStatusLongClicked() const {
    Flags f{};
    for (int b = 1; b < BUTTON_COUNT; ++b)
        f[b] = isLongClicked(b);
    return f;
}

TMouseManager::Flags TMouseManager::GetAllStatusDoubleClicked() const {
    Flags f{};
    for (int b = 1; b < BUTTON_COUNT; ++b)
        f[b] = isDoubleClicked(b, 1);
    return f;
}

std::shared_ptr<TVec2D> TMouseManager::GetHitPosition(int b) const {
    return Valid(b) ? _hitPosition[b] : nullptr;
}

std::shared_ptr<TVec2D> TMouseManager::GetClickPosition(int b) const {
    return Valid(b) ? _clickPosition[b] : nullptr;
}

int64_t TMouseManager::GetDownTime(int b) const {
    if (!Valid(b) || _keyDownTime[b] == 0)
        return 0;
    return Time::GetAppTimeGone() - _keyDownTime[b];
}

// A button still held goes to normal as well; only a new press counted by the source makes it hit
// again.
void TMouseManager::ResetKey(int b) {
    if (!Valid(b))
        return;
    _keyStatus[b] = STATE_NORMAL;
    _keyDownTime[b] = 0;
    _keyHitTime[b] = 0;
    _keyHitCount[b] = 0;
    _keyClickCount[b] = 0;
    _hitPosition[b].reset();
    _clickPosition[b].reset();
    _keyClicked[b] = 0;
    _keyLongClicked[b] = 0;
}

// Lets a caller use up the click for the rest of the step; the series count stays, so
// isSingleClicked can still answer.
void TMouseManager::ResetClicked(int b) {
    if (!Valid(b))
        return;
    _keyClicked[b] = 0;
    _keyLongClicked[b] = 0;
}

void TMouseManager::ResetLongClicked(int b, int resetHitTime) {
    if (!Valid(b))
        return;
    _keyLongClicked[b] = 0;
    // This closes the series at once. If the button is still held, the next update clears the
    // count and its release reports no click.
    if (resetHitTime)
        _keyHitTime[b] = 0;
}

// Hides hits and clicks only: isDown, isUp and GetStatus do not look at _enabled.
void TMouseManager::Disable(int b) {
    if (Valid(b))
        _enabled[b] = 0;
}

void TMouseManager::Enable(int b) {
    if (Valid(b))
        _enabled[b] = 1;
}

void TMouseManager::ResetAll() {
    for (int b = 1; b < BUTTON_COUNT; ++b) {
        ResetKey(b);
        // ResetKey leaves these three alone, so they are restored here.
        _lastHitPosition[b].reset();
        _hasIgnoredFirstClick[b] = 0;
        _enabled[b] = 1;
    }
    _suspended = 0;
    scrollWheelMoved = 0;
    // Starting from the current reading keeps the next update from reporting old wheel travel.
    lastScrollWheel = TInputSource::Get()->MouseZ();
}
