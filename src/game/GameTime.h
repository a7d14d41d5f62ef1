#pragma once
// The gameplay clock in milliseconds: the game time at the last update plus
// the real time since then, scaled by a speed factor. With the factor 1.0 (the
// game never changes it) it equals the real 64-bit millisecond clock.
#include <cstdint>

class GameTime {
public:
    // Once per update step: the current game time becomes the new base.
    static void Update();
    static int64_t MilliSecs();

    // The developer switch for the game's speed: play (update steps and the
    // game clock alike) runs `factor` times as fast as the wall clock, so a
    // test of what play does needs not wait for it in real time.
    static void SetGameSpeed(float factor);

    static float GetSpeedFactor();
    // A factor below 0 counts as 0 (the clock stands still).
    static void SetSpeedFactor(float factor);

    // A paused clock stands still whatever the speed factor, and goes on from
    // where it stood when the pause ends: the real time in between is never
    // counted. The factor is left alone, so a pause does not undo a chosen speed.
    static void SetPaused(int paused);
    static int IsPaused();

    // Forgets the base and the factor, so the next call takes the time
    // again. Tests use it after they swap the platform clock.
    static void Reset();

private:
    // Real and game time of the last update; -1: no time taken yet.
    static int64_t _lastRealTime;
    static int64_t _lastGameTime;
    static float _speedFactor;
    static int _paused;
};
