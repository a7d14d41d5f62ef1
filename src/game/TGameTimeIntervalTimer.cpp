/*
 * Runs the base interval timer on the game clock by overriding _GetTimeGone; Create makes a shared
 * timer and sets it up through Init.
 */
#include "game/TGameTimeIntervalTimer.h"

#include "game/GameTime.h"

std::shared_ptr<TGameTimeIntervalTimer> TGameTimeIntervalTimer::Create(int interval, int actionTime,
                                                                       int randomnessMin, int randomnessMax) {
    auto timer = std::make_shared<TGameTimeIntervalTimer>();
    timer->Init(interval, actionTime, randomnessMin, randomnessMax);
    return timer;
}

TGameTimeIntervalTimer& TGameTimeIntervalTimer::Init(int interval, int actionTime, int randomnessMin,
                                                     int randomnessMax) {
    // The base class must be named here: a plain Init would call this same method without end.
    TIntervalTimer::Init(interval, actionTime, randomnessMin, randomnessMax);
    return *this;
}

int64_t TGameTimeIntervalTimer::_GetTimeGone() {
    return GameTime::MilliSecs();
}
