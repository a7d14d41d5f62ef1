// The clock that stands in for a lost device: it mixes at a device's pace, so
// sounds keep their time, and once stopped nothing mixes any more, so a device
// can take over.

#include "platform/audio/TSilentClock.h"
#include "platform/audio/TChannel.h"
#include "platform/audio/TMixer.h"
#include "platform/audio/TSound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

std::shared_ptr<TSound> Silence(size_t frames, int flags) {
    return TSound::FromFrames(std::vector<float>(frames * 2, 0.0f), flags);
}

TEST(SilentClock, MixesAtADevicesPaceAndNotAfterStop) {
    TMixer mixer;
    TChannel loop(&mixer), once(&mixer);
    loop.PlaySound(Silence(4410, TSound::FLAG_LOOP), false);
    // Ends after 0.6 s of mixing: not at once, and within the second the clock runs.
    once.PlaySound(Silence(26460, 0), false);

    TSilentClock clock;
    clock.Start(&mixer);
    clock.Start(&mixer); // a second start is ignored: one party mixes at a time
    EXPECT_TRUE(clock.IsRunning());
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(once.Playing());
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    clock.Stop();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_FALSE(clock.IsRunning());

    uint64_t blocks = mixer.GetStats().blocks;
    double rate = static_cast<double>(blocks) / secs;
    const double deviceRate = TMixer::SAMPLE_RATE / static_cast<double>(TSilentClock::BLOCK_FRAMES);
    EXPECT_GT(rate, deviceRate * 0.6);
    EXPECT_LT(rate, deviceRate * 1.4);
    EXPECT_EQ(mixer.GetStats().frames, blocks * TSilentClock::BLOCK_FRAMES);
    EXPECT_TRUE(loop.Playing());
    EXPECT_FALSE(once.Playing());

    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(mixer.GetStats().blocks, blocks) << "a stopped clock mixes no more";
    clock.Stop(); // stopping twice is harmless
}

} // namespace
