/*
 * Turns text patterns into notes and mixes them into one buffer that the caller owns. A token's
 * index gives its step; scale degrees and chord tones become MIDI numbers, then hertz, then
 * samples from the instruments. The step length comes from the buffer's length at construction, so
 * the buffer must already have its final size. SetChords has to run before Accompany and Pads,
 * which read the chord list. One seed counter runs through plucks, pads, snares and hats, so
 * adding or reordering calls changes the noise of later notes.
 */
#include "TComposer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "TStereoBuffer.h"

namespace {
// Natural minor; the raised seventh comes from '#' where a tune needs it.
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
} // namespace

TComposer::TComposer(TStereoBuffer& buffer, int sampleRate, int barCount, int steps, int key)
    : out(buffer), instruments(sampleRate), sr(sampleRate), bars(barCount), stepsPerBar(steps), keyMidi(key) {
    // Kept fractional and rounded only in StepFrame, so rounding errors do not add up: 784980
    // frames over 64 steps give 12265.3125 a step, and step 64 still lands on 784980.
    stepFrames = double(out.Frames()) / double(bars * stepsPerBar);
}

std::vector<std::string> TComposer::Tokens(const std::string& text) {
    std::vector<std::string> result;
    std::string spaced = text;
    for (char& ch : spaced)
        if (ch == '|')
            ch = ' ';
    std::istringstream in(spaced);
    std::string t;
    while (in >> t)
        result.push_back(t);
    return result;
}

int TComposer::DegreeToMidi(int degree, int accidental) const {
    // Rounds down for negative degrees too, where plain division would round toward zero: -1 gives
    // octave -1 and inScale 6, so with key 57 the result is 57 - 12 + 10 = 55.
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int inScale = degree - octave * 7;
    return keyMidi + octave * 12 + kMinor[inScale] + accidental;
}

double TComposer::Hz(int midi) const {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

long TComposer::StepFrame(int step) const {
    return std::lround(step * stepFrames);
}

void TComposer::SetChords(const std::string& text) {
    chords.clear();
    for (const auto& t : Tokens(text)) {
        TChord c;
        c.root = std::stoi(t);
        c.raisedThird = t.find('#') != std::string::npos;
        chords.push_back(c);
    }
    if (static_cast<int>(chords.size()) != bars)
        std::fprintf(stderr, "synth: %zu chords for %d bars\n", chords.size(), bars);
}

// Stacks every other scale degree on the root. With key 57 the chord 4# takes degrees 4, 6 and 8
// and gives 64, 68 and 71, the 68 being a raised 67.
std::vector<int> TComposer::ChordMidi(const TChord& chord, int octave) const {
    const int base = chord.root + 7 * octave;
    return {DegreeToMidi(base, 0), DegreeToMidi(base + 2, chord.raisedThird ? 1 : 0),
            DegreeToMidi(base + 4, 0)};
}

void TComposer::Play(Voice voice, int midi, int startStep, int steps, float gain, float pan) {
    const double seconds = steps * StepSeconds();
    const double hz = Hz(midi);
    std::vector<float> note;
    switch (voice) {
    case PLUCK:
        note = instruments.Pluck(hz, seconds, 0.55, seed++);
        break;
    case BELL:
        // The held length only stretches the decay, from 0.9 up to 1.5 s at two seconds or more;
        // the bell rings on past its steps.
        note = instruments.Bell(hz, 3.5, 0.9 + 0.3 * std::min(seconds, 2.0));
        break;
    case MUSICBOX:
        note = instruments.Bell(hz, 2.0, 0.55);
        break;
    case BASS:
        note = instruments.Bass(hz, seconds * 0.92);
        break;
    }
    out.Mix(note, StepFrame(startStep), gain, pan);
}

void TComposer::Melody(Voice voice, const std::string& pattern, int octave, float gain, float pan) {
    const auto tokens = Tokens(pattern);
    if (static_cast<int>(tokens.size()) != TotalSteps())
        std::fprintf(stderr, "synth: melody has %zu steps, the piece %d\n", tokens.size(), TotalSteps());
    const int n = static_cast<int>(tokens.size());
    for (int i = 0; i < n; ++i) {
        const std::string& t = tokens[i];
        if (t == "." || t == "_")
            continue;
        // Holds are counted ahead, yet i still moves one step at a time; the check above skips
        // them, which also keeps a hold after a rest silent.
        int length = 1;
        while (i + length < n && tokens[i + length] == ".")
            ++length;
        const int accidental = t.find('#') != std::string::npos ? 1 : 0;
        Play(voice, DegreeToMidi(std::stoi(t) + 7 * octave, accidental), i, length, gain, pan);
    }
}

void TComposer::Accompany(Voice voice, const std::string& barPattern, int octave, float gain, float pan,
                          int fromBar, int toBar) {
    const auto tokens = Tokens(barPattern);
    const int n = static_cast<int>(tokens.size());
    if (n == 0)
        return;
    for (int step = FirstStep(fromBar); step < EndStep(toBar); ++step) {
        // The index counts from the start of the piece, not from fromBar, so a pattern stays in
        // line with the bars when it has stepsPerBar tokens.
        const std::string& t = tokens[step % n];
        if (t == "." || t == "_")
            continue;
        int length = 1;
        // A hold stops at the pattern's end and does not run into the next repeat: at step 13 of
        // an 8-token pattern, index 5, the note can last 3 steps at most.
        while (length < n - step % n && tokens[step % n + length] == ".")
            ++length;
        const TChord& chord = chords[(step / stepsPerBar) % std::max<std::size_t>(1, chords.size())];
        const auto tones = ChordMidi(chord, octave);
        if (t == "c") {
            for (std::size_t k = 0; k < tones.size(); ++k)
                Play(voice, tones[k], step, length, gain * 0.6f, pan + 0.15f * (float(k) - 1.0f));
            continue;
        }
        int midi = tones[0];
        if (t == "3")
            midi = tones[1];
        if (t == "5")
            midi = tones[2];
        if (t == "8")
            midi = tones[0] + 12;
        Play(voice, midi, step, length, gain, pan);
    }
}

void TComposer::Pads(int octave, float gain) {
    for (int bar = 0; bar < bars && bar < static_cast<int>(chords.size()); ++bar) {
        std::vector<double> hz;
        for (int m : ChordMidi(chords[bar], octave))
            hz.push_back(Hz(m));
        const auto pad = instruments.Pad(hz, stepsPerBar * StepSeconds(), seed++);
        out.Mix(pad, StepFrame(bar * stepsPerBar), gain, 0.0f);
    }
}

void TComposer::Drums(const std::string& kick, const std::string& snare, const std::string& hat, float gain,
                      int fromBar, int toBar) {
    for (int step = FirstStep(fromBar); step < EndStep(toBar); ++step) {
        const int s = step % stepsPerBar;
        auto level = [&](const std::string& p) -> float {
            if (p.empty())
                return 0.0f;
            // The index restarts with each bar, and a pattern shorter than the bar repeats inside
            // it. Empty patterns have to return before this, as the modulo needs a nonzero size.
            const char c = p[s % p.size()];
            return c == 'x' ? 1.0f : (c == 'o' ? 0.45f : 0.0f);
        };
        const long at = StepFrame(step);
        if (float l = level(kick); l > 0)
            out.Mix(instruments.Kick(l), at, gain, 0.0f);
        if (float l = level(snare); l > 0)
            out.Mix(instruments.Snare(l, seed++), at, gain * 0.6f, 0.1f);
        if (float l = level(hat); l > 0)
            out.Mix(instruments.Hat(l, seed++), at, gain * 0.35f, -0.3f);
    }
}
