#pragma once

#include <array>
#include <cstdint>

// Turns a held key into a stream of presses: the first press, then repeats
// after a first delay and at an interval, each key with its own rule.
class TKeyWrapper {
public:
    static constexpr int RULE_HIT = 1;
    static constexpr int RULE_HOLD = 2;
    static constexpr int KEY_COUNT = 256;

    // Every key reports its first press and repeats after 600 ms, every 100 ms.
    TKeyWrapper();
    static TKeyWrapper* GetInstance();

    void allowKey(int k, int rule, int firstDelay, int repeatInterval);
    // state -1: read it from the keyboard manager.
    int pressedKey(int k, int state = -1);
    int hitKey(int k, int state = -1);
    int holdKey(int k, int state = -1);
    void resetKey(int k);

    // Every key back to the default rule; tests use it.
    void ResetAll();

    // Per key: rule bits, first delay, repeat interval, next repeat time.
    std::array<std::array<int64_t, 4>, KEY_COUNT> _keySet{};

private:
    static bool Valid(int k) { return k >= 0 && k < KEY_COUNT; }
};
