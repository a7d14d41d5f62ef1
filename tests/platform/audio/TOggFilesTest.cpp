// Loading Ogg Vorbis effects and streams from real files, good and bad.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "AudioTestSupport.h"

#include "platform/audio/TAudioDriver.h"
#include "platform/audio/TChannel.h"
#include "platform/audio/TLinearResampler.h"
#include "platform/audio/TMixer.h"
#include "platform/audio/TOggReader.h"
#include "platform/audio/TOggStream.h"
#include "platform/audio/TSound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

using namespace audiotest;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

struct LayoutCase {
    const char* file;
    int rate;
    int channels;
};

class SoundLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SoundLayouts, DecodeToStereoAtTheMixerRateWithPitchKept) {
    const LayoutCase& c = GetParam();
    ASSERT_TRUE(WriteToneOgg(c.file, 440.0, 0.5, c.rate, c.channels, 0.5f));
    auto sound = TSound::Load(c.file, 0);
    ASSERT_TRUE(sound) << TAudioDriver::GetLastError();
    EXPECT_NEAR(static_cast<double>(sound->GetFrames()), 0.5 * TMixer::SAMPLE_RATE, 64.0);
    std::vector<float> pcm(sound->Data(), sound->Data() + sound->GetFrames() * 2);
    size_t n = sound->GetFrames();
    for (int side = 0; side < 2; ++side) {
        EXPECT_NEAR(ZeroCrossingFrequency(pcm, side, n / 10, n * 9 / 10), 440.0, 3.0) << "side " << side;
        EXPECT_NEAR(ToneAmplitude(pcm, side, n / 10, n * 9 / 10, 440.0), 0.5, 0.05) << "side " << side;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SoundLayouts,
                         ::testing::Values(LayoutCase{"stereo44.ogg", 44100, 2},
                                           LayoutCase{"mono44.ogg", 44100, 1},
                                           LayoutCase{"mono22.ogg", 22050, 1},
                                           LayoutCase{"stereo48.ogg", 48000, 2}));

// Every kind of bad file is refused with a reason, by effects and streams alike.
TEST(BadOggFiles, AreRefusedWithAReason) {
    ASSERT_TRUE(WriteToneOgg("good.ogg", 440.0, 8.0));
    std::string good = ReadAll("good.ogg");
    WriteAll("empty.ogg", "");
    WriteAll("garbage.ogg", std::string(5000, '\x5a'));
    WriteAll("headeronly.ogg", good.substr(0, 40));
    std::string flipped = good;
    // Past the headers, so the file opens and its audio pages are damaged.
    for (size_t i = flipped.size() / 2; i < flipped.size(); i += 7)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x55);
    WriteAll("corrupt.ogg", flipped);

    // A FIFO would hold open() until a writer comes; a link loop is no
    // missing file. Each gets the system's own reason.
    ::unlink("fifo.ogg");
    ASSERT_EQ(::mkfifo("fifo.ogg", 0644), 0);
    ::unlink("selfloop.ogg");
    ASSERT_EQ(::symlink("selfloop.ogg", "selfloop.ogg"), 0);

