/*
 * Holds the mixing, echo, metering and level control for a pair of equally long channels. Mix and
 * Echo add sound into the buffer and consult `wrap` to decide whether positions past the end
 * return to the start; the level tools treat the buffer as a plain stretch from first to last
 * frame. Master builds on Rms, Peak, Scale and SoftClip, while Loudness runs its own weighting
 * filters and leaves the samples unchanged.
 */
#include "TStereoBuffer.h"

#include <algorithm>
#include <cmath>

TStereoBuffer::TStereoBuffer(std::size_t frames, bool wrapAround)
    : left(frames, 0.0f), right(frames, 0.0f), wrap(wrapAround) {}

void TStereoBuffer::Mix(const std::vector<float>& mono, long start, float gain, float pan) {
    const long n = static_cast<long>(left.size());
    if (n == 0)
        return;
    // Maps pan -1..1 to an angle of 0..pi/2, so the squares of the two gains always add up to gain
    // squared. Centre gives pi/4, about 0.707 of the gain on each side.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * 0.25 * M_PI;
    const float gl = gain * static_cast<float>(std::cos(angle));
    const float gr = gain * static_cast<float>(std::sin(angle));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        long at = start + static_cast<long>(i);
        if (wrap) {
            at %= n;
            // The remainder keeps the sign of `at`: with n = 100, a position of -5 stays -5 and
            // must be moved to 95.
            if (at < 0)
                at += n;
        } else if (at < 0 || at >= n) {
            continue;
        }
        left[at] += mono[i] * gl;
        right[at] += mono[i] * gr;
    }
}

void TStereoBuffer::Echo(double delaySeconds, float feedback, int taps, int sampleRate) {
    const long n = static_cast<long>(left.size());
    const long d = static_cast<long>(delaySeconds * sampleRate);
    if (n == 0 || d <= 0)
        return;
    // Every tap reads these copies; reading the live channels would echo samples that already
    // contain echoes.
    const std::vector<float> dryL = left, dryR = right;
    float g = 1.0f;
    for (int k = 1; k <= taps; ++k) {
        // The gain falls geometrically: feedback 0.5 gives taps at 0.5, 0.25 and 0.125.
        g *= feedback;
        const long shift = d * k;
        // Odd taps cross sides, which gives the echo its width.
        const std::vector<float>& srcL = (k % 2) ? dryR : dryL;
        const std::vector<float>& srcR = (k % 2) ? dryL : dryR;
        for (long i = 0; i < n; ++i) {
            long at = i + shift;
            if (wrap) {
                at %= n;
            } else if (at >= n) {
                // Positions only grow with i, so nothing later in this tap can land inside either.
                break;
            }
            left[at] += srcL[i] * g;
            right[at] += srcR[i] * g;
        }
    }
}

float TStereoBuffer::Peak() const {
    float p = 0.0f;
    for (std::size_t i = 0; i < left.size(); ++i)
        p = std::max({p, std::fabs(left[i]), std::fabs(right[i])});
    return p;
}

float TStereoBuffer::Rms() const {
    if (left.empty())
        return 0.0f;
    // Summed in double so that long buffers don't lose small squares to float rounding.
    double sum = 0.0;
    for (std::size_t i = 0; i < left.size(); ++i)
        sum += double(left[i]) * left[i] + double(right[i]) * right[i];
    return static_cast<float>(std::sqrt(sum / (2.0 * left.size())));
}

void TStereoBuffer::Scale(float factor) {
    for (auto& s : left)
        s *= factor;
    for (auto& s : right)
        s *= factor;
}

void TStereoBuffer::SoftClip(float knee) {
    const float room = 1.0f - knee;
    auto shape = [&](float x) {
        const float a = std::fabs(x);
        if (a <= knee)
            return x;
        // The curve meets the straight part at the knee with the same slope and levels off at 1.
        // With knee 0.8, an input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95.
        const float y = knee + room * std::tanh((a - knee) / room);
        return x < 0 ? -y : y;
    };
    for (auto& s : left)
        s = shape(s);
    for (auto& s : right)
        s = shape(s);
}

void TStereoBuffer::Master(float targetRms, float peakCeiling) {
    const float rms = Rms();
    // Silence has no level to scale from, and the division below would be by zero.
    if (rms <= 0.0f)
        return;
    Scale(targetRms / rms);
    // Soft clipping a few loud transients costs little loudness; a piece that
    // is mostly peaks is scaled down instead.
    if (Peak() > peakCeiling) {
        // SoftClip levels off at 1, so the ceiling is mapped to 1 for the call and back
        // afterwards. With a ceiling of 0.9 the bend therefore starts at 0.72. Clipping leaves the
        // RMS somewhat under the target.
        Scale(1.0f / peakCeiling);
        SoftClip(0.8f);
        Scale(peakCeiling);
    }
    const float p = Peak();
    if (p > peakCeiling)
        Scale(peakCeiling / p);
}

