/*
 * Sends the free time functions through one replaceable clock pointer, falling back to the
 * monotonic system clock while none is set.
 */
#include "platform/os/OsClock.h"

#include <cerrno>
#include <ctime>

namespace os {

namespace {

class TSystemClock : public IClock {
public:
    int64_t MilliSecs64() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
    void Sleep(int ms) override {
        if (ms <= 0)
            return;
        // nanosleep rejects a nanosecond part of a full second or more, so 1500 ms splits into 1 s
        // and 500000000 ns.
        timespec req{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
        timespec rem{};
        // A signal ends the sleep early; resuming with the remainder keeps the total wait.
        while (nanosleep(&req, &rem) != 0 && errno == EINTR)
            req = rem;
    }
};

IClock* g_clock = nullptr;

} // namespace

IClock& SystemClock() {
    static TSystemClock clock;
    return clock;
}

void SetClock(IClock* clock) {
    g_clock = clock;
}

IClock& GetClock() {
    return g_clock ? *g_clock : SystemClock();
}

int64_t MilliSecs64() {
    return GetClock().MilliSecs64();
}

int32_t MilliSecs() {
    // Past 2147483647 the result turns negative: 2147483648 gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(MilliSecs64()) & 0xffffffffu));
}

void Sleep(int ms) {
    GetClock().Sleep(ms);
}

} // namespace os
