#include "platform/audio/TSilentClock.h"

#include "platform/audio/TMixer.h"

#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;

constexpr auto BLOCK_TIME =
    std::chrono::nanoseconds(1'000'000'000LL * TSilentClock::BLOCK_FRAMES / TMixer::SAMPLE_RATE);
// A clock woken late (a loaded machine, a suspended process) does not mix the
// missed blocks in a burst; it takes up the pace again from now.
constexpr auto MAX_LAG = std::chrono::milliseconds(250);
} // namespace

TSilentClock::~TSilentClock() {
    Stop();
}

void TSilentClock::Start(TMixer* mixer) {
    if (thread_.joinable() || !mixer)
        return;
    block_.assign(static_cast<size_t>(BLOCK_FRAMES) * 2, 0.0f);
    stop_ = false;
    thread_ = std::thread([this, mixer] { Run(mixer); });
}

void TSilentClock::Stop() {
    if (!thread_.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void TSilentClock::Run(TMixer* mixer) {
    auto due = Clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        lock.unlock();
        mixer->Mix(block_.data(), BLOCK_FRAMES);
        lock.lock();
        // Deadlines are absolute, so the pace does not drift with the time Mix takes.
        due += BLOCK_TIME;
        auto now = Clock::now();
        if (now - due > MAX_LAG)
            due = now;
        wake_.wait_until(lock, due, [this] { return stop_; });
    }
}
