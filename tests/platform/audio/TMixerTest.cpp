// The mixer fed directly, without any device.

#include "platform/audio/TMixer.h"
#include "platform/audio/TChannel.h"
#include "platform/audio/TSound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// Drives the mixer by calling Mix directly and reads gains, clipping, positions and lifetimes off
// the output. Constant sources make each output sample equal to the gain times a known level, so
// expected values are simple products. Channel commands take effect on the output at the next Mix,
// while a source is released only by a command given after the mixer has let go of it; the
// lifetime cases therefore alternate commands and mixes in a fixed order. The last two cases mix
// on a second thread while the main thread issues commands.
std::shared_ptr<TSound> Constant(float left, float right, size_t frames, int flags = 0) {
    std::vector<float> v(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        v[i * 2] = left;
        v[i * 2 + 1] = right;
    }
    return TSound::FromFrames(std::move(v), flags);
}

// One buffer is reused, so with several blocks only the last one is returned; earlier blocks just
// move the mixer on.
std::vector<float> MixBlocks(TMixer& m, unsigned frames, int blocks = 1) {
    std::vector<float> out(frames * 2);
    for (int i = 0; i < blocks; ++i)
        m.Mix(out.data(), frames);
    return out;
}

// Value of the last frame, after the gain ramp has settled.
std::pair<float, float> Settled(TMixer& m) {
    // The source must last longer than 1024 frames, or the last frame would show silence instead
    // of the settled gain.
    auto out = MixBlocks(m, 1024);
    return {out[1023 * 2], out[1023 * 2 + 1]};
}

struct GainCase {
    const char* what;
    float volume, pan, depth;
    // Factors applied to the source level, not output levels: "half right" gives 0.5 * 0.5 = 0.25
    // on the left and 0.5 on the right.
    float left, right;
};

class MixerGain : public ::testing::TestWithParam<GainCase> {};

TEST_P(MixerGain, VolumePanAndDepthShapeBothSides) {
    const GainCase& c = GetParam();
    TMixer m;
    TChannel ch(&m);
    ch.SetVolume(c.volume);
    ch.SetPan(c.pan);
    ch.SetDepth(c.depth);
    // A level of 0.5 keeps the loudest row, 1.125, at 0.5625, well below the clipping limit.
    ch.PlaySound(Constant(0.5f, 0.5f, 44100), false);
    auto [l, r] = Settled(m);
    EXPECT_NEAR(l, 0.5f * c.left, 1e-4) << c.what;
    EXPECT_NEAR(r, 0.5f * c.right, 1e-4) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, MixerGain,
                         ::testing::Values(GainCase{"unity", 1, 0, 0, 1, 1},
                                           GainCase{"half volume", 0.5f, 0, 0, 0.5f, 0.5f},
                                           GainCase{"silent", 0, 0, 0, 0, 0},
                                           GainCase{"negative volume clamps to silence", -2, 0, 0, 0, 0},
                                           GainCase{"hard left", 1, -1, 0, 1, 0},
                                           GainCase{"hard right", 1, 1, 0, 0, 1},
                                           GainCase{"half right", 1, 0.5f, 0, 0.5f, 1},
                                           GainCase{"pan beyond the side clamps", 1, -3, 0, 1, 0},
                                           GainCase{"depth behind", 1, 0, -1, 0.5f, 0.5f},
                                           GainCase{"depth half in front", 1, 0, 0.5f, 0.75f, 0.75f},
                                           GainCase{"loud effect above one", 1.125f, 0, 0, 1.125f, 1.125f}));

TEST(Mixer, SumOfVoicesIsClippedToFullScale) {
    TMixer m;
    TChannel a(&m), b(&m);
    // Two voices add up to 1.6 on the left and -1.6 on the right, so both the upper and the lower
    // limit are tested.
    a.PlaySound(Constant(0.8f, -0.8f, 44100), false);
    b.PlaySound(Constant(0.8f, -0.8f, 44100), false);
    auto [l, r] = Settled(m);
    EXPECT_FLOAT_EQ(l, 1.0f);
    EXPECT_FLOAT_EQ(r, -1.0f);
    EXPECT_GT(m.GetStats().clippedSamples, 0u);
}

