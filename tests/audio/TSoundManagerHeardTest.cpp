// The sound manager heard through the real sound server: titles, the cross-fade,
// the playlist moving on by itself and muting, measured in what the server's
// monitor records. The same calls run on the null engine, where they must work
// and stay silent.

#include "AudioFixture.h"

#include "audio/TKexAudioStreamOgg.h"
#include "audio/TSfxChannel.h"
#include "audio/TSimpleSoundSource.h"
#include "platform/audio/TChannel.h"
#include "platform/audio/TSound.h"

#include <cstdio>
#include <cstdlib>

using namespace audiotest;

// RtAudio keeps a small block of its own when a PulseAudio stream fails to open
// (the no-server case below); that is the library's, not ours, so the leak
// checker of the sanitizer build is told to let it be.
extern "C" const char* __lsan_default_suppressions() { return "leak:librtaudio\n"; }

namespace {

// Runs each test once per engine name. On a real engine the tests measure a recording of the
// server's output; on "NONE" they make the same calls, check the return values and state, and
// leave before the measuring.
class Heard : public AudioFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        std::string engine = GetParam();
        // Skipping happens before the manager exists, so sm stays null and the test body does not
        // run; TearDown still does.
        if (engine != "NONE" && !HaveSoundServer()) {
            GTEST_SKIP() << "no test sound server";
        }
        sm = StartManager(engine);
        live = TSoundManager::IsAudioEngineEnabled() != 0;
        if (engine != "NONE") {
            ASSERT_TRUE(live) << "the test sound server should give a working engine";
            ASSERT_TRUE(recorder.Start());
            // Waits at most 100 * 20 ms = 2 s for the recorder to deliver, so that marks taken
            // later point into a running recording.
            for (int i = 0; i < 100 && recorder.Frames() < 4410; ++i)
                Sleep(20);
        }
    }
    // The recorder stops before the engine is shut down. Many tests have already stopped it to get
    // their samples, and a skipped one never started it, so Stop has to bear both.
    void TearDown() override {
        recorder.Stop();
        AudioFixture::TearDown();
    }
    // Writes a stereo tone to name.ogg in the working directory and registers it under the name.
    // The amplitude of 0.4 is what the level limits in the tests are based on. The check is an
    // EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    std::shared_ptr<TKexAudioStream> Title(const std::string& name, double freq,
                                           const std::string& list = "") {
        std::string file = name + ".ogg";
        EXPECT_TRUE(WriteToneOgg(file, freq, 1.0, 44100, 2, 0.4f));
        auto t = TKexAudioStreamOgg::CreateWithFile(file, 1, 0);
        sm->AddSound(name, t, list);
        return t;
    }
    // Update steps at the game's pace; on the null engine without the waiting.
    void Run(int steps) { Steps(sm, steps, live ? 33 : 0); }
    // A position in the recording, in frames. Tests take marks around their steps and later cut
    // the recording at them.
    size_t Mark() { return live ? recorder.Frames() : 0; }

    TSoundManager* sm = nullptr;
    bool live = false;
    TMonitorRecorder recorder;
};

TEST_P(Heard, TitleHasItsFrequencyAndLevel) {
    Title("tone", 660.0);
    // The tone is written at 0.4, so half volume should be heard at 0.4 * 0.5 = 0.2.
    sm->defaultMusicVolume = 0.5f;
    EXPECT_EQ(sm->PlayMusic("tone"), 0);
    size_t from = Mark();
    Run(40);
    size_t to = Mark();
    EXPECT_EQ(sm->IsPlaying(), live ? 1 : 0);
    if (!live)
        return;
    auto rec = recorder.Stop();
    from += 8820; // past the start-up latency
    // Makes sure enough sound is left to measure after the start is cut off; otherwise the window
    // could be empty or reversed.
    ASSERT_GT(to, from + 8820);
    for (int side = 0; side < 2; ++side) {
        EXPECT_NEAR(ZeroCrossingFrequency(rec, side, from, to), 660.0, 5.0);
        EXPECT_NEAR(ToneAmplitude(rec, side, from, to, 660.0), 0.2, 0.03);
    }
}

