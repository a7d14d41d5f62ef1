#pragma once
// The synthesiser's voices. Each call renders one note (or one hit) as a mono
// signal starting at its onset; the caller mixes it into a buffer. Random
// sources are seeded per call so regenerated files come out identical.
#include <cstdint>
#include <vector>

class TInstruments {
public:
    explicit TInstruments(int sampleRate) : sr(sampleRate) {}

    // Plucked string (delay-line string model). `brightness` 0..1 shapes the
    // excitation; `seconds` is how long the note is held before it is damped.
    std::vector<float> Pluck(double hz, double seconds, double brightness, uint32_t seed) const;
    // Bell by frequency modulation; `ratio` picks the timbre (3.5 church-like,
    // 2.0 music box) and `decay` the ring time in seconds.
    std::vector<float> Bell(double hz, double ratio, double decay) const;
    // Soft additive pad over several notes with a slow swell and release.
    std::vector<float> Pad(const std::vector<double>& hz, double seconds, uint32_t seed) const;
    // Round bass note with a short pluck at the start.
    std::vector<float> Bass(double hz, double seconds) const;

    std::vector<float> Kick(float level) const;
    std::vector<float> Snare(float level, uint32_t seed) const;
    std::vector<float> Hat(float level, uint32_t seed) const;

    // Sound effects.
    std::vector<float> Knock(double pitch, uint32_t seed) const;
    std::vector<float> Coin(double hz, uint32_t seed) const;
    std::vector<float> Plop(uint32_t seed) const;
    std::vector<float> Rustle(double seconds, uint32_t seed) const;
    // A soft, round hum that sags in pitch from `hz` to `endHz` over
    // `seconds`: mostly the fundamental, a touch of the octave, eased in and
    // out so it has no click or edge.
    std::vector<float> Hum(double hz, double endHz, double seconds) const;

private:
    std::size_t Frames(double seconds) const { return static_cast<std::size_t>(seconds * sr); }
    int sr;
};