void TStereoBuffer::FadeEdges(std::size_t inFrames, std::size_t outFrames) {
    const std::size_t n = left.size();
    for (std::size_t i = 0; i < inFrames && i < n; ++i) {
        // The gain starts at 0 on the outermost sample: four frames give 0, 0.25, 0.5 and 0.75. If
        // the buffer is shorter than both fades together, the overlapping samples are multiplied
        // by both.
        const float g = float(i) / float(inFrames);
        left[i] *= g;
        right[i] *= g;
    }
    for (std::size_t i = 0; i < outFrames && i < n; ++i) {
        const float g = float(i) / float(outFrames);
        left[n - 1 - i] *= g;
        right[n - 1 - i] *= g;
    }
}

namespace {

// One biquad section of the K-weighting curve, direct form I.
struct TBiquad {
    double b0, b1, b2, a1, a2;
    // Filter memory carried between calls, so each channel needs its own fresh section and its
    // samples must arrive in order.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of K-weighting (a high shelf of about +4 dB above 1.5 kHz
// modelling the head, then a high-pass near 38 Hz), derived for any rate.
std::vector<double> KWeightedSquares(const std::vector<float>& in, int sampleRate) {
    const double pi = 3.14159265358979323846;
    // The tangent corrects for the frequency warping of the bilinear transform, which keeps the
    // corner in place at any sample rate. `k` and `a0` are reused for the second stage.
    double k = std::tan(pi * 1681.974450955533 / sampleRate);
    const double q1 = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q1 + k * k;
    TBiquad shelf{(vh + vb * k / q1 + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q1 + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q1 + k * k) / a0};
    k = std::tan(pi * 38.13547087602444 / sampleRate);
    const double q2 = 0.5003270373238773;
    a0 = 1.0 + k / q2 + k * k;
    // The numerator 1, -2, 1 sums to zero, so a constant offset in the signal is removed.
    TBiquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q2 + k * k) / a0};
    std::vector<double> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double y = highPass.Step(shelf.Step(in[i]));
        out[i] = y * y;
    }
    return out;
}

} // namespace

double TStereoBuffer::Loudness(int sampleRate) const {
    const auto l = KWeightedSquares(left, sampleRate);
    const auto r = KWeightedSquares(right, sampleRate);
    const std::size_t window = static_cast<std::size_t>(0.4 * sampleRate);
    const std::size_t hop = static_cast<std::size_t>(0.1 * sampleRate);
    double best = 0.0;
    for (std::size_t start = 0;; start += hop) {
        double sum = 0.0;
        // The channels' energies are added, not averaged, so the same signal on both sides reads
        // about 3 dB louder than on one.
        for (std::size_t i = start; i < start + window && i < l.size(); ++i)
            sum += l[i] + r[i];
        // Dividing by the full window even when samples run out is what counts the missing part as
        // silence.
        best = std::max(best, sum / double(window));
        // Stops after the first window that reaches the end: 1.05 s of sound is measured from 0.0
        // to 0.7 s, eight windows in all.
        if (start + window >= l.size())
            break;
    }
    // Silence gets a fixed floor, since the logarithm of zero is not finite.
    return best > 0.0 ? -0.691 + 10.0 * std::log10(best) : -120.0;
}

void TStereoBuffer::Limit(float ceiling, int sampleRate) {
    const std::size_t n = left.size();
    std::vector<float> gain(n, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        // One gain is taken from the louder side and applied to both, so limiting doesn't shift
        // the stereo image.
        const float a = std::max(std::fabs(left[i]), std::fabs(right[i]));
        if (a > ceiling)
            gain[i] = ceiling / a;
    }
    // Largest gain change per frame, sized for a full swing between 0 and 1. At 48 kHz that is
    // 1/72 for attack and 1/1920 for release.
    const float attack = 1.0f / (0.0015f * float(sampleRate));
    const float release = 1.0f / (0.040f * float(sampleRate));
    // The forward pass slows the recovery after a peak, and the backward pass starts the drop
    // ahead of it. Both only lower gains, so the ceiling still holds. At 48 kHz a gain of 0.45 is
    // approached over about 40 frames and recovers over 1056.
    for (std::size_t i = 1; i < n; ++i)
        gain[i] = std::min(gain[i], gain[i - 1] + release);
    for (std::size_t i = n - 1; i-- > 0;)
        gain[i] = std::min(gain[i], gain[i + 1] + attack);
    for (std::size_t i = 0; i < n; ++i) {
        left[i] *= gain[i];
        right[i] *= gain[i];
    }
}
