// The mixing callback must never allocate: a malloc on the audio thread can wait
// on the allocator's lock held by another thread. This program replaces the
// global allocation functions to count what the mixing thread asks for.

#include "AudioTestSupport.h"

#include "platform/audio/TChannel.h"
#include "platform/audio/TMixer.h"
#include "platform/audio/TOggStream.h"
#include "platform/audio/TSound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

namespace {
thread_local bool t_counting = false;
thread_local size_t t_allocations = 0;
} // namespace

void* operator new(size_t size) {
    if (t_counting)
        ++t_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

TEST(MixerCallback, NeverAllocates) {
    ASSERT_TRUE(audiotest::WriteToneOgg("alloc_music.ogg", 440.0, 0.5, 22050, 1));
    TMixer m;
    std::string error;
    auto stream = TOggStream::Open("alloc_music.ogg", true, &error);
    ASSERT_TRUE(stream) << error;
    TChannel music(&m), a(&m), b(&m);
    music.PlayStream(stream, false);
    auto fx = TSound::FromFrames(audiotest::Sine(700.0, 0.05, 44100, 2, 0.3f));
    auto loop = TSound::FromFrames(audiotest::Sine(300.0, 0.01, 44100, 2, 0.3f), TSound::FLAG_LOOP);
    b.PlaySound(loop, false);

    std::vector<float> out(8192 * 2);
    size_t allocations = 0;
    for (int i = 0; i < 400; ++i) {
        // The main thread's side of play: starts, stops, parameter changes.
        if (i % 7 == 0)
            a.PlaySound(fx, false);
        if (i % 11 == 0)
            a.Stop();
        music.SetVolume(static_cast<float>(i % 10) / 10.0f);
        b.SetPan(static_cast<float>(i % 5) / 2.0f - 1.0f);
        music.SetPaused(i % 50 == 25);
        unsigned frames = (i % 3 == 0) ? 8192u : 256u + static_cast<unsigned>(i);
        t_counting = true;
        t_allocations = 0;
        m.Mix(out.data(), frames);
        allocations += t_allocations;
        t_counting = false;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(stream->GetFramesRead(), 0u) << "the stream was really mixed";
}

} // namespace
