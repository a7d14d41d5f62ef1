// Six loops for the porch at night: minor keys, light on their feet. Each is
// exactly as long as the game's playlist expects, whole bars only, and its
// note tails and echoes wrap around so the end runs straight into the start.
// A loop comes round every 11 to 18 s, so each changes its accompaniment for
// a second phrase and plays a fill in its last bar, leading into the seam.
#include <cmath>
#include <cstdio>

#include "Pieces.h"
#include "TComposer.h"
#include "TOggWriter.h"
#include "TStereoBuffer.h"

namespace {

// Every loop is mastered to this level so the cross-fades between tracks do
// not jump in loudness; 0.85 leaves room for the encoder above -1 dBFS.
constexpr float kMusicRms = 0.16f;
constexpr float kMusicPeak = 0.85f;

TStereoBuffer NewLoop(double seconds) {
    return TStereoBuffer(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), true);
}

bool Finish(TStereoBuffer& b, const std::string& dir, const std::string& name, double echo, float feedback) {
    if (echo > 0)
        b.Echo(echo, feedback, 4, kSampleRate);
    b.Master(kMusicRms, kMusicPeak);
    return TOggWriter::Write(dir + "/" + name + ".ogg", b, kSampleRate, 0.4f, name);
}

// A bouncy A minor tune: plucked melody, walking bass, a soft beat.
bool TrickOrTreat(const std::string& dir) {
    auto b = NewLoop(16.0);
    TComposer c(b, kSampleRate, 8, 8, 57);
    c.SetChords("0 0 5 6 0 3 4# 0");
    c.Melody(TComposer::PLUCK,
             "4 . 2 . 0 2 4 . | 5 4 2 . 4 . _ . | 5 . 7 . 5 4 2 . | 6 . 4 . 1 . -1 . |"
             "4 . 2 . 0 2 4 7 | 8 . 7 5 3 . 5 . | 6# . 4 . 1 . 6# . | 7 . . . _ . . .",
             1, 0.9f, 0.15f);
    c.Accompany(TComposer::MUSICBOX, "_ _ 5 _ _ _ 8 _", 1, 0.18f, -0.4f, 0, 4);
    c.Accompany(TComposer::MUSICBOX, "_ 8 _ 5 _ 3 _ 5", 1, 0.16f, -0.4f, 4);
    c.Accompany(TComposer::BASS, "R . _ 5 R . 5 .", -1, 0.55f, 0.0f, 0, 4);
    c.Accompany(TComposer::BASS, "R . 3 . 5 . 3 .", -1, 0.55f, 0.0f, 4);
    c.Pads(0, 0.12f);
    c.Drums("x...x...", "..o...o.", "oooooooo", 0.5f, 0, 7);
    c.Drums("x...x.x.", "..o.oxox", "oooo....", 0.5f, 7);
    return Finish(b, dir, "POL-trick-or-treat-short", c.StepSeconds() * 3, 0.25f);
}

// Slow D minor bells drifting over a pad, like a house with many rooms.
bool PhantomMansion(const std::string& dir) {
    auto b = NewLoop(17.8);
    TComposer c(b, kSampleRate, 8, 8, 50);
    c.SetChords("0 5 3 4# 0 6 5 4#");
    c.Melody(TComposer::BELL,
             "0 . 2 . 4 . . 2 | 5 . 4 . 2 . 0 . | 3 . 5 . 7 . 5 . | 4 . 6# . 4 . . . |"
             "7 . 9 . 7 . 4 . | 6 . 8 . 6 . 3 . | 5 . 4 . 2 . 5 . | 4 . . . 6# . 1 .",
             2, 0.55f, -0.1f);
    c.Accompany(TComposer::PLUCK, "R 3 5 3 8 5 3 5", 1, 0.28f, 0.35f, 0, 4);
    c.Accompany(TComposer::PLUCK, "8 5 3 5 R 5 3 _", 1, 0.26f, 0.35f, 4, 7);
    c.Accompany(TComposer::MUSICBOX, "_ _ _ _ 8 _ 5 3", 2, 0.16f, -0.45f, 4);
    c.Accompany(TComposer::BASS, "R . . . 5 . . .", -1, 0.5f, 0.0f);
    c.Pads(0, 0.22f);
    c.Drums("x.......", "", "", 0.4f, 0, 7);
    c.Drums("x...x.o.", "", "....o.o.", 0.4f, 7);
    return Finish(b, dir, "POL-phantom-mansion-short", c.StepSeconds() * 3, 0.35f);
}

