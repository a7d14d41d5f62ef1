/*
 * Waits out an interval, then holds an action window open for actionTime milliseconds. reset()
 * stamps the start and fixes the jittered interval, and the queries compare both with the current
 * clock, so nothing has to tick per frame. Expiry does not restart the timer; the caller must
 * reset it.
 */
#include "core/TIntervalTimer.h"

#include <algorithm>

#include "core/Time.h"
#include "platform/os/OsRandom.h"

std::shared_ptr<TIntervalTimer> TIntervalTimer::Create(int interval, int actionTime, int randomnessMin,
                                                       int randomnessMax) {
    auto t = std::make_shared<TIntervalTimer>();
    t->Init(interval, actionTime, randomnessMin, randomnessMax);
    return t;
}

TIntervalTimer& TIntervalTimer::Init(int interval_, int actionTime_, int randomnessMin_, int randomnessMax_) {
    interval = interval_;
    actionTime = actionTime_;
    SetRandomness(randomnessMin_, randomnessMax_);
    reset();
    return *this;
}

// Without resetTimer the running wait keeps its old length, because the queries read
// intervalToUse, which is recomputed in reset(). A new action time, by contrast, takes effect at
// once.
void TIntervalTimer::SetInterval(int value, int resetTimer) {
    interval = value;
    if (resetTimer)
        reset();
}

void TIntervalTimer::SetActionTime(int value, int resetTimer) {
    actionTime = value;
    if (resetTimer)
        reset();
}

void TIntervalTimer::SetRandomness(int min, int max) {
    randomnessMin = min;
    randomnessMax = max;
}

void TIntervalTimer::reset() {
    // With both bounds 0 no number is drawn, so plain timers leave the random sequence untouched.
    int jitter = (randomnessMin == 0 && randomnessMax == 0) ? 0 : os::Rand(randomnessMin, randomnessMax);
    intervalToUse = interval + jitter;
    timer = _GetTimeGone();
}

int TIntervalTimer::doAction() {
    // With interval 1000 and actionTime 200 the result is 1 from 1001 to 1199 ms after the reset;
    // isExpired() takes over at 1200. An actionTime of 0 never yields 1.
    const int64_t x = _GetTimeGone() - (timer + GetInterval());
    return (x > 0 && x < actionTime) ? 1 : 0;
}

int TIntervalTimer::isExpired() {
    return (timer + GetInterval() + actionTime <= _GetTimeGone()) ? 1 : 0;
}

double TIntervalTimer::getTimeUntilExpire() {
    return static_cast<double>(timer + GetInterval() + actionTime - _GetTimeGone());
}

double TIntervalTimer::getTimeUntilAction() {
    return static_cast<double>(timer + GetInterval() - _GetTimeGone());
}

float TIntervalTimer::getTimeGoneInPercents() {
    // An interval of 0 (or a jitter that cancels it) has nothing left to wait for.
    if (GetInterval() <= 0)
        return 1.0f;
    const int64_t a = static_cast<int64_t>(std::max(0.0, getTimeUntilExpire()));
    if (a == 0)
        return 1.0f;
    return 1.0f - static_cast<float>(a) / static_cast<float>(GetInterval());
}

double TIntervalTimer::getTimeUntilActionInPercents() {
    if (GetInterval() <= 0)
        return 1.0;
    return 1.0 - std::min(1.0, std::max(0.0, getTimeUntilAction() / GetInterval()));
}

int TIntervalTimer::reachedHalftime() {
    // Half of wait and window together: 1000 and 200 give 600 ms.
    return (static_cast<double>(_GetTimeGone()) >=
            static_cast<double>(timer) + 0.5 * (static_cast<double>(GetInterval()) + actionTime))
               ? 1
               : 0;
}

void TIntervalTimer::expire() {
    timer = -GetInterval();
}

int64_t TIntervalTimer::_GetTimeGone() {
    return Time::GetTimeGone();
}
