// The engines and the mixer heard through the real sound server: what reaches
// its monitor is recorded and measured. Each case also runs on the null engine,
// where the same calls must work and stay silent.

#include "AudioTestSupport.h"

#include "platform/audio/TAudioDriver.h"
#include "platform/audio/TChannel.h"
#include "platform/audio/TMixer.h"
#include "platform/audio/TSound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace audiotest;

namespace {

// Plays generated Ogg tones through the audio driver and measures what comes back from the sound
// server's monitor. The fixture opens the engine named by the test parameter and starts a recorder
// only if a device is really running. Cases change a channel, note the recorder's frame count as a
// mark at each change, then stop the recorder and measure level or frequency between marks. The
// recorder must be delivering before the sound starts, or the marks would not line up with the
// tone. Without a running device the same calls are made with short waits and the measurements are
// skipped.
void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(AudioEngines, NamesAreCheckedAndTheNullEngineAlwaysWorks) {
    struct Case {
        const char* name;
        // When this is true the outcome of Init is not judged and the works column is ignored;
        // only the state after a failure is checked.
        bool mayWork; // depends on the machine
        bool works;
    } cases[] = {{"NONE", false, true},
                 {"BOGUS", false, false},
                 {"MACOSX_CORE", false, false},
                 // Debian's RtAudio carries no OSS back end.
                 {"LINUX_OSS", false, false},
                 {"LINUX_ALSA", true, false},
                 {"UNIX_JACK", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so that a text found after a failed Init comes from this attempt
        // and not from the row before.
        TAudioDriver::SetLastError("");
        bool ok = TAudioDriver::Init(c.name);
        if (!c.mayWork) {
            EXPECT_EQ(ok, c.works);
        }
        if (!ok) {
            EXPECT_FALSE(TAudioDriver::GetLastError().empty());
            EXPECT_FALSE(TAudioDriver::IsRunning());
            EXPECT_EQ(TAudioDriver::GetEngineName(), "NONE");
        }
    }
    // A row that depends on the machine may have left a real engine open, so the null engine is
    // chosen again before the silent half.
    ASSERT_TRUE(TAudioDriver::Init("NONE"));
    EXPECT_FALSE(TAudioDriver::IsRunning());
    // Loading and channels work without a device.
    ASSERT_TRUE(WriteToneOgg("null.ogg", 440.0, 0.3));
    auto sound = TAudioDriver::LoadSound("null.ogg", 0);
    ASSERT_TRUE(sound);
    auto ch = sound->Play();
    ASSERT_TRUE(ch);
    ch->SetVolume(0.5f);
    ch->SetPan(-1);
    ch->SetPaused(true);
    // Pausing alone would not give false, since a paused channel that holds a sound still counts
    // as playing; here the sound is already gone.
    EXPECT_FALSE(ch->Playing());
    auto music = TAudioDriver::CueMusic("null.ogg", true);
    ASSERT_TRUE(music);
    music->SetPaused(false);
    EXPECT_FALSE(music->Playing());
    EXPECT_EQ(TAudioDriver::CueMusic("nothere.ogg", true), nullptr);
    EXPECT_NE(TAudioDriver::GetLastError().find("nothere.ogg"), std::string::npos);
}

class HeardThroughServer : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        engine_ = GetParam();
        // The skip leaves the test body out, but TearDown still runs, so the recorder's Stop must
        // cope with never having been started. It must also cope with a second call, as the cases
        // stop it themselves.
        if (std::string(engine_) != "NONE" && !HaveSoundServer()) {
            GTEST_SKIP() << "no test sound server";
        }
        ASSERT_TRUE(TAudioDriver::Init(engine_)) << TAudioDriver::GetLastError();
        // Taken from the driver's state rather than the engine's name, because AUTOMATIC does not
        // tell in advance whether a device will run.
        live_ = TAudioDriver::IsRunning();
        if (live_) {
            ASSERT_TRUE(recorder_.Start());
        }
    }
    void TearDown() override {
        recorder_.Stop();
        TAudioDriver::Init("NONE");
    }
    // Waits until the recorder delivers, so what follows is in the recording.
    void WaitForRecorder() {
        if (!live_)
            return;
        // Waits at most 100 * 20 ms = 2 s for 4410 frames, a tenth of a second at 44100 Hz.
        // Running out of time is not reported here; the case's own measurements would then fail.
        for (int i = 0; i < 100 && recorder_.Frames() < 4410; ++i)
            Sleep(20);
    }
    // On the null engine the same calls run without waiting for anything to be heard.
    void Wait(int ms) { Sleep(live_ ? ms : 10); }
    const char* engine_ = "";
    bool live_ = false;
    TMonitorRecorder recorder_;
};