// An E minor waltz: oom-pah-pah under a music-box tune.
bool SinisterCourtyard(const std::string& dir) {
    auto b = NewLoop(18.0);
    TComposer c(b, kSampleRate, 12, 6, 52);
    c.SetChords("0 0 3 3 5 5 4# 4# 0 3 4# 0");
    c.Melody(TComposer::MUSICBOX,
             "4 . . 3 2 . | 0 . . . 2 . | 3 . . 5 7 . | 5 . . . 3 . | 5 . . 7 9 . | 7 . . . 5 . |"
             "6# . . 4 1 . | 4 . . . 6# . | 7 . 6 . 4 . | 5 . 3 . 0 . | 1 . 6# . 4 . | 0 . . 2 3 .",
             2, 0.8f, 0.1f);
    c.Accompany(TComposer::BASS, "R . _ 5 _ _", -1, 0.6f, 0.0f, 0, 6);
    c.Accompany(TComposer::BASS, "R . _ 5 _ 3", -1, 0.6f, 0.0f, 6);
    c.Accompany(TComposer::PLUCK, "_ _ c . c .", 1, 0.55f, -0.2f, 0, 6);
    c.Accompany(TComposer::PLUCK, "_ _ 5 3 c _", 1, 0.42f, -0.2f, 6, 11);
    // The last bar climbs back to the top of the tune instead of stopping.
    c.Accompany(TComposer::PLUCK, "_ _ c _ 5 8", 1, 0.42f, -0.2f, 11);
    c.Pads(0, 0.08f);
    c.Drums("", "", "o.o.o.", 0.35f, 0, 11);
    c.Drums("x.....", "...o.x", "o.oooo", 0.35f, 11);
    return Finish(b, dir, "POL-a-sinister-courtyard-short", c.StepSeconds() * 2, 0.3f);
}

// C minor fog: long pad chords, a low drone and a few far-away bells.
bool HorrorAmbience(const std::string& dir) {
    auto b = NewLoop(14.0);
    TComposer c(b, kSampleRate, 4, 8, 48);
    c.SetChords("0 5 3 4#");
    c.Melody(TComposer::BELL, "_ . 7 . . . 4 . | _ . 5 . 4 . 2 . | _ . 3 . 5 . 7 . | _ . 6# . . . 4 8", 2,
             0.4f, 0.3f);
    c.Accompany(TComposer::BASS, "R . . . . . . .", -1, 0.45f, 0.0f);
    c.Accompany(TComposer::PLUCK, "_ _ _ 5 _ _ _ 8", 1, 0.2f, -0.5f, 0, 2);
    c.Accompany(TComposer::PLUCK, "_ 3 _ 5 _ 8 _ 5", 1, 0.18f, -0.5f, 2, 3);
    c.Accompany(TComposer::MUSICBOX, "_ _ 8 _ 5 _ 3 5", 2, 0.12f, 0.5f, 3);
    c.Pads(0, 0.4f);
    c.Drums("xo......", "", "", 0.3f, 0, 3);
    c.Drums("xo..x.xo", "", "......oo", 0.3f, 3);
    return Finish(b, dir, "POL-horror-ambience-2-short", c.StepSeconds() * 1.5, 0.4f);
}

