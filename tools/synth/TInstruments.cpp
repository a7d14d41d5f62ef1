/*
 * Renders each note or hit sample by sample into its own mono buffer, with time counted from the
 * onset. Pluck, Pad and Bass are held notes shaped by the shared linear envelope, while the other
 * sounds follow their own decay or swell curves. Noise-based hits pass seeded random numbers
 * through a band-pass filter. Generators, filters and phases are local to a call, so calls do not
 * affect one another and can come in any order; only the sample rate is shared. Within a call, the
 * order of random draws is part of the sound: adding or moving a draw changes the result for the
 * same seed.
 */
#include "TInstruments.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

// Linear attack and release around a held note.
double Envelope(double t, double attack, double hold, double release) {
    // Hold is counted from the onset and includes the attack, so it should not be shorter than the
    // attack or the level jumps. With attack 0.5, hold 2 and release 0.9, the level is 0.5 at 0.25
    // s, 1 until 2 s, 0.5 at 2.45 s and 0 from 2.9 s.
    if (t < attack)
        return t / attack;
    if (t < hold)
        return 1.0;
    if (t < hold + release)
        return 1.0 - (t - hold) / release;
    return 0.0;
}

// Two-pole resonant band-pass (constant peak gain), enough for noise colour.
struct TBandPass {
    // Dividing everything by a0 up front saves a division per sample. The coefficient for the
    // previous input is zero in this filter, so Step has no term for it.
    TBandPass(double hz, double q, int sr) {
        const double w = kTwoPi * hz / sr;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2.0 * std::cos(w) / a0;
        a2 = (1.0 - alpha) / a0;
    }
    // Each output depends on the two inputs and outputs before it, so feed samples in order, once
    // each, and use a separate filter for each signal.
    double Step(double x) {
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value must be moved before the newer one overwrites it.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    double b0, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

} // namespace

// Fills a little over one period with noise, then builds every later sample from those one period
// back, so the noise repeats at the note's pitch and mellows as it circulates.
std::vector<float> TInstruments::Pluck(double hz, double seconds, double brightness, uint32_t seed) const {
    const double period = sr / hz;
    const double ring = std::min(seconds + 0.6, 3.0);
    std::vector<float> out(Frames(ring), 0.0f);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    // The excitation is low-passed noise: a darker pluck for lower brightness.
    const std::size_t burst = static_cast<std::size_t>(std::ceil(period)) + 2;
    float lp = 0.0f;
    // Brightness 0 to 1 gives 0.15 to 0.95. Staying below 1 keeps this a smoothing filter.
    const float coef = static_cast<float>(0.15 + 0.8 * brightness);
    for (std::size_t i = 0; i < burst && i < out.size(); ++i) {
        lp += coef * (noise(rng) - lp);
        out[i] = lp;
    }
    // Longer strings lose less per period; the fraction keeps notes in tune.
    const double loss = std::pow(0.5, period / (sr * 0.9));
    // Starting at least two samples beyond one period keeps both interpolated reads inside samples
    // already written. For a period of 100.2, burst is 103, so the first position is 2.8 and reads
    // samples 1 to 3.
    for (std::size_t n = burst; n < out.size(); ++n) {
        const double pos = n - period;
        const std::size_t i = static_cast<std::size_t>(pos);
        const double frac = pos - i;
        const double a = out[i] * (1.0 - frac) + out[i + 1] * frac;
        const double b = i > 0 ? out[i - 1] * (1.0 - frac) + out[i] * frac : a;
        // Averaging two neighbouring points wears down high partials faster than low ones. The
        // loss factor alone halves the level every 0.9 s at any pitch: a period of 100 samples at
        // 44100 Hz gives about 0.9983 per pass.
        out[n] = static_cast<float>(loss * 0.5 * (a + b));
    }
    // Damping after the held time, like a finger on the string.
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = double(n) / sr;
        out[n] *= static_cast<float>(Envelope(t, 0.002, seconds, 0.25));
    }
    return out;
}

