#pragma once
// An interval followed by an action window, with random jitter drawn at each
// reset. Derived timers may run on another clock by overriding _GetTimeGone.
#include <cstdint>
#include <memory>

class TIntervalTimer {
public:
    int interval = 0;
    int intervalToUse = 0;
    int actionTime = 0;
    int randomnessMin = 0;
    int randomnessMax = 0;
    int64_t timer = 0;

    virtual ~TIntervalTimer() = default;

    static std::shared_ptr<TIntervalTimer> Create(int interval, int actionTime = 0, int randomnessMin = 0,
                                                  int randomnessMax = 0);
    TIntervalTimer& Init(int interval, int actionTime = 0, int randomnessMin = 0, int randomnessMax = 0);

    int GetInterval() const { return intervalToUse; }
    void SetInterval(int value, int resetTimer = 0);
    void SetActionTime(int value, int resetTimer = 0);
    void SetRandomness(int min, int max);

    void reset();
    int doAction();
    int isExpired();
    double getTimeUntilExpire();
    double getTimeUntilAction();
    float getTimeGoneInPercents();
    double getTimeUntilActionInPercents();
    int reachedHalftime();
    void expire();

protected:
    virtual int64_t _GetTimeGone();
};