TEST_P(Heard, CrossFadeTakesSixtySevenStepsAndShowsInTheEnvelope) {
    Title("low", 440.0);
    Title("high", 880.0);
    sm->PlayMusic("low");
    Run(20);
    // Kept because the manager swaps its channels when the fade ends; the old one has to be
    // checked after that.
    auto oldChannel = sm->activeMusicChannel;
    EXPECT_EQ(sm->PlayMusic("high"), 0) << "a playing title is not cut";
    EXPECT_EQ(sm->activeMusicChannel, oldChannel);
    std::vector<size_t> marks;
    for (int step = 1; step <= 67; ++step) {
        // Taken before each step, so marks[i] is where step i + 1 begins. With the one added after
        // the loop there are 68 marks.
        marks.push_back(Mark());
        Run(1);
        // Together with the check after the loop this pins the end of the fade to step 67 exactly.
        if (live && step == 66) {
            EXPECT_EQ(sm->fadeProcess, 1) << "still fading after 66 steps";
        }
    }
    marks.push_back(Mark());
    if (!live) {
        EXPECT_FALSE(sm->IsPlaying());
        return;
    }
    EXPECT_EQ(sm->fadeProcess, 0);
    EXPECT_NE(sm->activeMusicChannel, oldChannel);
    EXPECT_FALSE(oldChannel->Playing()) << "the old title stops after the switch";
    EXPECT_EQ(sm->currentMusicStream, sm->GetKexAudioStream("high"));
    // Gives a stretch after the fade in which only the new title should sound.
    Run(15);
    size_t after = Mark();
    auto rec = recorder.Stop();
    // Envelope in quarters of the fade: the old title falls, the new one rises.
    double low[4], high[4];
    for (int q = 0; q < 4; ++q) {
        // The integer division gives the bounds 0, 16, 33, 50 and 67, so the quarters join without
        // gaps and the last ends at the final mark.
        size_t a = marks[static_cast<size_t>(q) * 67 / 4], b = marks[static_cast<size_t>(q + 1) * 67 / 4];
        low[q] = ToneAmplitude(rec, 0, a, b, 440.0);
        high[q] = ToneAmplitude(rec, 0, a, b, 880.0);
    }
    for (int q = 1; q < 4; ++q) {
        EXPECT_LT(low[q], low[q - 1]) << "quarter " << q;
        EXPECT_GT(high[q], high[q - 1]) << "quarter " << q;
    }
    EXPECT_GT(low[0], 0.25);
    EXPECT_LT(high[0], 0.15);
    EXPECT_LT(low[3], 0.15);
    EXPECT_GT(high[3], 0.25);
    // The first 4410 frames after the fade are left out, so sound still on its way to the recorder
    // does not count against the old title.
    EXPECT_LT(ToneAmplitude(rec, 0, marks.back() + 4410, after, 440.0), 0.02);
    EXPECT_GT(ToneAmplitude(rec, 0, marks.back() + 4410, after, 880.0), 0.35);
}

