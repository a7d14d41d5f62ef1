/*
 * Decides whether a key counts as pressed now, from its state and its own row of rule and timing
 * values. A fresh hit goes through hitKey, which arms the first delay; a held key goes through
 * holdKey, which fires once that time has passed and arms the next interval. Asking therefore
 * changes the row.
 */
#include "base/TKeyWrapper.h"

#include "base/TKeyManager.h"
#include "core/Time.h"

namespace {
constexpr int RULE = 0, FIRST_DELAY = 1, INTERVAL = 2, NEXT_TIME = 3;

int StateOf(int k, int state) {
    return state == -1 ? TKeyManager::GetInstance()->getStatus(k) : state;
}

bool Inactive(int state) {
    return state == TKeyManager::STATE_NORMAL || state == TKeyManager::STATE_UP ||
           (state & TKeyManager::STATE_BLOCKED) != 0;
}
} // namespace

TKeyWrapper::TKeyWrapper() {
    ResetAll();
}

TKeyWrapper* TKeyWrapper::GetInstance() {
    static TKeyWrapper instance;
    return &instance;
}

void TKeyWrapper::ResetAll() {
    for (int k = 0; k < KEY_COUNT; ++k)
        _keySet[k] = {RULE_HIT | RULE_HOLD, 600, 100, 0};
}

void TKeyWrapper::allowKey(int k, int rule, int firstDelay, int repeatInterval) {
    if (!Valid(k))
        return;
    _keySet[k][RULE] = rule;
    if (rule & RULE_HIT)
        _keySet[k][FIRST_DELAY] = firstDelay;
    if (rule & RULE_HOLD)
        _keySet[k][INTERVAL] = repeatInterval;
}

int TKeyWrapper::pressedKey(int k, int state) {
    if (!Valid(k))
        return 0;
    state = StateOf(k, state);
    if (Inactive(state))
        return 0;
    if ((_keySet[k][RULE] & RULE_HIT) && state == TKeyManager::STATE_HIT)
        return hitKey(k, state);
    // Without RULE_HIT a fresh hit lands here too and is held back only by the next repeat time.
    if (_keySet[k][RULE] & RULE_HOLD)
        return holdKey(k, state);
    return 0;
}

int TKeyWrapper::hitKey(int k, int state) {
    if (!Valid(k))
        return 0;
    state = StateOf(k, state);
    if (state != TKeyManager::STATE_HIT || !(_keySet[k][RULE] & RULE_HIT))
        return 0;
    _keySet[k][NEXT_TIME] = Time::GetAppTimeGone() + _keySet[k][FIRST_DELAY];
    return 1;
}

int TKeyWrapper::holdKey(int k, int state) {
    if (!Valid(k))
        return 0;
    state = StateOf(k, state);
    if (Inactive(state) || !(_keySet[k][RULE] & RULE_HOLD))
        return 0;
    const int64_t now = Time::GetAppTimeGone();
    // With the defaults, a hit at 1000 arms 1600; a call at 1610 fires and arms 1710. Counting
    // from the actual call means late calls never cause a burst of repeats.
    if (now > _keySet[k][NEXT_TIME]) {
        _keySet[k][NEXT_TIME] = now + _keySet[k][INTERVAL];
        return 1;
    }
    return 0;
}

void TKeyWrapper::resetKey(int k) {
    // Without rule bits the key reports nothing until allowKey or ResetAll.
    if (Valid(k))
        _keySet[k] = {0, 0, 0, 0};
}
