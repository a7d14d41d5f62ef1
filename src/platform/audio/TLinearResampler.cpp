/*
 * Walks a fractional position through the input and blends the two frames around it. The
 * chunk-based Process keeps prev_, pos_ and primed_ between calls; the vector overload sizes its
 * buffer and calls it. A caller whose output fills early must pass the frames not counted in
 * *consumed again.
 */
#include "platform/audio/TLinearResampler.h"

#include <cmath>

TLinearResampler::TLinearResampler(int fromRate, int toRate)
    : from_(fromRate > 0 ? fromRate : 1), to_(toRate > 0 ? toRate : 1),
      step_(static_cast<double>(from_) / static_cast<double>(to_)) {}

void TLinearResampler::Reset() {
    pos_ = 0;
    prev_[0] = prev_[1] = 0;
    primed_ = false;
}

size_t TLinearResampler::MaxOutputFor(size_t frames) const {
    // With step_ 0.5, 2048 frames give 2049 / 0.5 + 1 = 4099, above the 4096 that can come out, so
    // Process does not run out of room.
    return static_cast<size_t>(std::ceil(static_cast<double>(frames + 1) / step_)) + 1;
}

size_t TLinearResampler::Process(const float* in, size_t frames, float* out, size_t maxOut,
                                 size_t* consumed) {
    size_t used = 0;
    size_t written = 0;
    if (!primed_ && frames > 0) {
        prev_[0] = in[0];
        prev_[1] = in[1];
        used = 1;
        primed_ = true;
    }
    // Between prev_ (at 0) and the next input frame (at 1) sits every output
    // frame whose position is in [0, 1).
    while (used < frames && written < maxOut) {
        const float* next = in + used * 2;
        while (pos_ < 1.0 && written < maxOut) {
            float t = static_cast<float>(pos_);
            out[written * 2] = prev_[0] + (next[0] - prev_[0]) * t;
            out[written * 2 + 1] = prev_[1] + (next[1] - prev_[1]) * t;
            ++written;
            pos_ += step_;
        }
        if (pos_ < 1.0)
            break; // output full, keep this input frame for the next call
        // At step_ 2.0, pos_ goes from 0 to 2 and here to 1, so the next input frame gives no
        // output and brings it to 0.
        pos_ -= 1.0;
        prev_[0] = next[0];
        prev_[1] = next[1];
        ++used;
    }
    if (consumed)
        *consumed = used;
    return written;
}

void TLinearResampler::Process(const float* in, size_t frames, std::vector<float>& out) {
    size_t start = out.size() / 2;
    out.resize((start + MaxOutputFor(frames)) * 2);
    size_t consumed = 0;
    size_t n = Process(in, frames, out.data() + start * 2, MaxOutputFor(frames), &consumed);
    out.resize((start + n) * 2);
}