TEST_P(Heard, MutingDuringAFadeHandsOverAndUnmutingResumesTheNewTitle) {
    Title("old", 440.0);
    Title("new", 880.0);
    sm->PlayMusic("old");
    Run(10);
    auto oldChannel = sm->activeMusicChannel;
    sm->PlayMusic("new");
    Run(20);
    if (!live) {
        EXPECT_EQ(sm->MuteMusic(1), 0) << "nothing to mute on the null engine";
        return;
    }
    ASSERT_EQ(sm->fadeProcess, 1);
    // During the fade the new title plays on the inactive channel. It has to be fetched now,
    // because muting makes it the active one.
    auto newChannel = sm->inactiveMusicChannel;
    // Muting ends the fade at once: the channels swap, the old title stops and the new one is
    // paused rather than stopped, so it can resume.
    EXPECT_EQ(sm->MuteMusic(1), 1);
    EXPECT_EQ(sm->fadeProcess, 0);
    EXPECT_EQ(sm->activeMusicChannel, newChannel);
    EXPECT_FALSE(oldChannel->Playing());
    EXPECT_TRUE(newChannel->IsPaused());
    // Steps while muted must neither restart the fade nor wake the paused title; the recording is
    // measured only after unmuting.
    Run(10);
    EXPECT_EQ(sm->MuteMusic(0), 1);
    size_t from = Mark();
    Run(20);
    size_t to = Mark();
    EXPECT_FALSE(newChannel->IsPaused());
    auto rec = recorder.Stop();
    // The fade was cut off after about 20 of its 67 steps, so a volume left where the fade stood
    // would show up as too quiet here.
    EXPECT_GT(ToneAmplitude(rec, 0, from + 4410, to, 880.0), 0.3) << "the new title plays on, at full volume";
    EXPECT_LT(ToneAmplitude(rec, 0, from + 4410, to, 440.0), 0.02);
}

TEST_P(Heard, PlaylistMovesToTheNextTitleByItself) {
    auto a = Title("first", 440.0, "default");
    auto b = Title("second", 990.0, "default");
    sm->PlayMusicPlaylist("default");
    // Either title may come first, so the play times and the expected frequencies below depend on
    // which one did.
    auto first = sm->currentMusicStream;
    // The first title hands over after 2.5 s; the next one plays long enough not
    // to hand back while it is measured.
    a->SetLoopedPlaytime(first == a ? 2500 : 20000);
    b->SetLoopedPlaytime(first == b ? 2500 : 20000);
    if (!live) {
        Run(120);
        EXPECT_FALSE(sm->IsPlaying());
        return;
    }
    ASSERT_TRUE(first);
    double firstFreq = first == a ? 440.0 : 990.0, nextFreq = first == a ? 990.0 : 440.0;
    size_t start = Mark();
    // 1 s until 1.5 s are left of the planned 2.5 s, then 67 steps of fade.
    int steps = 0;
    // Goes on until the title has changed and the fade is over. The limit of 300 steps, about 10
    // s, turns a hand-over that never comes into a failed check instead of a hang.
    while (steps < 300 && (sm->currentMusicStream == first || sm->fadeProcess)) {
        Run(1);
        ++steps;
    }
    size_t switched = Mark();
    EXPECT_NE(sm->currentMusicStream, first);
    // The fade alone takes 67 steps, so a count no higher would mean it began at once.
    EXPECT_GT(steps, 67) << "the hand-over waits for the planned play time";
    Run(15);
    size_t end = Mark();
    auto rec = recorder.Stop();
    // This window lies in the first title's own time, before the fade, so the next title must not
    // be heard yet.
    EXPECT_GT(ToneAmplitude(rec, 0, start + 8820, start + 26460, firstFreq), 0.3);
    EXPECT_LT(ToneAmplitude(rec, 0, start + 8820, start + 26460, nextFreq), 0.05);
    EXPECT_LT(ToneAmplitude(rec, 0, switched + 4410, end, firstFreq), 0.03);
    EXPECT_GT(ToneAmplitude(rec, 0, switched + 4410, end, nextFreq), 0.3);
    EXPECT_TRUE(sm->IsPlaying());
}