// G minor music box running in sixteenths, quick and a little mischievous.
bool ChildrenOfShadows(const std::string& dir) {
    auto b = NewLoop(11.0);
    TComposer c(b, kSampleRate, 4, 16, 55);
    c.SetChords("0 3 6 4#");
    c.Melody(TComposer::MUSICBOX,
             "7 . 4 . 2 . 4 . 7 . 9 . 7 . 4 . | 7 . 5 . 3 . 5 . 7 . 10 . 7 . 5 . |"
             "6 . 3 . 1 . 3 . 6 . 8 . 6 . 3 . | 6# . 4 . 1 . 4 . 6# . 8 . 11 . 8 .",
             1, 0.75f, 0.2f);
    c.Accompany(TComposer::BASS, "R . . . . . . . 5 . . . . . . .", -1, 0.55f, 0.0f);
    c.Accompany(TComposer::PLUCK, "_ _ _ _ c _ _ _ _ _ _ _ c _ _ _", 0, 0.35f, -0.25f, 0, 2);
    c.Accompany(TComposer::PLUCK, "_ _ c _ _ _ c _ _ _ c _ _ _ c _", 0, 0.3f, -0.25f, 2);
    c.Pads(0, 0.1f);
    c.Drums("x.......x.......", "....o.......o...", "o.o.o.o.o.o.o.o.", 0.45f, 0, 3);
    c.Drums("x.......x...x...", "....o.......o.xo", "o.o.o.o.oooooooo", 0.45f, 3);
    return Finish(b, dir, "POL-children-of-shadows-short", c.StepSeconds() * 3, 0.25f);
}

// F sharp minor at a gallop, 150 beats a minute (ten bars of four in the
// 16 s loop): galloping bass and hats, a plucked lead, four on the floor.
// Brighter and quicker than the 120-beat trick-or-treat tune it alternates with.
bool CastleRun(const std::string& dir) {
    auto b = NewLoop(16.0);
    TComposer c(b, kSampleRate, 10, 16, 54);
    c.SetChords("0 0 5 6 0 3 4# 4# 5 4#");
    c.Melody(TComposer::PLUCK,
             "4 . 4 2 4 . 7 . 4 . 4 2 4 . 0 . | 2 . 2 0 2 . 5 . 4 . 2 . 0 . _ . |"
             "5 . 5 4 5 . 7 . 9 . 7 . 5 . 4 . | 6 . 6 5 6 . 8 . 10 . 8 . 6 . . . |"
             "7 . 7 4 7 . 9 . 7 . 4 . 2 . 0 . | 3 . 5 . 7 . 5 . 3 . . . 0 . . . |"
             "6# . 4 . 6# . 8 . 11 . . . 8 . . . | 6# . . . 4 . . . 1 . . . -1# . . . |"
             "9 . 8 . 7 . 5 . 4 . 5 . 7 . 9 . | 11 . 10 . 8 . 6# . 4 . 3 . 1 . -1# .",
             1, 0.8f, 0.15f);
    c.Accompany(TComposer::BASS, "R . R R R . R R 5 . 5 5 R . R R", -1, 0.5f, 0.0f, 0, 8);
    c.Accompany(TComposer::BASS, "R . R R 3 . 3 3 5 . 5 5 8 . 5 5", -1, 0.5f, 0.0f, 8);
    c.Accompany(TComposer::BELL, "_ _ 8 _ _ _ 5 _ _ _ 8 _ _ _ 3 _", 1, 0.12f, -0.45f, 0, 4);
    c.Accompany(TComposer::BELL, "_ _ 5 _ 8 _ 5 _ _ _ 3 _ 5 _ 8 _", 1, 0.12f, -0.45f, 4);
    c.Pads(0, 0.07f);
    c.Drums("x...x...x...x...", "....x.......x...", "x.oox.oox.oox.oo", 0.5f, 0, 9);
    c.Drums("x...x...x.x.x...", "....x...x.xxxxxx", "x.oox.oo........", 0.5f, 9);
    return Finish(b, dir, "POL-castle-run-short", c.StepSeconds() * 3, 0.2f);
}

} // namespace

bool WriteMusic(const std::string& dir) {
    bool ok = true;
    for (auto piece :
         {TrickOrTreat, PhantomMansion, SinisterCourtyard, HorrorAmbience, ChildrenOfShadows, CastleRun})
        ok = piece(dir) && ok;
    return ok;
}
