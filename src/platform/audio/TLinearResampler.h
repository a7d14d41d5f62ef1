#pragma once
// Converts interleaved stereo float frames from one rate to another by linear
// interpolation. It keeps its position between calls, so a stream can be fed in
// chunks of any size and the result is the same as converting it whole.

#include <cstddef>
#include <vector>

class TLinearResampler {
public:
    TLinearResampler(int fromRate, int toRate);

    bool IsIdentity() const { return from_ == to_; }
    // Appends the converted frames of `frames` input frames to out.
    void Process(const float* in, size_t frames, std::vector<float>& out);
    // Writes at most maxOut converted frames into out, consuming input as needed.
    // Returns frames written; *consumed tells how many input frames were taken.
    size_t Process(const float* in, size_t frames, float* out, size_t maxOut, size_t* consumed);
    // Forgets the history, as at the start of a new stream.
    void Reset();

    // Output frames that `frames` input frames produce, rounded up (for buffer sizes).
    size_t MaxOutputFor(size_t frames) const;

private:
    int from_;
    int to_;
    double step_;    // input frames per output frame
    double pos_ = 0; // position of the next output frame, relative to prev_
    float prev_[2] = {0, 0};
    bool primed_ = false;
};
