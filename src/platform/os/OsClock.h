#pragma once
// Millisecond clock and sleep of the operating system, behind a seam so that
// tests can drive everything that times itself with a clock they control.
#include <cstdint>

namespace os {

class IClock {
public:
    virtual ~IClock() = default;
    // Monotonic milliseconds; the origin is arbitrary but fixed for the process.
    virtual int64_t MilliSecs64() = 0;
    virtual void Sleep(int ms) = 0;
};

// The real clock: CLOCK_MONOTONIC and nanosleep.
IClock& SystemClock();

// Replaces the clock used by MilliSecs64/MilliSecs/Sleep; nullptr restores the
// system clock. The caller keeps ownership and must outlive its use.
void SetClock(IClock* clock);
IClock& GetClock();

int64_t MilliSecs64();
// The signed 32-bit view of the counter (the low 32 bits, wrapping every ~49 days).
int32_t MilliSecs();
void Sleep(int ms);

// A clock that only moves when told to; sleeping advances it.
class TManualClock : public IClock {
public:
    explicit TManualClock(int64_t start = 0) : now(start) {}
    int64_t MilliSecs64() override { return now; }
    void Sleep(int ms) override {
        ++sleeps;
        if (ms > 0)
            now += ms;
    }
    void Advance(int64_t ms) { now += ms; }
    int64_t now;
    int sleeps = 0;
};

} // namespace os