// The buffer lasts four decay times, by which point the level is down to about 2 percent.
std::vector<float> TInstruments::Bell(double hz, double ratio, double decay) const {
    std::vector<float> out(Frames(decay * 4.0), 0.0f);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = double(n) / sr;
        // The modulation depth fades about three times faster than the loudness, so a bright
        // strike settles into a nearly pure tone.
        const double index = 2.2 * std::exp(-t / (decay * 0.35));
        const double mod = index * std::sin(kTwoPi * hz * ratio * t);
        const double amp = std::exp(-t / decay) * std::min(1.0, t / 0.003);
        const double partial = 0.25 * std::sin(kTwoPi * hz * 2.0 * t) * std::exp(-t / (decay * 0.4));
        out[n] = static_cast<float>(amp * (std::sin(kTwoPi * hz * t + mod) + partial));
    }
    return out;
}

std::vector<float> TInstruments::Pad(const std::vector<double>& hz, double seconds, uint32_t seed) const {
    const double release = 0.9;
    std::vector<float> out(Frames(seconds + release), 0.0f);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> phase(0.0, kTwoPi);
    for (double f : hz) {
        for (int h = 1; h <= 6; ++h) {
            const double amp = 1.0 / std::pow(h, 1.6);
            for (double detune : {-0.0016, 0.0016}) {
                // The phase is drawn before the frequency check so that a skipped partial does not
                // shift the phases of those after it.
                const double p0 = phase(rng);
                const double freq = f * h * (1.0 + detune);
                // Partials close to half the sample rate are left out, since anything above it
                // would fold back as a false lower tone.
                if (freq > sr * 0.45)
                    continue;
                for (std::size_t n = 0; n < out.size(); ++n) {
                    const double t = double(n) / sr;
                    const double vib = 1.0 + 0.002 * std::sin(kTwoPi * 4.5 * t);
                    out[n] += static_cast<float>(amp * std::sin(kTwoPi * freq * vib * t + p0));
                }
            }
        }
    }
    // The six harmonic weights add up to about 1.74, or 3.49 for the detuned pair, so dividing by
    // 4 per note keeps the sum below 1. At least one note is required, as the count is a divisor.
    const float norm = 1.0f / static_cast<float>(hz.size() * 4);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = double(n) / sr;
        // Limiting the attack to 40 percent of the held time lets short chords reach full level
        // before the release.
        out[n] *= norm * static_cast<float>(Envelope(t, std::min(0.5, seconds * 0.4), seconds, release));
    }
    return out;
}

std::vector<float> TInstruments::Bass(double hz, double seconds) const {
    // The extra 0.08 s matches the release below; change both together or the tail is cut.
    std::vector<float> out(Frames(seconds + 0.08), 0.0f);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = double(n) / sr;
        const double body = 0.65 + 0.35 * std::exp(-t / 0.25);
        const double wave = std::sin(kTwoPi * hz * t) +
                            0.35 * std::exp(-t / 0.12) * std::sin(kTwoPi * hz * 2 * t) +
                            0.1 * std::sin(kTwoPi * hz * 3 * t);
        out[n] = static_cast<float>(wave * body * Envelope(t, 0.006, seconds, 0.08));
    }
    return out;
}

std::vector<float> TInstruments::Kick(float level) const {
    std::vector<float> out(Frames(0.35), 0.0f);
    double phase = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = double(n) / sr;
        const double f = 45.0 + 75.0 * std::exp(-t / 0.03);
        // Phase is accumulated because the pitch falls from 120 towards 45 Hz; multiplying a
        // changing frequency by the elapsed time would bend the sweep.
        phase += kTwoPi * f / sr;
        out[n] = static_cast<float>(level * std::sin(phase) * std::exp(-t / 0.09) * std::min(1.0, t / 0.001));
    }
    return out;
}

std::vector<float> TInstruments::Snare(float level, uint32_t seed) const {
    std::vector<float> out(Frames(0.25), 0.0f);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    TBandPass band(1800.0, 0.8, sr);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = double(n) / sr;
        const double tone = 0.4 * std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.04);
        out[n] = static_cast<float>(level * (band.Step(noise(rng)) * 1.6 * std::exp(-t / 0.06) + tone));
    }
    return out;
}

std::vector<float> TInstruments::Hat(float level, uint32_t seed) const {
    std::vector<float> out(Frames(0.08), 0.0f);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    TBandPass band(8000.0, 1.2, sr);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = double(n) / sr;
        out[n] = static_cast<float>(level * band.Step(noise(rng)) * std::exp(-t / 0.018));
    }
    return out;
}