TEST_P(Heard, MusicAndEffectsMuteEachOnTheirOwn) {
    Title("music", 440.0);
    // Five phases of 20 steps at 33 ms take about 3.3 s, so a 6 s effect lasts through them
    // without being started again.
    ASSERT_TRUE(WriteToneOgg("buzz.ogg", 1200.0, 6.0, 44100, 2, 0.3f));
    auto fx = TSound::Load("buzz.ogg", 2);
    ASSERT_TRUE(fx);
    sm->AddSound("buzz", fx, "buzzes");
    auto source = TSimpleSoundSource::Create();
    sm->PlayMusic("music");
    source->PlaySfx("buzz");
    struct Phase {
        const char* what;
        int muteMusic, muteSfx;
        bool music, effect;
    } phases[] = {{"both", 0, 0, true, true},
                  {"music muted", 1, 0, false, true},
                  {"music back", 0, 0, true, true},
                  {"effects muted", 0, 1, true, false},
                  {"effects back", 0, 0, true, true}};
    std::vector<size_t> marks;
    uint64_t pausedAt = 0;
    for (const auto& p : phases) {
        sm->MuteMusic(p.muteMusic);
        sm->MuteSfx(p.muteSfx);
        // Muting one kind alone does not count as muted; no phase here mutes both.
        EXPECT_FALSE(sm->IsMuted()) << p.what;
        // Read after muting, so the position should stand still until the phase ends. The channel
        // can be missing on the null engine.
        if (p.muteMusic && sm->activeMusicChannel)
            pausedAt = sm->activeMusicChannel->GetPosition();
        marks.push_back(Mark());
        Run(20);
        if (live && p.muteMusic) {
            EXPECT_EQ(sm->activeMusicChannel->GetPosition(), pausedAt) << "muted music is paused";
        }
    }
    marks.push_back(Mark());
    if (!live)
        return;
    auto rec = recorder.Stop();
    for (size_t i = 0; i < std::size(phases); ++i) {
        SCOPED_TRACE(phases[i].what);
        size_t len = marks[i + 1] - marks[i];
        // The first third of a phase, about 220 of 660 ms, is skipped so the change has time to
        // reach the recording.
        size_t a = marks[i] + len / 3, b = marks[i + 1];
        double music = ToneAmplitude(rec, 0, a, b, 440.0), effect = ToneAmplitude(rec, 0, a, b, 1200.0);
        if (phases[i].music)
            EXPECT_GT(music, 0.3);
        else
            EXPECT_LT(music, 0.03);
        if (phases[i].effect)
            EXPECT_GT(effect, 0.2);
        else
            EXPECT_LT(effect, 0.03);
    }
}

TEST_P(Heard, PlayOrContinueLeavesAPlayingEffectAlone) {
    // At 0.6 s the sound is still playing after the first wait of 300 ms and has ended after the
    // further 900 ms. No update steps run in between, so the channel has to notice the end without
    // them.
    ASSERT_TRUE(WriteToneOgg("knock.ogg", 300.0, 0.6));
    sm->AddSound("knock", TSound::Load("knock.ogg", 2), "knocks");
    auto source = TSimpleSoundSource::Create();
    source->PlaySfx("knock"); // makes the channel
    auto ch = source->GetSfxChannelByName("knock");
    ASSERT_TRUE(ch);
    Sleep(live ? 300 : 0);
    uint64_t pos = ch->_Channel->GetPosition();
    source->PlayOrContinueSfx("knock");
    if (live) {
        EXPECT_TRUE(ch->IsActive());
        // A restart would drop the position back below the one noted before the call.
        EXPECT_GE(ch->_Channel->GetPosition(), pos) << "not restarted";
        Sleep(900);
        EXPECT_FALSE(ch->IsActive());
        source->PlayOrContinueSfx("knock");
        EXPECT_TRUE(ch->IsActive()) << "ended, so it plays again";
    } else {
        EXPECT_FALSE(ch->IsActive());
    }
}

