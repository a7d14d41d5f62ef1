/*
 * Runs fixed-length steps against a millisecond clock through three accumulators holding seconds
 * not yet spent. Loop measures the previous iteration, feeds that time to the system updates, then
 * the updates, then the render step, and may sleep briefly at the end. Both update kinds catch up
 * by repeating their callback, while rendering happens at most once per iteration. The time left
 * over after the updates serves as the tween for drawing between two steps.
 */
#include "core/TDeltaTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Time.h"
#include "platform/os/OsClock.h"

namespace {

int NowMs() {
    return static_cast<int>(Time::GetTimeGone());
}

// Steps that must run a positive number of times per second: a rate of 0 or
// less would make the catch-up loop spin, so it means "never".
float PositiveStepLength(int n) {
    // No accumulator exceeds infinity, so the step loop is never entered.
    return n > 0 ? 1.0f / static_cast<float>(n) : std::numeric_limits<float>::infinity();
}

} // namespace

TDeltaTimer& TDeltaTimer::GetInstance() {
    static TDeltaTimer instance;
    return instance;
}

TDeltaTimer::TDeltaTimer() {
    Init(60, -1, 60);
}

TDeltaTimer& TDeltaTimer::Init(int updatesPerSecond, int rendersPerSecond, int systemUpdatesPerSecond) {
    SetUpdateRate(updatesPerSecond);
    SetSystemUpdateRate(systemUpdatesPerSecond);
    SetRenderRate(rendersPerSecond);
    Reset();
    return *this;
}

void TDeltaTimer::SetUpdateRate(int n) {
    _updateRate = PositiveStepLength(n);
}

void TDeltaTimer::SetSystemUpdateRate(int n) {
    _systemUpdateRate = PositiveStepLength(n);
}

void TDeltaTimer::SetRenderRate(int n) {
    // A negative rate (-1) means "render every iteration".
    _renderRate = n == 0 ? std::numeric_limits<float>::infinity() : 1.0f / static_cast<float>(n);
}

void TDeltaTimer::Reset() {
    _loopBeginTime = NowMs();
}

float TDeltaTimer::GetCurrentLoopTime() const {
    return static_cast<float>(Time::GetTimeGone() - _loopBeginTime);
}

float TDeltaTimer::GetLoopTimeAverage() const {
    if (_loopTimeCount <= 0)
        return 0.0f;
    return _loopTimeSum / static_cast<float>(_loopTimeCount);
}

float TDeltaTimer::GetTween() const {
    // Without a finite positive step there is no fraction to compute, so the tween stays 0.
    if (!(_updateRate > 0) || _updateRate == std::numeric_limits<float>::infinity())
        return 0.0f;
    return _updateAccumulator / _updateRate;
}

float TDeltaTimer::GetTweenResult(float currentValue, float oldValue, int avoidShortTween) const {
    const float t = GetTween();
    // With a tween of 0.4, an old value of 5 and a current one of 10 this gives 7.
    const float r = currentValue * t + oldValue * (1.0f - t);
    if (avoidShortTween && std::abs(r - currentValue) < 0.1f)
        return currentValue;
    return r;
}

void TDeltaTimer::UpdateStatistics() {
    _secondGone += _lastLoopTime;
    if (_secondGone < 1000)
        return;
    _secondGone = 0;
    currentFPS = timesRendered;
    currentUPS = timesUpdated;
    currentSUPS = timesSystemUpdated;
    timesRendered = timesUpdated = timesSystemUpdated = 0;
    // The finished second shrinks to one sample, its average, which seeds the next average.
    _loopTimeSum = GetLoopTimeAverage();
    _loopTimeCount = 1;
    _currentUpdateTimePerSecond = _updateTime;
    _currentSystemUpdateTimePerSecond = _systemUpdateTime;
    _currentRenderTimePerSecond = _renderTime;
    _updateTime = _systemUpdateTime = _renderTime = 0;
}

void TDeltaTimer::SetTimeFactor(float factor) {
    _timeFactor = factor > 0.0f ? factor : 1.0f;
}

void TDeltaTimer::RunUpdate() {
    // The time factor (a developer switch, 1 for players) makes play run
    // faster or slower than the wall clock; input and drawing keep their pace.
    _updateAccumulator += static_cast<float>(std::max(0, _lastLoopTime)) / 1000.0f * _timeFactor;
    const int64_t start = Time::GetTimeGone();
    // At 60 updates per second and factor 1, a 40 ms iteration runs two steps of 16.7 ms and keeps
    // about 6.7 ms, a tween of 0.4.
    while (_updateAccumulator > _updateRate) {
        if (_funcUpdate)
            _funcUpdate();
        _updateAccumulator = std::max(0.0f, _updateAccumulator - _updateRate);
        timesUpdated += 1;
    }
    _updateTime += Time::GetTimeGone() - start;
}

void TDeltaTimer::RunSystemUpdate() {
    _systemUpdateAccumulator += static_cast<float>(std::max(0, _lastLoopTime)) / 1000.0f;
    const int64_t start = Time::GetTimeGone();
    while (_systemUpdateAccumulator > _systemUpdateRate) {
        if (_funcSystemUpdate)
            _funcSystemUpdate();
        _systemUpdateAccumulator = std::max(0.0f, _systemUpdateAccumulator - _systemUpdateRate);
        timesSystemUpdated += 1;
    }
    _systemUpdateTime += Time::GetTimeGone() - start;
}

void TDeltaTimer::RunRender() {
    _renderAccumulator += std::max(0.0f, static_cast<float>(_lastLoopTime) - GetCurrentLoopTime()) / 1000.0f;
    if (_renderAccumulator > _renderRate) {
        const int64_t start = Time::GetTimeGone();
        if (_funcRender)
            _funcRender();
        // Cleared instead of reduced by one step, so missed frames are dropped and not caught up.
        _renderAccumulator = 0;
        timesRendered += 1;
        _renderTime += Time::GetTimeGone() - start;
    }
}

void TDeltaTimer::Loop() {
    const int t = NowMs();
    _lastLoopTime = t - _loopBeginTime;
    _loopBeginTime = NowMs();
    // Must come before the cap below, so that a long stall counts in full towards the statistics
    // second.
    UpdateStatistics();
    _lastLoopTime = std::min(MAX_CATCH_UP_MS, _lastLoopTime);
    RunSystemUpdate();
    RunUpdate();
    RunRender();
    _loopTimeSum += GetCurrentLoopTime();
    _loopTimeCount += 1;
    // With both update rates at 60 the budget is about 33 ms; an iteration that took longer skips
    // the sleep, as does a negative render rate.
    if (_renderRate > 0 && _systemUpdateRate * 1000.0f + _updateRate * 1000.0f - GetCurrentLoopTime() > 0) {
        os::Sleep(1);
    }
}