TEST_P(HeardThroughServer, ToneHasItsFrequencyAndLevel) {
    ASSERT_TRUE(WriteToneOgg("tone.ogg", 660.0, 1.5, 44100, 2, 0.4f));
    auto sound = TAudioDriver::LoadSound("tone.ogg", 0);
    ASSERT_TRUE(sound);
    WaitForRecorder();
    auto ch = TAudioDriver::AllocChannel();
    ch->SetVolume(0.5f);
    sound->Play(ch);
    // The tone lasts 1.5 s, so about 0.7 s is left for the server's latency before the channel
    // must have ended.
    Wait(2200);
    if (live_) {
        EXPECT_FALSE(ch->Playing()) << "a one-shot ends";
    }
    if (!live_)
        return;
    auto rec = recorder_.Stop();
    size_t start = FirstLoudFrame(rec, 0.05);
    ASSERT_LT(start, rec.size() / 2) << "nothing was heard";
    // Skips the first 0.1 s after the onset and ends 1 s after it, inside the 1.5 s tone. The
    // expected level is 0.4 from the file times volume 0.5, which is 0.2.
    size_t from = start + 4410, to = start + 44100;
    for (int side = 0; side < 2; ++side) {
        EXPECT_NEAR(ZeroCrossingFrequency(rec, side, from, to), 660.0, 5.0);
        EXPECT_NEAR(ToneAmplitude(rec, side, from, to, 660.0), 0.2, 0.03);
    }
}

TEST_P(HeardThroughServer, VolumePanAndDepthChangeWhatIsRecorded) {
    ASSERT_TRUE(WriteToneOgg("hum.ogg", 500.0, 1.0, 44100, 2, 0.4f));
    // Looped because five steps of 700 ms outlast the one-second file; 500 Hz fits a whole number
    // of periods in it, so the join does not disturb the tone.
    auto sound = TSound::Load("hum.ogg", TSound::FLAG_LOOP);
    ASSERT_TRUE(sound);
    WaitForRecorder();
    auto ch = TAudioDriver::AllocChannel();
    struct Step {
        float volume, pan, depth;
        double left, right; // expected tone amplitude
    } steps[] = {{1.0f, 0, 0, 0.4, 0.4},
                 {0.5f, 0, 0, 0.2, 0.2},
                 {1.0f, -1, 0, 0.4, 0.0},
                 {1.0f, 1, 0, 0.0, 0.4},
                 {1.0f, 0, -1, 0.2, 0.2}};
    std::vector<size_t> marks;
    sound->Play(ch);
    for (const auto& s : steps) {
        ch->SetVolume(s.volume);
        ch->SetPan(s.pan);
        ch->SetDepth(s.depth);
        marks.push_back(recorder_.Frames());
        Wait(700);
    }
    marks.push_back(recorder_.Frames());
    EXPECT_TRUE(ch->Playing() || !live_);
    ch->Stop();
    if (!live_)
        return;
    auto rec = recorder_.Stop();
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        // The middle of each step, well clear of the latency at its edges.
        size_t len = marks[i + 1] - marks[i];
        // A 700 ms step is about 30870 frames, so the window runs from 12348 to 24696 frames after
        // the mark, roughly 280 to 560 ms.
        size_t from = marks[i] + len * 2 / 5, to = marks[i] + len * 4 / 5;
        EXPECT_NEAR(ToneAmplitude(rec, 0, from, to, 500.0), steps[i].left, 0.04);
        EXPECT_NEAR(ToneAmplitude(rec, 1, from, to, 500.0), steps[i].right, 0.04);
    }
}

TEST_P(HeardThroughServer, PausedMusicIsSilentAndResumesWhereItWas) {
    ASSERT_TRUE(WriteToneOgg("music.ogg", 440.0, 3.0, 44100, 2, 0.4f));
    WaitForRecorder();
    auto ch = TAudioDriver::CueMusic("music.ogg", true);
    ASSERT_TRUE(ch);
    size_t cued = recorder_.Frames();
    Wait(500);
    size_t go = recorder_.Frames();
    ch->SetPaused(false);
    Wait(800);
    ch->SetPaused(true);
    uint64_t at = ch->GetPosition();
    size_t paused = recorder_.Frames();
    Wait(800);
    EXPECT_EQ(ch->GetPosition(), at) << "a paused stream does not move on";
    size_t resumed = recorder_.Frames();
    ch->SetPaused(false);
    Wait(600);
    if (live_) {
        // 600 ms is about 26460 frames at full pace; asking for 10000 leaves room for a slow
        // resume.
        EXPECT_GT(ch->GetPosition(), at + 10000);
    }

    ch->Stop();
    if (!live_)
        return;
    auto rec = recorder_.Stop();
    (void)go;
    // A change is heard some time after its mark, so the checks after a change use only the second
    // half of the stretch that follows it.
    auto mid = [](size_t a, size_t b) { return a + (b - a) / 2; };
    EXPECT_LT(Rms(rec, 0, cued, mid(cued, go)), 0.01) << "cued music waits paused";
    EXPECT_GT(ToneAmplitude(rec, 0, mid(go, paused), paused, 440.0), 0.3);
    EXPECT_LT(Rms(rec, 0, mid(paused, resumed), resumed), 0.01);
    EXPECT_GT(ToneAmplitude(rec, 0, resumed + 13000, recorder_.Frames() > 0 ? rec.size() / 2 : 0, 440.0),
              0.3);
}

INSTANTIATE_TEST_SUITE_P(Engines, HeardThroughServer, ::testing::Values("LINUX_PULSE", "AUTOMATIC", "NONE"));

} // namespace