TEST_P(Heard, TitleWhoseFileVanishedLeavesThePlaylist) {
    Title("gone", 440.0, "broken");
    // The title is registered while its file exists, so the failure comes only when play tries to
    // open it.
    ASSERT_EQ(std::remove("gone.ogg"), 0);
    sm->PlayMusicPlaylist("broken");
    EXPECT_FALSE(sm->IsPlaying());
    if (!live)
        return;
    EXPECT_EQ(LogCount("failed to CueMusic"), 1);
    // The manager keeps the list under its name with "MUSIC_" in front, while callers pass the
    // bare name.
    EXPECT_TRUE(sm->GetPlaylist("MUSIC_broken")->empty()) << "one title fewer";
    Title("spare", 550.0, "broken");
    sm->PlayMusicPlaylist("broken");
    EXPECT_TRUE(sm->IsPlaying()) << "play goes on with what is left";
    // Asking for a playlist with nothing in it, step after step, is logged once.
    sm->activeMusicChannel->Stop();
    // With the channel stopped and the list emptied behind the manager's back, each update step
    // finds nothing playing and nothing to choose.
    sm->playlists["MUSIC_broken"].clear();
    Run(30);
    EXPECT_EQ(LogCount("GetKexAudioStream from Playlist \"broken\" not possible. No Playlist."), 1);
}

// Separate from Heard because these tests choose the configured engine themselves and judge by the
// log, not by a recording.
class EngineFallback : public AudioFixture {};

TEST_F(EngineFallback, AConfiguredEngineThatFailsFallsBackInOrder) {
    if (!HaveSoundServer()) {
        GTEST_SKIP() << "no test sound server";
    }
    // Debian's RtAudio has no OSS back end, so the configured engine fails and
    // the automatic choice finds the test server.
    TSoundManager* sm = StartManager("LINUX_OSS");
    (void)sm;
    // The log is counted from the mark StartManager sets, so lines from earlier tests do not
    // disturb the exact counts.
    EXPECT_EQ(LogCount("audio engine \"LINUX_OSS\" (configured) failed."), 1);
    EXPECT_EQ(LogCount("initialized with engine \"AUTOMATIC\"."), 1);
    EXPECT_TRUE(TSoundManager::IsAudioEngineEnabled());
}

TEST_F(EngineFallback, WithoutAnyWorkingEngineSoundIsDisabledAndTheGameRunsOn) {
    const char* server = std::getenv("PULSE_SERVER");
    // Copied because setenv may invalidate the string getenv returned.
    std::string saved = server ? server : "";
    // Has to be set before the manager starts, since the engines are tried during that start.
    setenv("PULSE_SERVER", "unix:/nonexistent/brimkettle-no-server", 1);
    TSoundManager* sm = StartManager("LINUX_ALSA");
    // The results are collected first and judged only after the environment is restored. A skip or
    // a failed ASSERT leaves the function at once, and the later tests would then look for the
    // sound server in the wrong place.
    bool enabled = TSoundManager::IsAudioEngineEnabled() != 0;
    std::string log = LogText();
    InitializeAudioModule();
    if (server)
        setenv("PULSE_SERVER", saved.c_str(), 1);
    else
        unsetenv("PULSE_SERVER");
    // With a device of its own the machine can open an engine even without the server, and the
    // failure chain below does not occur.
    if (enabled) {
        GTEST_SKIP() << "this machine has a sound device of its own";
    }
    // Tried in the fallback order, each failure logged, then sound is off.
    const char* order[] = {"audio engine \"LINUX_ALSA\" (configured) failed.",
                           "audio engine \"AUTOMATIC\" failed.", "audio engine \"LINUX_PULSE\" failed.",
                           "audio engine \"LINUX_OSS\" failed.",
                           "No working audio engine found. Disabling sound."};
    // Each search starts where the previous line was found, so a line that appears only earlier in
    // the log counts as missing.
    size_t at = 0;
    for (const char* line : order) {
        size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line;
        at = found;
    }
    (void)sm;
}

// Each TEST_P of Heard runs twice, once per name. The EngineFallback tests are plain TEST_F and
// run once.
INSTANTIATE_TEST_SUITE_P(Engines, Heard, ::testing::Values("LINUX_PULSE", "NONE"));

} // namespace