std::vector<float> TInstruments::Knock(double pitch, uint32_t seed) const {
    std::vector<float> out(Frames(0.25), 0.0f);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    // Modes of a wooden panel, lowest first, each dying faster than the last.
    const double modes[][3] = {{95, 0.045, 1.0}, {172, 0.035, 0.7}, {288, 0.025, 0.45}, {455, 0.015, 0.3}};
    TBandPass click(1400.0, 0.9, sr);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = double(n) / sr;
        double v = 0.0;
        // Each row holds frequency in Hz, decay in seconds and weight. Pitch scales only the
        // frequency, so 1.2 moves 95 to 114 Hz with the same ring time.
        for (const auto& m : modes)
            v += m[2] * std::sin(kTwoPi * m[0] * pitch * t) * std::exp(-t / m[1]);
        v += 0.8 * click.Step(noise(rng)) * std::exp(-t / 0.004);
        out[n] = static_cast<float>(v * std::min(1.0, t / 0.0008));
    }
    return out;
}

std::vector<float> TInstruments::Coin(double hz, uint32_t seed) const {
    std::vector<float> out(Frames(0.6), 0.0f);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    // Inharmonic partials of a small metal disc.
    const double partials[][3] = {{1.0, 0.22, 1.0}, {1.51, 0.16, 0.6}, {2.42, 0.11, 0.45}, {3.37, 0.07, 0.3}};
    TBandPass tick(6000.0, 1.0, sr);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = double(n) / sr;
        double v = 0.0;
        // Rows hold a multiple of hz, a decay in seconds and a weight.
        for (const auto& p : partials)
            v += p[2] * std::sin(kTwoPi * hz * p[0] * t) * std::exp(-t / p[1]);
        v += 0.5 * tick.Step(noise(rng)) * std::exp(-t / 0.003);
        // The weights add up to 2.35, so 0.4 holds the partials within 0.94 before the tick is
        // added.
        out[n] = static_cast<float>(v * 0.4 * std::min(1.0, t / 0.0005));
    }
    return out;
}

std::vector<float> TInstruments::Plop(uint32_t seed) const {
    std::vector<float> out(Frames(0.22), 0.0f);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    TBandPass thud(140.0, 1.5, sr);
    double phase = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = double(n) / sr;
        // A falling pitch reads as something small landing in something soft.
        const double f = 260.0 + 620.0 * std::exp(-t / 0.025);
        phase += kTwoPi * f / sr;
        const double drop = std::sin(phase) * std::exp(-t / 0.05);
        const double body = 2.5 * thud.Step(noise(rng)) * std::exp(-t / 0.04);
        out[n] = static_cast<float>((0.8 * drop + body) * std::min(1.0, t / 0.001));
    }
    return out;
}

std::vector<float> TInstruments::Rustle(double seconds, uint32_t seed) const {
    std::vector<float> out(Frames(seconds), 0.0f);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    TBandPass paper(3500.0, 0.7, sr);
    double crackle = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = double(n) / sr;
        // Paper crackles in little bursts rather than as steady hiss.
        if (noise(rng) > 0.996)
            crackle = 1.0;
        // A burst halves in about 460 samples, roughly 10 ms at 44100 Hz. A new one resets the
        // level to 1 instead of adding, so the gain never exceeds 1.25.
        crackle *= 0.9985;
        const double env = std::sin(M_PI * std::min(1.0, t / seconds));
        out[n] = static_cast<float>(paper.Step(noise(rng)) * (0.25 + crackle) * env);
    }
    return out;
}

std::vector<float> TInstruments::Hum(double hz, double endHz, double seconds) const {
    std::vector<float> out(Frames(seconds), 0.0f);
    double phase = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = double(n) / sr;
        const double u = t / seconds;
        // Glides along a curve that settles, like a voice saying "uh-uh".
        const double f = endHz + (hz - endHz) * std::exp(-3.0 * u);
        phase += kTwoPi * f / sr;
        // Doubling the shared phase keeps the octave locked to the fundamental throughout the
        // glide.
        const double wave = std::sin(phase) + 0.18 * std::sin(2.0 * phase) * std::exp(-t / 0.05);
        // Raised-sine swell and a longer fall: no edge at either end.
        const double swell = std::sin(M_PI * std::min(1.0, t / 0.018) * 0.5);
        // The buffer ends before u reaches 1, which keeps the cosine positive; a negative base
        // with this fractional power would give NaN.
        const double fall = std::pow(std::cos(M_PI * 0.5 * u), 1.5);
        out[n] = static_cast<float>(wave * swell * swell * fall);
    }
    return out;
}
