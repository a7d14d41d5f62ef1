#pragma once
// A stereo sample buffer that can wrap note tails around its end, so a piece
// rendered into it loops without a seam, plus the level tools the mastering
// needs.
#include <cstddef>
#include <vector>

class TStereoBuffer {
public:
    TStereoBuffer(std::size_t frames, bool wrap);

    std::size_t Frames() const { return left.size(); }
    bool Wraps() const { return wrap; }

    // Adds a mono signal starting at frame `start` with a gain and a pan
    // position (-1 left .. 1 right, equal-power). Samples past the end wrap to
    // the start in a looping buffer and are dropped otherwise.
    void Mix(const std::vector<float>& mono, long start, float gain, float pan);

    // Ping-pong echo; in a looping buffer the echoes of the end reach the start.
    void Echo(double delaySeconds, float feedback, int taps, int sampleRate);

    float Peak() const;
    float Rms() const;
    void Scale(float factor);
    // Rounds off peaks above `knee` (0..1) smoothly, keeping quieter material.
    void SoftClip(float knee);
    // Brings the piece to `targetRms`, then keeps every peak at or below
    // `peakCeiling` by soft clipping and, if still needed, scaling down.
    void Master(float targetRms, float peakCeiling);
    // Loudness as a listener hears a short sound: the highest K-weighted
    // momentary loudness (400 ms windows, 100 ms apart) in LUFS. A sound
    // shorter than one window is measured as one window padded with silence.
    double Loudness(int sampleRate) const;
    // Holds every peak at or below `ceiling` with a smooth gain curve (1.5 ms
    // to clamp down before a peak, 40 ms to recover), so a sharp transient is
    // turned down without the distortion of clipping it.
    void Limit(float ceiling, int sampleRate);
    // Short fades at the ends of a one-shot sound so it starts and stops clean.
    void FadeEdges(std::size_t inFrames, std::size_t outFrames);

    std::vector<float> left;
    std::vector<float> right;

private:
    bool wrap;
};
