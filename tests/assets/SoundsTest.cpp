// The music loops and effects: decodable Ogg Vorbis at the lengths the
// playlist plans with, loopable without a click, and mastered with headroom.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AssetFiles.h"

namespace {

struct TDecoded {
    bool ok = false;
    std::string error;
    int channels = 0;
    long rate = 0;
    long long declaredFrames = 0;
    std::vector<std::vector<float>> samples; // per channel
};

TDecoded Decode(const std::string& relative) {
    TDecoded d;
    const std::string path = ProjectPath(relative);
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        d.error = "not an Ogg Vorbis file: " + path;
        return d;
    }
    const vorbis_info* vi = ov_info(&vf, -1);
    d.channels = vi->channels;
    d.rate = vi->rate;
    d.declaredFrames = ov_pcm_total(&vf, -1);
    d.samples.assign(d.channels, {});
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0)
            break;
        if (n < 0) {
            d.error = "decode error in " + path;
            ov_clear(&vf);
            return d;
        }
        for (int c = 0; c < d.channels; ++c)
            d.samples[c].insert(d.samples[c].end(), pcm[c], pcm[c] + n);
    }
    ov_clear(&vf);
    d.ok = true;
    return d;
}

double Peak(const TDecoded& d) {
    double p = 0;
    for (const auto& ch : d.samples)
        for (float s : ch)
            p = std::max(p, double(std::fabs(s)));
    return p;
}

double Rms(const TDecoded& d, size_t from, size_t to) {
    double sum = 0;
    size_t n = 0;
    for (const auto& ch : d.samples)
        for (size_t i = from; i < std::min(to, ch.size()); ++i, ++n)
            sum += double(ch[i]) * ch[i];
    return n ? std::sqrt(sum / n) : 0.0;
}

double Db(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-9));
}

constexpr double kPeakCeilingDb = -1.0;

} // namespace

TEST(Sounds, MusicLoopsAreExactlyTheirPlayTime) {
    struct TCase {
        const char* file;
        double seconds;
    };
    const TCase cases[] = {
        {"res/sfx/POL-trick-or-treat-short.ogg", 16.0},
        {"res/sfx/POL-phantom-mansion-short.ogg", 17.8},
        {"res/sfx/POL-a-sinister-courtyard-short.ogg", 18.0},
        {"res/sfx/POL-horror-ambience-2-short.ogg", 14.0},
        {"res/sfx/POL-children-of-shadows-short.ogg", 11.0},
        {"res/sfx/POL-castle-run-short.ogg", 16.0},
    };
    std::vector<double> loudness;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TDecoded d = Decode(c.file);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.channels, 2);
        EXPECT_EQ(d.rate, 44100);
        // The playlist plans 1 to 3 whole loops; any drift would cut the
        // music mid-phrase at the cross-fade.
        const long long expected = std::llround(c.seconds * 44100);
        EXPECT_EQ(d.declaredFrames, expected);
        ASSERT_EQ(static_cast<long long>(d.samples[0].size()), expected);
        EXPECT_LE(Db(Peak(d)), kPeakCeilingDb);

        const size_t n = d.samples[0].size();
        const double rms = Rms(d, 0, n);
        loudness.push_back(Db(rms));
        // Seamless: the step from the last sample to the first is no bigger
        // than the music's ordinary sample-to-sample movement, and the end
        // does not fade into silence (a gap on every loop; -30 dB leaves room
        // for a quiet end of phrase).
        double diffSum = 0;
        for (const auto& ch : d.samples)
            for (size_t i = 1; i < n; ++i)
                diffSum += double(ch[i] - ch[i - 1]) * (ch[i] - ch[i - 1]);
        const double typicalStep = std::sqrt(diffSum / (2.0 * (n - 1)));
        for (const auto& ch : d.samples)
            EXPECT_LE(std::fabs(ch[0] - ch[n - 1]), 6.0 * typicalStep + 1e-3);
        EXPECT_GT(Rms(d, n - 4410, n), 0.03 * rms) << "the last 100 ms are nearly silent";
        EXPECT_GT(Rms(d, 0, 4410), 0.03 * rms) << "the first 100 ms are nearly silent";
    }
    // Cross-fades between tracks should not jump in level.
    const auto [lo, hi] = std::minmax_element(loudness.begin(), loudness.end());
    EXPECT_LE(*hi - *lo, 3.0);
}

TEST(Sounds, EffectsAreShortAudibleAndHaveHeadroom) {
    struct TCase {
        const char* file;
        double maxSeconds;
    };
    // Each group shares one channel, and a new effect reuses it: keep them short.
    const TCase cases[] = {{"res/sfx/door-knock-3.ogg", 2.0},
                           {"res/sfx/addcoins1.ogg", 1.0},
                           {"res/sfx/addcoins2.ogg", 1.0},
                           {"res/sfx/addtobag1.ogg", 0.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TDecoded d = Decode(c.file);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.rate, 44100);
        ASSERT_FALSE(d.samples.empty());
        const double seconds = double(d.samples[0].size()) / d.rate;
        EXPECT_GT(seconds, 0.1);
        EXPECT_LE(seconds, c.maxSeconds);
        // Played at 1.125 x channel volume: at most about -6 dBFS, yet clearly audible.
        EXPECT_LE(Db(Peak(d)), -5.0);
        EXPECT_GE(Db(Peak(d)), -12.0);
    }
}

TEST(Sounds, CorruptFileIsReportedNotDecoded) {
    // A guard for the checks above: a file that is not Ogg must fail to open.
    const TDecoded d = Decode("config/gui.xml");
    EXPECT_FALSE(d.ok);
}
