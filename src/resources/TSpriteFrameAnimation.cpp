/*
 * Plays a list of image frames, each shown for its own time in seconds. Create and InitFromData
 * fill the two parallel lists of frames and times, and Update counts frameTimer down and moves
 * currentFrame on when it runs out. currentFrame is a position in the list, while
 * currentImageFrame is the sprite frame stored there, which is what gets drawn. Pausing stops the
 * clock and, on the last entry, also marks the animation as finished.
 */
#include "resources/TSpriteFrameAnimation.h"

#include <cmath>
#include <random>

#include "core/TDeltaTimer.h"
#include "resources/ResourceLog.h"
#include "resources/ResourceText.h"

namespace {

std::mt19937& Rng() {
    static std::mt19937 rng(std::random_device{}());
    return rng;
}

// Raises times that are too short, infinite or NaN to the minimum, so that each step in Update
// uses up some time.
float SaneTime(float t) {
    return (std::isfinite(t) && t >= TSpriteFrameAnimation::MIN_FRAME_TIME)
               ? t
               : TSpriteFrameAnimation::MIN_FRAME_TIME;
}

} // namespace

// Times and randomness come in as milliseconds and are kept as seconds: 250 becomes 0.25. An entry
// without both a frame and a time is skipped, which keeps the two lists equally long.
TSpriteFrameAnimation::Ptr TSpriteFrameAnimation::Create(const std::string& n,
                                                         const std::vector<std::vector<int>>& framesAndTimes,
                                                         int repeat, int pause, int random) {
    auto a = std::make_shared<TSpriteFrameAnimation>();
    a->name = n;
    a->repeatTimes = repeat;
    a->paused = pause;
    a->randomness = 0.001f * static_cast<float>(random);
    for (const auto& entry : framesAndTimes) {
        if (entry.size() < 2)
            continue;
        a->frames.push_back(entry[0]);
        a->framesTime.push_back(SaneTime(0.001f * static_cast<float>(entry[1])));
    }
    if (!a->frames.empty())
        a->currentImageFrame = a->frames[0];
    return a;
}

TSpriteFrameAnimation::Ptr TSpriteFrameAnimation::CreateSimple(const std::string& n, int frameAmount,
                                                               int frameTime, int repeat, int pause,
                                                               int random) {
    std::vector<std::vector<int>> entries;
    for (int i = 0; i < frameAmount && i < 100000; ++i)
        entries.push_back({i, frameTime});
    return Create(n, entries, repeat, pause, random);
}

// Lists are text separated by colons, and times are already in seconds here, unlike in Create.
// Frames "0:1:2" with times "0.1" show each frame for 0.1 seconds. currentFrame is clamped only
// after the lists are read, since its limit depends on them.
TSpriteFrameAnimation& TSpriteFrameAnimation::InitFromData(const TResourceConfig& config) {
    name = config.GetString("name", "");
    repeatTimes = config.GetInt("repeatTimes", -1);
    currentImageFrame = config.GetInt("currentImageFrame", 0);
    currentFrame = config.GetInt("currentFrame", 0);
    paused = config.GetInt("paused", 0);
    frameTimer = config.GetFloat("frameTimer", 0.0f);
    randomness = config.GetFloat("randomness", 0.0f);
    if (!std::isfinite(randomness) || randomness < 0)
        randomness = 0;
    frames.clear();
    framesTime.clear();
    const std::string framesText = config.GetString("frames", "");
    if (!framesText.empty()) {
        for (const std::string& f : ResText::Split(framesText, ':')) {
            if (!f.empty())
                frames.push_back(ResText::ToInt(f));
        }
    }
    const std::string timesText = config.GetString("framesTime", "");
    if (!timesText.empty()) {
        for (const std::string& t : ResText::Split(timesText, ':')) {
            if (!t.empty())
                framesTime.push_back(SaneTime(static_cast<float>(ResText::ToDouble(t))));
        }
    }
    if (framesTime.empty() && frames.size() > 1) {
        ResLog::Log("TSpriteFrameAnimation.InitFromData()",
                    "Animation \"" + name + "\" has frames but no times; it will not advance.", ResLog::WRN);
    }
    // Fewer times than frames: the last time repeats.
    while (!framesTime.empty() && framesTime.size() < frames.size())
        framesTime.push_back(framesTime.back());
    if (frames.empty()) {
        currentFrame = 0;
    } else {
        if (currentFrame < 0)
            currentFrame = 0;
        if (currentFrame >= GetFrameCount())
            currentFrame = GetFrameCount() - 1;
    }
    if (!std::isfinite(frameTimer))
        frameTimer = 0;
    return *this;
}

