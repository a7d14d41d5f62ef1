#pragma once
// Lays out a looping piece on a grid of steps: a minor key, one chord per bar,
// and short text patterns for the melody, bass, accompaniment and drums.
//
// Pattern tokens are separated by spaces ('|' may mark bars and is ignored):
//   melody: a scale degree (0 = key note; 7 = an octave up; negative = below),
//           optionally followed by '#' to raise it a semitone; "." holds the
//           previous note one more step, "_" is a rest.
//   bass / accompaniment, repeated every bar: "R" chord root, "3" third,
//           "5" fifth, "8" root an octave up, "c" the whole chord, "." hold,
//           "_" rest.
//   drums, repeated every bar: one character per step, 'x' loud, 'o' soft,
//           anything else silent.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "TInstruments.h"

class TStereoBuffer;

class TComposer {
public:
    enum Voice { PLUCK, BELL, MUSICBOX, BASS };

    TComposer(TStereoBuffer& out, int sampleRate, int bars, int stepsPerBar, int keyMidi);

    // One chord per bar, as scale degree of its root; '#' raises its third
    // (the major chord on the fifth degree that minor keys borrow).
    void SetChords(const std::string& chords);
    void Melody(Voice voice, const std::string& pattern, int octave, float gain, float pan);
    // Accompaniment and drums play in bars [fromBar, toBar); toBar < 0 runs to
    // the end, so a piece can change its pattern for a second phrase or a
    // fill before the loop comes round.
    void Accompany(Voice voice, const std::string& barPattern, int octave, float gain, float pan,
                   int fromBar = 0, int toBar = -1);
    void Pads(int octave, float gain);
    void Drums(const std::string& kick, const std::string& snare, const std::string& hat, float gain,
               int fromBar = 0, int toBar = -1);

    double StepSeconds() const { return stepFrames / sr; }
    int TotalSteps() const { return bars * stepsPerBar; }

private:
    struct TChord {
        int root = 0;
        bool raisedThird = false;
    };
    static std::vector<std::string> Tokens(const std::string& text);
    int DegreeToMidi(int degree, int accidental) const;
    double Hz(int midi) const;
    long StepFrame(int step) const;
    std::vector<int> ChordMidi(const TChord& chord, int octave) const;
    int FirstStep(int fromBar) const { return std::max(0, fromBar) * stepsPerBar; }
    int EndStep(int toBar) const {
        return toBar < 0 ? TotalSteps() : std::min(TotalSteps(), toBar * stepsPerBar);
    }
    void Play(Voice voice, int midi, int startStep, int steps, float gain, float pan);

    TStereoBuffer& out;
    TInstruments instruments;
    int sr;
    int bars;
    int stepsPerBar;
    int keyMidi;
    double stepFrames;
    std::vector<TChord> chords;
    uint32_t seed = 1;
};
