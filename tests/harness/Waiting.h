#pragma once
// Waiting on another process from a test: it runs at its own pace, so a test
// polls for what it expects and gives up after a bound.
#include <chrono>
#include <functional>
#include <thread>

namespace harness {

// Polls `done` every 20 ms until it holds or the time is up; a last look at
// the end, so a slow last step still counts.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

inline void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace harness
