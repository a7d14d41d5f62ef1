#pragma once
// Stands in for a lost audio device: a thread that calls the mixer at the pace a
// device would (one block of BLOCK_FRAMES every 11.6 ms) and throws the sound
// away. Voices keep their time while nobody can hear them, so a one-shot ends
// when it would have ended, a looping title goes on looping, and once a device is
// back everything carries on from where it has got to.
//
// Only one party may mix at a time: start the clock only after the device's
// stream is closed, and stop it (Stop() joins the thread) before a device's
// stream starts.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class TMixer;

class TSilentClock {
public:
    static constexpr unsigned BLOCK_FRAMES = 512;

    TSilentClock() = default;
    ~TSilentClock();
    TSilentClock(const TSilentClock&) = delete;
    TSilentClock& operator=(const TSilentClock&) = delete;

    void Start(TMixer* mixer);
    void Stop();
    bool IsRunning() const { return thread_.joinable(); }

private:
    void Run(TMixer* mixer);

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::vector<float> block_;
};
