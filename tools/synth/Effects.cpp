// The short effects. They are mastered quieter than the music because
// the game plays them on channels turned up above full volume, and all to one
// loudness: a peak-normalised knock, all transients, would sound far quieter
// than the ringing coins.
#include <cmath>
#include <cstdio>

#include "Pieces.h"
#include "TInstruments.h"
#include "TOggWriter.h"
#include "TStereoBuffer.h"

namespace {

constexpr float kEffectPeak = 0.46f;      // below -6 dBFS, leaving the encoder a little room
constexpr double kEffectLoudness = -16.0; // LUFS, the loudest 400 ms of each effect

TStereoBuffer NewShot(double seconds) {
    return TStereoBuffer(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), false);
}

long At(double seconds) {
    return std::lround(seconds * kSampleRate);
}

bool Finish(TStereoBuffer& b, const std::string& dir, const std::string& name) {
    b.FadeEdges(32, static_cast<std::size_t>(0.02 * kSampleRate));
    if (b.Peak() <= 0)
        return false;
    // Limiting costs a little loudness, so level and limit a few times over.
    for (int pass = 0; pass < 4; ++pass) {
        b.Scale(static_cast<float>(std::pow(10.0, (kEffectLoudness - b.Loudness(kSampleRate)) / 20.0)));
        b.Limit(kEffectPeak, kSampleRate);
    }
    std::printf("synth: %s %.1f LUFS, peak %.1f dBFS\n", name.c_str(), b.Loudness(kSampleRate),
                20.0 * std::log10(b.Peak()));
    return TOggWriter::Write(dir + "/" + name + ".ogg", b, kSampleRate, 0.5f, name);
}

// Three knocks on a heavy door, the last a little harder.
bool DoorKnock(const std::string& dir, const TInstruments& in) {
    auto b = NewShot(0.95);
    const double times[] = {0.02, 0.30, 0.56};
    const float levels[] = {0.85f, 0.8f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        b.Mix(in.Knock(1.0 + 0.03 * i, 11 + i), At(times[i]), levels[i], -0.1f + 0.1f * i);
    }
    b.Echo(0.045, 0.18, 2, kSampleRate);
    return Finish(b, dir, "door-knock-3");
}

// Two coins dropping onto each other.
bool Coins1(const std::string& dir, const TInstruments& in) {
    auto b = NewShot(0.55);
    b.Mix(in.Coin(2350.0, 21), At(0.0), 1.0f, -0.2f);
    b.Mix(in.Coin(2780.0, 22), At(0.09), 0.75f, 0.25f);
    return Finish(b, dir, "addcoins1");
}

// A quick jingle of three coins, brighter than the first.
bool Coins2(const std::string& dir, const TInstruments& in) {
    auto b = NewShot(0.6);
    b.Mix(in.Coin(3100.0, 31), At(0.0), 0.9f, 0.2f);
    b.Mix(in.Coin(2600.0, 32), At(0.07), 0.8f, -0.25f);
    b.Mix(in.Coin(3500.0, 33), At(0.15), 0.7f, 0.05f);
    return Finish(b, dir, "addcoins2");
}

// A sweet landing in a paper bag: a soft plop inside a short rustle.
bool AddToBag(const std::string& dir, const TInstruments& in) {
    auto b = NewShot(0.34);
    b.Mix(in.Rustle(0.3, 41), At(0.0), 0.35f, 0.15f);
    b.Mix(in.Plop(42), At(0.03), 1.0f, 0.0f);
    return Finish(b, dir, "addtobag1");
}

// A level won: a music-box run up the major chord, a bright final chord with
// a coin's sparkle on top, and a plucked root under it, over in 1.4 s.
bool LevelDone(const std::string& dir, const TInstruments& in) {
    auto b = NewShot(1.4);
    // C major, two octaves up from middle C: C E G C, then the chord.
    const double c5 = 523.25, e5 = 659.26, g5 = 783.99, c6 = 1046.5;
    const double run[] = {c5, e5, g5, c6};
    for (int i = 0; i < 4; ++i)
        b.Mix(in.Bell(run[i], 2.0, 0.32), At(0.01 + 0.085 * i), 0.55f + 0.08f * i, -0.3f + 0.2f * i);
    const double chord[] = {e5 * 2.0, g5 * 2.0, c6 * 2.0};
    for (int i = 0; i < 3; ++i)
        b.Mix(in.Bell(chord[i], 2.0, 0.45), At(0.36 + 0.012 * i), 0.42f, -0.35f + 0.35f * i);
    b.Mix(in.Coin(3300.0, 51), At(0.37), 0.5f, 0.3f);
    b.Mix(in.Pluck(c5 / 4.0, 0.5, 0.4, 52), At(0.36), 0.7f, 0.0f);
    b.Echo(0.11, 0.22, 2, kSampleRate);
    // The chord still rings at the end: let it die away rather than stop.
    b.FadeEdges(0, static_cast<std::size_t>(0.35 * kSampleRate));
    return Finish(b, dir, "level-done");
}

// A sweet the child does not want: a soft, low "uh-uh" of two hums, the
// second a little lower. Gentle, so it is heard often without grating.
bool Refuse(const std::string& dir, const TInstruments& in) {
    auto b = NewShot(0.3);
    b.Mix(in.Hum(392.0, 370.0, 0.12), At(0.0), 0.9f, 0.0f);
    b.Mix(in.Hum(330.0, 294.0, 0.16), At(0.13), 1.0f, 0.0f);
    return Finish(b, dir, "refuse");
}

} // namespace

bool WriteEffects(const std::string& dir) {
    const TInstruments in(kSampleRate);
    bool ok = DoorKnock(dir, in);
    ok = Coins1(dir, in) && ok;
    ok = Coins2(dir, in) && ok;
    ok = AddToBag(dir, in) && ok;
    ok = LevelDone(dir, in) && ok;
    ok = Refuse(dir, in) && ok;
    return ok;
}
