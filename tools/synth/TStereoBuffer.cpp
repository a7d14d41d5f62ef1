#include "TStereoBuffer.h"

#include <algorithm>
#include <cmath>

TStereoBuffer::TStereoBuffer(std::size_t frames, bool wrapAround)
    : left(frames, 0.0f), right(frames, 0.0f), wrap(wrapAround) {}

void TStereoBuffer::Mix(const std::vector<float>& mono, long start, float gain, float pan) {
    const long n = static_cast<long>(left.size());
    if (n == 0)
        return;
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * 0.25 * M_PI;
    const float gl = gain * static_cast<float>(std::cos(angle));
    const float gr = gain * static_cast<float>(std::sin(angle));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        long at = start + static_cast<long>(i);
        if (wrap) {
            at %= n;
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
    const std::vector<float> dryL = left, dryR = right;
    float g = 1.0f;
    for (int k = 1; k <= taps; ++k) {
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
    if (rms <= 0.0f)
        return;
    Scale(targetRms / rms);
    // Soft clipping a few loud transients costs little loudness; a piece that
    // is mostly peaks is scaled down instead.
    if (Peak() > peakCeiling) {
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
