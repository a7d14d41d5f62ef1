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

// Loudness as heard, per ITU-R BS.1770: K-weighting (a +4 dB shelf above
// about 1.7 kHz, a high-pass near 38 Hz), mean square over 400 ms windows
// 100 ms apart, the loudest window in LUFS. A sound shorter than a window
// counts as one window padded with silence.
double MaxMomentaryLoudness(const TDecoded& d) {
    const double pi = 3.14159265358979323846;
    const double fs = double(d.rate);
    std::vector<double> power(d.samples[0].size(), 0.0);
    for (const auto& ch : d.samples) {
        double k = std::tan(pi * 1681.974450955533 / fs);
        const double q = 0.7071752369554196, vh = std::pow(10.0, 3.999843853973347 / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        double a0 = 1.0 + k / q + k * k;
        const double s0 = (vh + vb * k / q + k * k) / a0, s1 = 2.0 * (k * k - vh) / a0,
                     s2 = (vh - vb * k / q + k * k) / a0, sa1 = 2.0 * (k * k - 1.0) / a0,
                     sa2 = (1.0 - k / q + k * k) / a0;
        k = std::tan(pi * 38.13547087602444 / fs);
        const double q2 = 0.5003270373238773;
        a0 = 1.0 + k / q2 + k * k;
        const double ha1 = 2.0 * (k * k - 1.0) / a0, ha2 = (1.0 - k / q2 + k * k) / a0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;
        for (size_t i = 0; i < ch.size(); ++i) {
            const double x = ch[i];
            const double y = s0 * x + s1 * x1 + s2 * x2 - sa1 * y1 - sa2 * y2;
            x2 = x1;
            x1 = x;
            const double z = y - 2.0 * y1 + y2 - ha1 * z1 - ha2 * z2;
            y2 = y1;
            y1 = y;
            z2 = z1;
            z1 = z;
            power[i] += z * z;
        }
    }
    const size_t window = size_t(0.4 * fs), hop = size_t(0.1 * fs);
    double best = 0.0;
    for (size_t start = 0;; start += hop) {
        double sum = 0.0;
        for (size_t i = start; i < std::min(start + window, power.size()); ++i)
            sum += power[i];
        best = std::max(best, sum / double(window));
        if (start + window >= power.size())
            break;
    }
    return best > 0.0 ? -0.691 + 10.0 * std::log10(best) : -120.0;
}

// Strongest beat period between `minSeconds` and `maxSeconds`: the
// autocorrelation of the rise in 10 ms energy frames (note onsets).
double BeatSeconds(const TDecoded& d, double minSeconds, double maxSeconds) {
    const size_t frame = size_t(d.rate / 100);
    std::vector<double> energy;
    for (size_t at = 0; at + frame <= d.samples[0].size(); at += frame) {
        double e = 0;
        for (const auto& ch : d.samples)
            for (size_t i = at; i < at + frame; ++i)
                e += double(ch[i]) * ch[i];
        energy.push_back(std::log(1e-6 + e));
    }
    std::vector<double> onset(energy.size(), 0.0);
    for (size_t i = 1; i < energy.size(); ++i)
        onset[i] = std::max(0.0, energy[i] - energy[i - 1]);
    double bestScore = -1.0, bestLag = 0.0;
    // The loop is seamless, so the correlation wraps around its end.
    for (size_t lag = size_t(minSeconds * 100); lag <= size_t(maxSeconds * 100); ++lag) {
        double score = 0;
        for (size_t i = 0; i < onset.size(); ++i)
            score += onset[i] * onset[(i + lag) % onset.size()];
        if (score > bestScore) {
            bestScore = score;
            bestLag = double(lag) / 100.0;
        }
    }
    return bestLag;
}

constexpr double kPeakCeilingDb = -1.0;

struct TLoop {
    const char* file;
    double seconds;
};
const TLoop kLoops[] = {
    {"res/sfx/POL-trick-or-treat-short.ogg", 16.0},       {"res/sfx/POL-phantom-mansion-short.ogg", 17.8},
    {"res/sfx/POL-a-sinister-courtyard-short.ogg", 18.0}, {"res/sfx/POL-horror-ambience-2-short.ogg", 14.0},
    {"res/sfx/POL-children-of-shadows-short.ogg", 11.0},  {"res/sfx/POL-castle-run-short.ogg", 16.0},
};

struct TEffect {
    const char* file;
    double minSeconds, maxSeconds;
};
// Each group shares one channel, and a new effect reuses it: keep them short.
// The jingle plays in the pause after a won level, the refusal on every
// wrong drop, so it must be over before the sweet is home.
const TEffect kEffects[] = {
    {"res/sfx/door-knock-3.ogg", 0.1, 2.0}, {"res/sfx/addcoins1.ogg", 0.1, 1.0},
    {"res/sfx/addcoins2.ogg", 0.1, 1.0},    {"res/sfx/addtobag1.ogg", 0.1, 0.6},
    {"res/sfx/level-done.ogg", 0.8, 1.5},   {"res/sfx/refuse.ogg", 0.15, 0.35},
};

// RMS in dB of consecutive 0.5 s windows.
std::vector<double> WindowLevels(const TDecoded& d) {
    const size_t window = size_t(d.rate / 2);
    std::vector<double> levels;
    for (size_t at = 0; at + window <= d.samples[0].size(); at += window)
        levels.push_back(Db(Rms(d, at, at + window)));
    return levels;
}

} // namespace

