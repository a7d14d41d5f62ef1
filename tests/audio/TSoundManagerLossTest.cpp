// The sound server killed under a playing game and started again: the manager
// says so once, goes on in silence without burning the processor (the music
// playlist and its cross-fades keep moving), and plays music and effects again
// once the server is back, and none of it writes the sound library's messages
// on standard error. The server is the test's own.

#include "AudioFixture.h"

#include "audio/TKexAudioStreamOgg.h"
#include "platform/audio/TChannel.h"
#include "platform/audio/TMixer.h"
#include "platform/audio/TSound.h"

#include <chrono>
#include <cstdio>

using namespace audiotest;

// RtAudio keeps a small block of its own when a PulseAudio stream fails to open
// (every attempt while the server is away); that is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:librtaudio\n";
}

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

class ManagerLoss : public AudioFixture {
protected:
    void SetUp() override {
        if (!TPrivateSoundServer::Available())
            GTEST_SKIP() << "no sound server program";
        ASSERT_TRUE(server.Start());
        sm = StartManager("LINUX_PULSE");
        ASSERT_TRUE(TAudioDriver::IsRunning()) << TAudioDriver::GetLastError();
    }
    std::shared_ptr<TKexAudioStream> Title(const std::string& name, double freq) {
        std::string file = name + ".ogg";
        EXPECT_TRUE(WriteToneOgg(file, freq, 1.0, 44100, 2, 0.4f));
        auto t = TKexAudioStreamOgg::CreateWithFile(file, 1, 0);
        t->SetLoopedPlaytime(600000);
        sm->AddSound(name, t, "default");
        return t;
    }
    // Starts a recording of the server's monitor and waits until it delivers.
    void Record(TMonitorRecorder& r) {
        ASSERT_TRUE(r.Start());
        for (int i = 0; i < 150 && r.Frames() < 4410; ++i)
            Sleep(20);
        ASSERT_GE(r.Frames(), 4410u);
    }
    TPrivateSoundServer server;
    TSoundManager* sm = nullptr;
};

TEST_F(ManagerLoss, GoesOnSilentlyWhileTheServerIsAwayAndIsHeardAgainWhenItIsBack) {
    auto first = Title("first", 440.0);
    ASSERT_TRUE(WriteToneOgg("ding.ogg", 880.0, 0.5, 44100, 2, 0.4f));
    auto ding = TSound::Load("ding.ogg", 0);
    ASSERT_TRUE(ding);
    auto dingChannel = TAudioDriver::AllocChannel();

    TMonitorRecorder before;
    Record(before);
    sm->PlayMusic("first");
    size_t from = before.Frames();
    Steps(sm, 20);
    EXPECT_GT(ToneAmplitude(before.Snapshot(), 0, from + 8820, before.Frames(), 440.0), 0.3);

    // While the server is away the reconnect attempts go through ALSA on
    // their own thread; libasound's lines must not reach standard error.
    const int alsaLines = LogCount("ALSA lib ");
    TStderrCapture away;
    server.Kill();
    before.Stop();
    Steps(sm, 3);
    ASSERT_TRUE(TAudioDriver::IsDeviceLost());

    // Away: the playlist moves on to another title in its own time, effects
    // still take their time to play, and nothing spins.
    auto second = Title("second", 550.0);
    sm->PlayMusic("second");
    sm->PlaySfx(ding, dingChannel);
    Steps(sm, 1);
    EXPECT_TRUE(dingChannel->Playing()) << "an effect does not end the moment it starts";
    uint64_t blocks0 = TAudioDriver::GetMixer().GetStats().blocks;
    double cpu0 = ProcessCpuSeconds();
    auto t0 = Clock::now();
    Steps(sm, 75); // longer than the 67-step cross-fade and than one retry period
    double secs = Since(t0);
    double blockRate = static_cast<double>(TAudioDriver::GetMixer().GetStats().blocks - blocks0) / secs;
    double cpuShare = (ProcessCpuSeconds() - cpu0) / secs;
    std::printf("while lost: %.1f mixer blocks/s, %.2f %% of one core\n", blockRate, cpuShare * 100);
    const double realRate = TMixer::SAMPLE_RATE / 512.0;
    EXPECT_GT(blockRate, realRate * 0.7);
    EXPECT_LT(blockRate, realRate * 1.3);
    EXPECT_LT(cpuShare, 0.15);
    EXPECT_FALSE(dingChannel->Playing());
    EXPECT_EQ(sm->IsPlaying(), 1);
    EXPECT_EQ(sm->currentMusicStream, second);
    EXPECT_EQ(sm->fadeProcess, 0) << "the cross-fade ran to its end";
    EXPECT_TRUE(TAudioDriver::IsDeviceLost());
    EXPECT_EQ(LogCount("Going on without sound"), 1) << LogText();

    ASSERT_TRUE(server.Start());
    auto back = Clock::now();
    for (int i = 0; i < 150 && !TAudioDriver::IsRunning(); ++i)
        Steps(sm, 1);
    ASSERT_TRUE(TAudioDriver::IsRunning()) << TAudioDriver::GetLastError();
    std::printf("sound back %.0f ms after the server\n", Since(back) * 1000);
    EXPECT_EQ(LogCount("is back"), 1);
    EXPECT_EQ(LogCount("Going on without sound"), 1);
    const std::string err = away.Stop();
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_GT(LogCount("ALSA lib "), alsaLines) << "the attempts' lines are logged instead";

    TMonitorRecorder after;
    Record(after);
    size_t musicFrom = after.Frames();
    Steps(sm, 20);
    size_t musicTo = after.Frames();
    sm->PlaySfx(ding, dingChannel);
    size_t dingFrom = after.Frames();
    Steps(sm, 12);
    auto rec = after.Stop();
    EXPECT_GT(ToneAmplitude(rec, 0, musicFrom + 4410, musicTo, 550.0), 0.3)
        << "the title the playlist reached";
    EXPECT_LT(ToneAmplitude(rec, 0, musicFrom + 4410, musicTo, 440.0), 0.05) << "not the one it left";
    EXPECT_GT(ToneAmplitude(rec, 1, dingFrom + 4410, dingFrom + 17640, 880.0), 0.2);
}

} // namespace