TSpriteFrameAnimation::Ptr TSpriteFrameAnimation::Copy() const {
    return std::make_shared<TSpriteFrameAnimation>(*this);
}

float TSpriteFrameAnimation::GetDeltaTime() {
    return TDeltaTimer::GetInstance().GetDelta();
}

float TSpriteFrameAnimation::_TimeOf(int index) const {
    if (index < 0 || index >= static_cast<int>(framesTime.size()))
        return 0.0f;
    return framesTime[static_cast<size_t>(index)];
}

// Gives the current entry its full time plus a random shift either way: 0.2 seconds with
// randomness 0.05 gives 0.15 to 0.25. The cap on span keeps the conversion to int in range.
void TSpriteFrameAnimation::ResetFrameTimer() {
    int jitter = 0;
    if (randomness > 0) {
        const int span = static_cast<int>(std::fmin(1000.0f * randomness, 1e8f));
        jitter = std::uniform_int_distribution<int>(-span, span)(Rng());
    }
    frameTimer = _TimeOf(currentFrame) + 0.001f * static_cast<float>(jitter);
}

void TSpriteFrameAnimation::SetCurrentImageFrame(int frame) {
    currentImageFrame = frame;
    ResetFrameTimer();
}

void TSpriteFrameAnimation::SetCurrentFrame(int index) {
    if (frames.empty())
        return;
    if (index < 0)
        index = 0;
    if (index >= GetFrameCount())
        index = GetFrameCount() - 1;
    // Must be set before the timer restarts, because ResetFrameTimer looks up the time of
    // currentFrame.
    currentFrame = index;
    SetCurrentImageFrame(frames[static_cast<size_t>(index)]);
}

void TSpriteFrameAnimation::Reset() {
    SetCurrentFrame(0);
}

// Pausing by hand on the last entry counts as finished too; an empty animation never does.
int TSpriteFrameAnimation::isFinished() const {
    return (paused && !frames.empty() && currentFrame == GetFrameCount() - 1) ? 1 : 0;
}

// A negative dt means the global frame delta is used instead.
void TSpriteFrameAnimation::Update(float dt) {
    if (paused || GetFrameCount() < 2 || framesTime.empty())
        return;
    if (dt < 0)
        dt = GetDeltaTime();
    if (!std::isfinite(dt))
        return;
    // Exactly zero is taken as not started yet, so the current entry gets its full time first.
    if (frameTimer == 0.0f)
        ResetFrameTimer();
    frameTimer -= dt;
    // Every entry lasts at least MIN_FRAME_TIME (jitter aside), so a huge dt
    // is bounded by the number of entries it can pass; guard anyway.
    int steps = 0;
    // The overshoot is carried into the next entry, so a long dt can pass several. With times of
    // 0.1, a timer of 0.02 and dt 0.15, the timer goes to -0.13, -0.03 and then 0.07, two entries
    // on.
    while (frameTimer <= 0.0f && steps++ < 1000000) {
        const float overshoot = frameTimer;
        int next = currentFrame + 1;
        if (next >= GetFrameCount()) {
            // repeatTimes counts the extra runs: 2 plays the list three times, and a negative
            // value loops forever. At the end currentFrame stays on the last entry, which
            // isFinished relies on.
            if (repeatTimes == 0) {
                paused = 1;
                return;
            }
            next = 0;
            if (repeatTimes > 0)
                --repeatTimes;
        }
        currentFrame = next;
        currentImageFrame = frames[static_cast<size_t>(next)];
        float t = _TimeOf(next);
        if (t <= 0.0f)
            t = MIN_FRAME_TIME;
        frameTimer = t + overshoot;
    }
}
