#pragma once
// Paces the program: each Loop() call decides how many fixed update steps, how
// many system-update steps and whether a render step run now, and keeps
// steps-per-second statistics.
#include <cstdint>
#include <functional>

class TDeltaTimer {
public:
    using StepFunc = std::function<void()>;

    static TDeltaTimer& GetInstance();

    TDeltaTimer();

    // Note the argument order: update, render, system update.
    TDeltaTimer& Init(int updatesPerSecond, int rendersPerSecond, int systemUpdatesPerSecond);
    void SetUpdateRate(int n);
    void SetSystemUpdateRate(int n);
    void SetRenderRate(int n);
    void Reset();
    // Update steps per second of wall time are the update rate times this
    // factor (1.0; a developer switch runs play faster). Statistics still
    // count wall-clock seconds. Factors of 0 or less count as 1.
    void SetTimeFactor(float factor);
    float GetTimeFactor() const { return _timeFactor; }

    float GetDelta() const { return _updateRate; }
    float GetCurrentLoopTime() const;
    float GetLoopTimeAverage() const;
    float GetTween() const;
    float GetTweenResult(float currentValue, float oldValue, int avoidShortTween) const;
    int HasLimitedFPS() const { return _renderRate > 0 ? 1 : 0; }

    void UpdateStatistics();
    void RunUpdate();
    void RunSystemUpdate();
    void RunRender();
    void Loop();

    void SetUpdateFunc(StepFunc f) { _funcUpdate = std::move(f); }
    void SetSystemUpdateFunc(StepFunc f) { _funcSystemUpdate = std::move(f); }
    void SetRenderFunc(StepFunc f) { _funcRender = std::move(f); }

    float _updateRate = 0, _systemUpdateRate = 0, _renderRate = 0;
    float _timeFactor = 1.0f;
    float _updateAccumulator = 0, _systemUpdateAccumulator = 0, _renderAccumulator = 0;
    int timesUpdated = 0, timesSystemUpdated = 0, timesRendered = 0;
    int currentUPS = 0, currentSUPS = 0, currentFPS = 0;
    int64_t _updateTime = 0, _systemUpdateTime = 0;
    int64_t _currentUpdateTimePerSecond = 0, _currentSystemUpdateTimePerSecond = 0;
    int64_t _renderTime = 0, _currentRenderTimePerSecond = 0;
    StepFunc _funcUpdate, _funcSystemUpdate, _funcRender;
    int _loopBeginTime = 0;
    int _lastLoopTime = 0;
    float _loopTimeSum = 0;
    int _loopTimeCount = 0;
    int _secondGone = 0;

    // The longest stall one iteration makes up for.
    static constexpr int MAX_CATCH_UP_MS = 250;
};
