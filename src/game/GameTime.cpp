#include "game/GameTime.h"

#include <algorithm>

#include "core/TDeltaTimer.h"
#include "core/Time.h"

int64_t GameTime::_lastRealTime = -1;
int64_t GameTime::_lastGameTime = -1;
float GameTime::_speedFactor = 1.0f;
int GameTime::_paused = 0;

int64_t GameTime::MilliSecs() {
    const int64_t now = Time::MilliSecsLong();
    if (_lastRealTime == -1) {
        _lastRealTime = now;
        _lastGameTime = now;
    }
    // Real and game time are kept apart so that a factor other than 1 slows
    // the clock down instead of letting it jump back to real time at each update.
    if (_paused)
        return _lastGameTime;
    return _lastGameTime + static_cast<int64_t>(static_cast<double>(now - _lastRealTime) * _speedFactor);
}

void GameTime::Update() {
    const int64_t game = MilliSecs();
    _lastRealTime = Time::MilliSecsLong();
    _lastGameTime = game;
}

void GameTime::SetGameSpeed(float factor) {
    if (!(factor > 0.0f))
        factor = 1.0f;
    TDeltaTimer::GetInstance().SetTimeFactor(factor);
    SetSpeedFactor(factor);
}

float GameTime::GetSpeedFactor() {
    return _speedFactor;
}

void GameTime::SetSpeedFactor(float factor) {
    // Fold the time so far into the base first: changing the factor never
    // makes the clock jump.
    Update();
    _speedFactor = std::max(0.0f, factor);
}

void GameTime::SetPaused(int paused) {
    // Folding first ends the running stretch at the moment of the call; on
    // resume the base's real time is now, so the pause leaves no jump.
    Update();
    _paused = paused ? 1 : 0;
}

int GameTime::IsPaused() {
    return _paused;
}

void GameTime::Reset() {
    _lastRealTime = -1;
    _lastGameTime = -1;
    _speedFactor = 1.0f;
    _paused = 0;
}