TEST(Mixer, OneShotEndsAndLoopKeepsGoing) {
    TMixer m;
    TChannel once(&m), loop(&m);
    once.PlaySound(Constant(0.1f, 0.1f, 300), false);
    loop.PlaySound(Constant(0.2f, 0.2f, 300, TSound::FLAG_LOOP), false);
    EXPECT_TRUE(once.Playing());
    // Both sounds are 300 frames long, so within this single block the one-shot ends and the loop
    // wraps at frames 300, 600 and 900.
    auto out = MixBlocks(m, 1000);
    EXPECT_FALSE(once.Playing());
    EXPECT_TRUE(loop.Playing());
    // Past the one-shot's end only the loop is heard, and the loop never gaps.
    for (size_t i = 300; i < 1000; ++i)
        ASSERT_NEAR(out[i * 2], 0.2f, 1e-5) << "frame " << i;
}

TEST(Mixer, PauseHoldsThePositionAndResumeGoesOn) {
    TMixer m;
    TChannel ch(&m);
    ch.PlaySound(Constant(0.3f, 0.3f, 10000), false);
    MixBlocks(m, 1000);
    EXPECT_EQ(ch.GetPosition(), 1000u);
    ch.SetPaused(true);
    // Three blocks are mixed and the last is returned, so any fade at the moment of pausing is
    // already over in the samples checked.
    auto quiet = MixBlocks(m, 1000, 3);
    EXPECT_EQ(ch.GetPosition(), 1000u);
    EXPECT_FLOAT_EQ(quiet[500], 0.0f);
    EXPECT_TRUE(ch.Playing()) << "a paused channel still holds its sound";
    ch.SetPaused(false);
    MixBlocks(m, 1000);
    EXPECT_EQ(ch.GetPosition(), 2000u);
}

TEST(Mixer, StopSilencesAtOnceAndReleasesTheSound) {
    TMixer m;
    TChannel ch(&m);
    auto sound = Constant(0.3f, 0.3f, 44100);
    std::weak_ptr<TSound> watch = sound;
    // Moved in so that the test keeps no reference of its own; otherwise the weak pointer could
    // never expire.
    ch.PlaySound(std::move(sound), false);
    MixBlocks(m, 256);
    ch.Stop();
    EXPECT_FALSE(ch.Playing());
    auto out = MixBlocks(m, 256);
    EXPECT_FLOAT_EQ(out[200], 0.0f);
    // Once the mixer has applied the stop, the next command drops the sound.
    TChannel other(&m);
    // A command on a different channel is enough, so collecting covers the whole mixer and not
    // just the channel that was stopped.
    other.Stop();
    EXPECT_TRUE(watch.expired());
}

TEST(Mixer, ReplacingASoundKeepsTheOldOneAliveUntilTheMixerLetsGo) {
    TMixer m;
    TChannel ch(&m);
    auto first = Constant(0.3f, 0.3f, 44100);
    std::weak_ptr<TSound> watch = first;
    ch.PlaySound(std::move(first), false);
    MixBlocks(m, 64);
    // No mix runs between this call and the check below, so the mixer may still be using the first
    // sound and it must stay alive.
    ch.PlaySound(Constant(0.1f, 0.1f, 44100), false);
    EXPECT_FALSE(watch.expired()) << "the mixer has not yet seen the replacement";
    MixBlocks(m, 64);
    ch.SetVolume(0.5f);
    ch.PlaySound(Constant(0.1f, 0.1f, 44100), false); // any later command collects
    EXPECT_TRUE(watch.expired());
}

TEST(Mixer, OfflineMixerEndsEverySoundAtOnce) {
    TMixer m;
    m.SetOffline(true);
    TChannel ch(&m);
    auto sound = Constant(0.3f, 0.3f, 44100);
    std::weak_ptr<TSound> watch = sound;
    ch.PlaySound(std::move(sound), false);
    // Mix is never called here: an offline mixer has to end and release the sound within PlaySound
    // itself, as nothing would do it later.
    EXPECT_FALSE(ch.Playing());
    EXPECT_TRUE(watch.expired());
}

TEST(Mixer, ChannelsBeyondTheVoiceTableStaySilentButWork) {
    TMixer m;
    std::vector<std::unique_ptr<TChannel>> all;
    // A voice is taken when a channel is constructed and given back when it is destroyed, so these
    // channels use up the whole table.
    for (int i = 0; i < TMixer::VOICES; ++i)
        all.push_back(std::make_unique<TChannel>(&m));
    TChannel extra(&m);
    EXPECT_FALSE(extra.HasVoice());
    extra.PlaySound(Constant(0.3f, 0.3f, 100), false);
    extra.SetVolume(0.5f);
    EXPECT_FALSE(extra.Playing());
    all.pop_back(); // a freed voice is handed out again
    TChannel again(&m);
    EXPECT_TRUE(again.HasVoice());
}

