// The sound server going away while sound plays, and coming back: the device's
// thread must not spin, what plays must keep its time, and a reopened device
// must be heard. The server is the test's own, killed and restarted here.

#include "AudioTestSupport.h"

#include "platform/audio/TAudioDriver.h"
#include "platform/audio/TChannel.h"
#include "platform/audio/TMixer.h"
#include "platform/audio/TSound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace audiotest;

// RtAudio keeps a small block of its own when a PulseAudio stream fails to open
// (every attempt while the server is away); that is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:librtaudio\n"; }

namespace {

using Clock = std::chrono::steady_clock;

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Polls as the sound manager does, once per update step, until `done` or the time is up.
template <class F> bool PollFor(double seconds, F done) {
    auto t0 = Clock::now();
    while (Since(t0) < seconds) {
        if (done())
            return true;
        Sleep(33);
    }
    return done();
}

class DeviceLoss : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TPrivateSoundServer::Available())
            GTEST_SKIP() << "no sound server program";
        ASSERT_TRUE(server_.Start());
        ASSERT_TRUE(TAudioDriver::Init("LINUX_PULSE")) << TAudioDriver::GetLastError();
    }
    void TearDown() override { TAudioDriver::Init("NONE"); }
    TPrivateSoundServer server_;
};

TEST_F(DeviceLoss, KilledServerLeavesTheMixerAtItsPaceAndAReopenedOneIsHeard) {
    ASSERT_TRUE(WriteToneOgg("loop.ogg", 440.0, 1.0, 44100, 2, 0.4f));
    ASSERT_TRUE(WriteToneOgg("once.ogg", 660.0, 2.0, 44100, 2, 0.4f));
    auto loop = TSound::Load("loop.ogg", TSound::FLAG_LOOP);
    auto once = TSound::Load("once.ogg", 0);
    ASSERT_TRUE(loop && once);
    // The recording also keeps the null sink at a short latency; without a
    // listener it takes sound in bursts of seconds.
    TMonitorRecorder before;
    ASSERT_TRUE(before.Start());
    ASSERT_TRUE(PollFor(3.0, [&] { return before.Frames() >= 4410; }));
    auto loopCh = TAudioDriver::AllocChannel();
    auto onceCh = TAudioDriver::AllocChannel();
    loop->Play(loopCh);
    once->Play(onceCh);
    size_t heardFrom = before.Frames();
    Sleep(500);
    EXPECT_GT(ToneAmplitude(before.Snapshot(), 0, heardFrom + 8820, before.Frames(), 440.0), 0.3);
    EXPECT_FALSE(TAudioDriver::TakeDeviceLoss()) << "a playing device is not lost";

    server_.Kill();
    before.Stop();
    auto killed = Clock::now();
    ASSERT_TRUE(PollFor(3.0, [] { return TAudioDriver::TakeDeviceLoss(); }));
    std::printf("loss noticed %.0f ms after the kill\n", Since(killed) * 1000);
    EXPECT_FALSE(TAudioDriver::TakeDeviceLoss()) << "one loss is taken once";
    EXPECT_TRUE(TAudioDriver::IsDeviceLost());
    EXPECT_FALSE(TAudioDriver::IsRunning());
    EXPECT_EQ(TAudioDriver::GetLostEngineName(), "LINUX_PULSE");
    EXPECT_NE(TAudioDriver::GetLastError().find("lost"), std::string::npos) << TAudioDriver::GetLastError();
    EXPECT_TRUE(loopCh->Playing());
    EXPECT_TRUE(onceCh->Playing()) << "a one-shot does not end the moment the device goes";

    // Away: the mixer is called at a device's pace and the process stays idle.
    TMixer& mixer = TAudioDriver::GetMixer();
    uint64_t blocks0 = mixer.GetStats().blocks;
    uint64_t pos0 = loopCh->GetPosition();
    double cpu0 = ProcessCpuSeconds();
    auto t0 = Clock::now();
    Sleep(2000);
    double secs = Since(t0);
    double blockRate = static_cast<double>(mixer.GetStats().blocks - blocks0) / secs;
    double cpuShare = (ProcessCpuSeconds() - cpu0) / secs;
    double framesPerSecond = static_cast<double>(loopCh->GetPosition() - pos0) / secs;
    std::printf("while lost: %.1f mixer blocks/s, %.2f %% of one core, the loop moved %.0f frames/s\n",
                blockRate, cpuShare * 100, framesPerSecond);
    const double realRate = TMixer::SAMPLE_RATE / 512.0;
    EXPECT_GT(blockRate, realRate * 0.7);
    EXPECT_LT(blockRate, realRate * 1.3);
    EXPECT_LT(cpuShare, 0.15);
    EXPECT_NEAR(framesPerSecond, TMixer::SAMPLE_RATE, TMixer::SAMPLE_RATE * 0.3);
    EXPECT_TRUE(loopCh->Playing());
    EXPECT_FALSE(onceCh->Playing()) << "the one-shot ended in its own time";

    // With the server still away an attempt fails without blocking the caller.
    auto tBegin = Clock::now();
    ASSERT_TRUE(TAudioDriver::BeginReconnect({"LINUX_PULSE"}));
    EXPECT_LT(Since(tBegin), 0.05);
    EXPECT_FALSE(TAudioDriver::BeginReconnect({"LINUX_PULSE"})) << "one attempt at a time";
    PollFor(3.0, [] {
        TAudioDriver::FinishReconnect();
        return !TAudioDriver::IsReconnecting();
    });
    EXPECT_FALSE(TAudioDriver::IsReconnecting());
    EXPECT_TRUE(TAudioDriver::IsDeviceLost());
    std::printf("an attempt with the server away took %lld us\n", TAudioDriver::GetLastReconnectMicros());

    ASSERT_TRUE(server_.Start());
    auto back = Clock::now();
    ASSERT_TRUE(TAudioDriver::BeginReconnect({"LINUX_PULSE"}));
    ASSERT_TRUE(PollFor(5.0, [] { return TAudioDriver::FinishReconnect(); })) << TAudioDriver::GetLastError();
    std::printf("device back %.0f ms after the server; the attempt took %lld us\n", Since(back) * 1000,
                TAudioDriver::GetLastReconnectMicros());
    EXPECT_FALSE(TAudioDriver::IsDeviceLost());
    EXPECT_TRUE(TAudioDriver::IsRunning());
    EXPECT_EQ(TAudioDriver::GetEngineName(), "LINUX_PULSE");

    // The loop that kept playing is heard on the new server, and a new effect too.
    TMonitorRecorder recorder;
    ASSERT_TRUE(recorder.Start());
    ASSERT_TRUE(PollFor(3.0, [&] { return recorder.Frames() >= 4410; }));
    size_t loopFrom = recorder.Frames();
    Sleep(600);
    size_t loopTo = recorder.Frames();
    loopCh->Stop();
    once->Play(onceCh);
    size_t onceFrom = recorder.Frames();
    Sleep(600);
    auto rec = recorder.Stop();
    EXPECT_GT(ToneAmplitude(rec, 0, loopFrom + 4410, loopTo, 440.0), 0.3);
    EXPECT_GT(ToneAmplitude(rec, 1, onceFrom + 8820, rec.size() / 2, 660.0), 0.3);
}

} // namespace