    struct Case {
        const char* file;
        bool opens; // headers intact: opening works, decoding must cope
        std::string reason = "";
    } cases[] = {{"missing.ogg", false, std::strerror(ENOENT)},
                 {"empty.ogg", false},
                 {"garbage.ogg", false, "not Ogg Vorbis data"},
                 {"headeronly.ogg", false},
                 {".", false, "not a regular file"},
                 {"fifo.ogg", false, "not a regular file"},
                 {"selfloop.ogg", false, std::strerror(ELOOP)},
                 {"corrupt.ogg", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        EXPECT_EQ(TOggReader::Test(c.file, &error), c.opens);
        if (!c.opens) {
            EXPECT_FALSE(error.empty());
            EXPECT_NE(error.find(c.file), std::string::npos) << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            EXPECT_EQ(error.find("decoding error"), std::string::npos) << error;
            TAudioDriver::SetLastError("");
            EXPECT_EQ(TSound::Load(c.file, 0), nullptr);
            EXPECT_FALSE(TAudioDriver::GetLastError().empty());
            EXPECT_EQ(TOggStream::Open(c.file, true, &error), nullptr);
        } else {
            // Damaged audio pages: either a short sound or a refusal, never a crash.
            auto sound = TSound::Load(c.file, 0);
            if (!sound) {
                EXPECT_FALSE(TAudioDriver::GetLastError().empty());
            }
        }
    }
}

TEST(TruncatedOggFile, StreamsWhatIsThereAndEnds) {
    ASSERT_TRUE(WriteToneOgg("long.ogg", 440.0, 8.0));
    std::string bytes = ReadAll("long.ogg");
    WriteAll("cut.ogg", bytes.substr(0, bytes.size() * 6 / 10));
    TMixer m;
    TChannel ch(&m);
    std::string error;
    auto stream = TOggStream::Open("cut.ogg", false, &error);
    ASSERT_TRUE(stream) << error;
    ch.PlayStream(stream, false);
    std::vector<float> block(1024 * 2);
    size_t heard = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ch.Playing() && std::chrono::steady_clock::now() < deadline) {
        m.Mix(block.data(), 1024);
        heard += 1024;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_FALSE(ch.Playing()) << "a cut file must end, not hang";
    EXPECT_GT(stream->GetFramesRead(), 44100u);
    EXPECT_LT(stream->GetFramesRead(), 8u * 44100u);
}

struct RateCase {
    int from, to;
};
class Resampler : public ::testing::TestWithParam<RateCase> {};

TEST_P(Resampler, ChunkedEqualsWholeAndLengthScales) {
    const RateCase& c = GetParam();
    auto in = Sine(300.0, 0.25, c.from, 2, 0.7f);
    size_t frames = in.size() / 2;
    std::vector<float> whole;
    TLinearResampler a(c.from, c.to);
    a.Process(in.data(), frames, whole);
    std::vector<float> chunked;
    TLinearResampler b(c.from, c.to);
    for (size_t at = 0; at < frames; at += 333)
        b.Process(in.data() + at * 2, std::min<size_t>(333, frames - at), chunked);
    ASSERT_EQ(whole.size(), chunked.size());
    for (size_t i = 0; i < whole.size(); ++i)
        ASSERT_FLOAT_EQ(whole[i], chunked[i]) << i;
    double expected = static_cast<double>(frames) * c.to / c.from;
    // Up to one input frame's worth is lost at the very end (nothing to interpolate towards).
    EXPECT_NEAR(static_cast<double>(whole.size() / 2), expected, 2.0 + static_cast<double>(c.to) / c.from);
    size_t n = whole.size() / 2;
    EXPECT_NEAR(ZeroCrossingFrequency(whole, 0, n / 10, n, c.to), 300.0, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Table, Resampler,
                         ::testing::Values(RateCase{22050, 44100}, RateCase{48000, 44100},
                                           RateCase{8000, 44100}, RateCase{44100, 44100},
                                           RateCase{96000, 44100}));

// Pumps the mixer at roughly real time on this thread.
std::vector<float> Pump(TMixer& m, double seconds) {
    std::vector<float> all;
    std::vector<float> block(512 * 2);
    size_t blocks = static_cast<size_t>(seconds * 44100 / 512);
    for (size_t i = 0; i < blocks; ++i) {
        m.Mix(block.data(), 512);
        all.insert(all.end(), block.begin(), block.end());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return all;
}

TEST(MusicStream, LoopsSeamlessly) {
    // 0.25 s of a tone whose length is a whole number of periods, so a seamless
    // loop is one unbroken sine.
    ASSERT_TRUE(WriteToneOgg("loop.ogg", 400.0, 0.25));
    TMixer m;
    TChannel ch(&m);
    std::string error;
    auto stream = TOggStream::Open("loop.ogg", true, &error);
    ASSERT_TRUE(stream) << error;
    ch.PlayStream(stream, false);
    auto out = Pump(m, 1.5);
    size_t start = FirstLoudFrame(out, 0.1);
    ASSERT_LT(start, out.size() / 2);
    // Every 5 ms window after the start holds the tone: no gap at the joins.
    size_t frames = out.size() / 2;
    for (size_t i = start + 441; i + 220 < frames; i += 220)
        ASSERT_GT(Rms(out, 0, i, i + 220), 0.2) << "gap at frame " << i;
    EXPECT_GE(stream->GetLoopsCompleted(), 3u);
    EXPECT_TRUE(ch.Playing());
    EXPECT_EQ(m.GetStats().underruns, 0u);
}

TEST(MusicStream, OneShotEndsAndStopClosesIt) {
    ASSERT_TRUE(WriteToneOgg("once.ogg", 500.0, 0.2));
    TMixer m;
    TChannel ch(&m);
    std::string error;
    auto stream = TOggStream::Open("once.ogg", false, &error);
    ASSERT_TRUE(stream);
    ch.PlayStream(stream, true);
    Pump(m, 0.3);
    EXPECT_TRUE(ch.Playing()) << "cued paused, so it waits";
    ch.SetPaused(false);
    Pump(m, 0.8);
    EXPECT_FALSE(ch.Playing());

    auto looping = TOggStream::Open("once.ogg", true, &error);
    ch.PlayStream(looping, false);
    Pump(m, 0.1);
    ch.Stop();
    EXPECT_TRUE(looping->IsClosed());
}

} // namespace

namespace {

// Damaged copies of a good file, cut and scrambled in many ways: each one is
// either decoded or refused with a reason, and a looping stream of it neither
// hangs nor spins.
TEST(DamagedOggFiles, AreDecodedOrRefusedNeverHang) {
    ASSERT_TRUE(WriteToneOgg("source.ogg", 523.0, 1.5, 44100, 2, 0.5f));
    std::string good = ReadAll("source.ogg");
    uint32_t rng = 12345;
    auto next = [&rng] {
        rng = rng * 1664525u + 1013904223u;
        return rng >> 8;
    };
    TMixer m;
    std::vector<float> block(4096 * 2);
    for (int variant = 0; variant < 120; ++variant) {
        SCOPED_TRACE(variant);
        std::string bytes = good;
        switch (variant % 4) {
        case 0: // cut anywhere
            bytes.resize(next() % bytes.size());
            break;
        case 1: // a burst of garbage
            for (size_t at = next() % bytes.size(), n = 0; n < 64 && at + n < bytes.size(); ++n)
                bytes[at + n] = static_cast<char>(next());
            break;
        case 2: // scattered flips
            for (int i = 0; i < 20; ++i)
                bytes[next() % bytes.size()] ^= static_cast<char>(1 << (next() % 8));
            break;
        case 3: // a page moved: the middle swapped with the end
        {
            size_t mid = bytes.size() / 3 + next() % (bytes.size() / 3);
            bytes = bytes.substr(0, mid / 2) + bytes.substr(mid) + bytes.substr(mid / 2, mid - mid / 2);
            break;
        }
        }
        WriteAll("damaged.ogg", bytes);
        TAudioDriver::SetLastError("");
        auto sound = TSound::Load("damaged.ogg", 0);
        if (!sound) {
            EXPECT_FALSE(TAudioDriver::GetLastError().empty());
        } else {
            EXPECT_LE(sound->GetFrames(), 3u * 44100u);
        }
        std::string error;
        auto stream = TOggStream::Open("damaged.ogg", true, &error);
        if (!stream)
            continue;
        TChannel ch(&m);
        ch.PlayStream(stream, false);
        // A few blocks are enough to see it decode; what matters is that this returns.
        for (int i = 0; i < 8; ++i) {
            m.Mix(block.data(), 4096);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ch.Stop();
    }
}

} // namespace
