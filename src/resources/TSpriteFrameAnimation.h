#pragma once

#include <memory>
#include <string>
#include <vector>

#include "resources/TResourceConfig.h"

// A list of sprite frame numbers, each shown for its own time (seconds), with
// an optional random jitter per entry, a repeat count and a pause state.
// Times are kept at 1 ms or more so that an update always ends; an animation
// without frames or without times stays where it is.
class TSpriteFrameAnimation {
public:
    using Ptr = std::shared_ptr<TSpriteFrameAnimation>;
    static constexpr float MIN_FRAME_TIME = 0.001f;

    std::string name;
    int repeatTimes = 0;
    int currentImageFrame = 0;
    int currentFrame = 0;
    std::vector<int> frames;
    std::vector<float> framesTime;
    int paused = 0;
    float frameTimer = 0.0f;
    float randomness = 0.0f;

    // Each inner entry is (frame number, time in milliseconds).
    static Ptr Create(const std::string& name, const std::vector<std::vector<int>>& framesAndTimes,
                      int repeatTimes = 0, int paused = 0, int randomness = 0);
    static Ptr CreateSimple(const std::string& name, int frameAmount, int frameTime, int repeatTimes = 0,
                            int paused = 0, int randomness = 0);
    TSpriteFrameAnimation& InitFromData(const TResourceConfig& config);
    Ptr Copy() const;
    static float GetDeltaTime();

    void Update(float dt = -1.0f);
    void Reset();
    void ResetFrameTimer();
    int GetFrameCount() const { return static_cast<int>(frames.size()); }
    int GetCurrentImageFrame() const { return currentImageFrame; }
    void SetCurrentImageFrame(int frame);
    int GetCurrentFrame() const { return currentFrame; }
    void SetCurrentFrame(int index);
    int isPaused() const { return paused; }
    int isFinished() const;
    void Playback() { paused = 0; }
    void Pause() { paused = 1; }

private:
    float _TimeOf(int index) const;
};
