#pragma once

#include <array>
#include <cstdint>

// Per-key state machines over the polled keyboard (codes 1..255), refreshed
// once per update step, with temporary blocking: a blocked key is never hit,
// down or up until its block time has passed.
class TKeyManager {
public:
    static constexpr int STATE_NORMAL = 0;
    static constexpr int STATE_HIT = 1;
    static constexpr int STATE_DOWN = 2;
    static constexpr int STATE_UP = 4;
    static constexpr int STATE_BLOCKED = 8;
    static constexpr int KEY_COUNT = 256;

    static TKeyManager* GetInstance();

    void Update();

    int isNormal(int k) const { return Valid(k) && _keyStatus[k] == STATE_NORMAL; }
    int isHit(int k) const { return Valid(k) && _keyStatus[k] == STATE_HIT; }
    int isDown(int k) const { return Valid(k) && _keyStatus[k] == STATE_DOWN; }
    int isUp(int k) const { return Valid(k) && _keyStatus[k] == STATE_UP; }
    int isBlocked(int k) const { return Valid(k) && (_keyStatus[k] & STATE_BLOCKED) != 0; }
    int getStatus(int k) const { return Valid(k) ? _keyStatus[k] : 0; }

    void blockKey(int k, int ms);
    // The key counts as released; it returns to normal at the next update.
    void resetKey(int k);

    // Back to the state of a fresh manager; tests use it.
    void ResetAll();

    std::array<int, KEY_COUNT> _keyStatus{};
    std::array<int64_t, KEY_COUNT> _blockKeyTime{};

private:
    static bool Valid(int k) { return k >= 1 && k < KEY_COUNT; }
    int _suspended = 0;
};