TEST(Mixer, VolumeChangesRampInsteadOfJumping) {
    TMixer m;
    TChannel ch(&m);
    ch.PlaySound(Constant(1.0f, 1.0f, 44100), false);
    // Settles at full gain first, so that the next block shows only the ramp down from 1 to 0.
    MixBlocks(m, 512);
    ch.SetVolume(0.0f);
    auto out = MixBlocks(m, 512);
    // The first frame has already moved a little from the old gain, which is why it must lie
    // strictly below 1.
    EXPECT_GT(out[0], 0.9f);
    EXPECT_LT(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[400 * 2], 0.0f);
    // With at most 0.01 per frame, going from 1 to 0 takes about 100 frames or more; a jump would
    // show as a single step of 1.
    for (size_t i = 1; i < 256; ++i)
        ASSERT_LE(std::fabs(out[i * 2] - out[(i - 1) * 2]), 0.01f);
}

} // namespace

namespace {

// The main thread replaces and stops sounds as fast as it can while another
// thread mixes: no source may be freed while the mixer still reads it (the
// sanitizer build turns such a read into a failure), and all of them are freed
// once the mixer has moved on.
TEST(Mixer, SourcesOutliveTheirLastMixUnderConcurrentChanges) {
    TMixer m;
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> out(256 * 2);
        while (!stop.load())
            m.Mix(out.data(), 256);
    });
    std::vector<std::weak_ptr<TSound>> made;
    {
        std::vector<std::unique_ptr<TChannel>> channels;
        for (int i = 0; i < 8; ++i)
            channels.push_back(std::make_unique<TChannel>(&m));
        for (int i = 0; i < 4000; ++i) {
            // Lengths run from 64 to 363 frames against mixing blocks of 256, so some sounds end
            // inside a block and others span two.
            auto s = Constant(0.01f * static_cast<float>(i % 7), 0.01f, 64 + static_cast<size_t>(i % 300),
                              i % 5 == 0 ? TSound::FLAG_LOOP : 0);
            // Only weak references are kept, so after the move below the mixer's side alone
            // decides how long each sound lives.
            made.push_back(s);
            TChannel& ch = *channels[static_cast<size_t>(i) % channels.size()];
            ch.PlaySound(std::move(s), i % 13 == 0);
            ch.SetVolume(static_cast<float>(i % 4) / 3.0f);
            if (i % 3 == 0)
                channels[static_cast<size_t>(i + 1) % channels.size()]->Stop();
            // Short rests let the mixing thread catch up now and then, so commands meet it in
            // different states.
            if (i % 500 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (auto& ch : channels)
            ch->Stop();
        // Let the mixer apply the stops, then one more command collects. On a
        // loaded machine the mixing thread may take a while to get there.
        auto alive = [&] {
            size_t n = 0;
            for (auto& w : made)
                n += w.expired() ? 0 : 1;
            return n;
        };
        for (int i = 0; i < 200 && alive() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Repeating Stop on an idle channel changes nothing audible; it is the later command
            // that collects whatever the mixer has released since.
            channels[0]->Stop();
        }
        // Checked while the channels still exist, so the release cannot be put down to their
        // destructors. It is a non-fatal check because returning early would destroy a joinable
        // thread and end the program.
        EXPECT_EQ(alive(), 0u);
    }
    stop = true;
    // The thread uses the mixer by reference, so it must be joined before the mixer goes out of
    // scope.
    audio.join();
}

} // namespace

namespace {

// Every start made while the mixer runs must be heard to its end: a start the
// mixer mistook for a stale one would leave its channel "playing" for ever.
TEST(Mixer, EveryStartMadeWhileMixingPlaysToItsEnd) {
    TMixer m;
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> out(64 * 2);
        while (!stop.load())
            m.Mix(out.data(), 64);
    });
    TChannel ch(&m);
    // At 32 frames the blip fits into one 64-frame block, so one Mix that sees the start can
    // finish it, and the next start comes at an arbitrary moment of the mixing.
    auto blip = Constant(0.1f, 0.1f, 32);
    int stuck = 0;
    // Ends at the first stuck start; waiting 2 s for each of 3000 would take 100 minutes.
    for (int i = 0; i < 3000 && stuck == 0; ++i) {
        ch.PlaySound(blip, false);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (ch.Playing() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        // The position must be exactly 32, which tells a blip played to its end from one that was
        // dropped and merely reported as finished.
        if (ch.Playing() || ch.GetPosition() != 32)
            ++stuck;
    }
    stop = true;
    audio.join();
    EXPECT_EQ(stuck, 0);
}

} // namespace