TEST(Sounds, MusicLoopsAreExactlyTheirPlayTime) {
    std::vector<double> loudness;
    for (const auto& c : kLoops) {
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

// A loop that thins out before its end, or starts quieter than it runs,
// leaves a hole (or a jump) every time it comes round; a hole inside it is
// heard as the music stopping.
TEST(Sounds, MusicLoopsHoldTheirLevelAcrossTheSeam) {
    for (const auto& c : kLoops) {
        SCOPED_TRACE(c.file);
        const TDecoded d = Decode(c.file);
        ASSERT_TRUE(d.ok) << d.error;
        const double mean = Db(Rms(d, 0, d.samples[0].size()));
        const std::vector<double> levels = WindowLevels(d);
        ASSERT_GE(levels.size(), 4u);
        EXPECT_NEAR(levels.back(), mean, 3.0) << "last half second against the loop's level";
        EXPECT_NEAR(levels.front(), mean, 3.0) << "first half second against the loop's level";
        EXPECT_NEAR(levels.back(), levels.front(), 3.0) << "a jump where the loop comes round";
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_GE(levels[i], mean - 8.0) << "a hole at " << 0.5 * i << " s";
    }
}

TEST(Sounds, EffectsAreShortAudibleAndHaveHeadroom) {
    for (const auto& c : kEffects) {
        SCOPED_TRACE(c.file);
        const TDecoded d = Decode(c.file);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.rate, 44100);
        ASSERT_FALSE(d.samples.empty());
        const double seconds = double(d.samples[0].size()) / d.rate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        // Played at 1.125 x channel volume: at most about -6 dBFS, yet clearly audible.
        EXPECT_LE(Db(Peak(d)), -5.9);
        EXPECT_GE(Db(Peak(d)), -12.0);
    }
}

TEST(Sounds, EffectsDieAwayBeforeTheyEnd) {
    // A sound cut off while it still rings ends in an audible step.
    for (const auto& c : kEffects) {
        SCOPED_TRACE(c.file);
        const TDecoded d = Decode(c.file);
        ASSERT_TRUE(d.ok) << d.error;
        const size_t n = d.samples[0].size(), window = size_t(d.rate / 50);
        ASSERT_GT(n, 2 * window);
        double loudest = 0;
        for (size_t at = 0; at + window <= n; at += window / 2)
            loudest = std::max(loudest, Rms(d, at, at + window));
        EXPECT_LT(Rms(d, n - window, n), 0.1 * loudest) << "the last 20 ms";
    }
}

TEST(Sounds, RefusalIsSoft) {
    // Heard on every wrong drop, so a low, round sound: the sample-to-sample
    // movement of a pure tone grows with its pitch (2 sin(pi f / rate)), and
    // a buzz or a hiss moves far more. 0.15 is a pure tone of about 1 kHz.
    const TDecoded d = Decode("res/sfx/refuse.ogg");
    ASSERT_TRUE(d.ok) << d.error;
    const size_t n = d.samples[0].size();
    double diff = 0, level = 0;
    for (const auto& ch : d.samples)
        for (size_t i = 1; i < n; ++i) {
            diff += double(ch[i] - ch[i - 1]) * (ch[i] - ch[i - 1]);
            level += double(ch[i]) * ch[i];
        }
    EXPECT_LT(std::sqrt(diff / level), 0.15);
    // It swells in rather than striking: the first 5 ms stay well below the peak.
    double onset = 0;
    for (const auto& ch : d.samples)
        for (size_t i = 0; i < size_t(d.rate / 200); ++i)
            onset = std::max(onset, double(std::fabs(ch[i])));
    EXPECT_LT(onset, 0.3 * Peak(d));
}

TEST(Sounds, EffectsShareOneLoudness) {
    // A knock normalised to its peak sounds far quieter than ringing coins:
    // what the player hears must match within 2 LU.
    std::vector<double> loudness;
    for (const auto& c : kEffects) {
        SCOPED_TRACE(c.file);
        const TDecoded d = Decode(c.file);
        ASSERT_TRUE(d.ok) << d.error;
        loudness.push_back(MaxMomentaryLoudness(d));
        EXPECT_GT(loudness.back(), -30.0) << "effect barely audible";
    }
    const auto [lo, hi] = std::minmax_element(loudness.begin(), loudness.end());
    EXPECT_LE(*hi - *lo, 2.0);
}

TEST(Sounds, AlternatingLoopsKeepTheirOwnTempo) {
    // The playlist alternates these two; at the same tempo they sound alike.
    // Trick or treat walks at 120 beats a minute, castle run gallops at 150.
    const TDecoded walk = Decode("res/sfx/POL-trick-or-treat-short.ogg");
    const TDecoded gallop = Decode("res/sfx/POL-castle-run-short.ogg");
    ASSERT_TRUE(walk.ok) << walk.error;
    ASSERT_TRUE(gallop.ok) << gallop.error;
    EXPECT_NEAR(BeatSeconds(walk, 0.35, 0.7), 0.5, 0.02);
    EXPECT_NEAR(BeatSeconds(gallop, 0.35, 0.7), 0.4, 0.02);
}

TEST(Sounds, CorruptFileIsReportedNotDecoded) {
    // A guard for the checks above: a file that is not Ogg must fail to open.
    const TDecoded d = Decode("config/gui.xml");
    EXPECT_FALSE(d.ok);
}
