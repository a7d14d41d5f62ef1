#pragma once
// The interval timer measured on the game clock, so production, impatience and
// level timers follow game time rather than the real clock.
#include <memory>

#include "core/TIntervalTimer.h"

class TGameTimeIntervalTimer : public TIntervalTimer {
public:
    static std::shared_ptr<TGameTimeIntervalTimer> Create(int interval, int actionTime = 0,
                                                          int randomnessMin = 0, int randomnessMax = 0);
    TGameTimeIntervalTimer& Init(int interval, int actionTime = 0, int randomnessMin = 0,
                                 int randomnessMax = 0);

protected:
    int64_t _GetTimeGone() override;
};
