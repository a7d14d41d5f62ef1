/*
 * Steps one state machine per key over the polled input: hit lasts one update, down as long as the
 * key is held, up one update. Update has to run once per step before the queries, which only read
 * the states it stored.
 */
#include "base/TKeyManager.h"

#include "base/TInputSource.h"
#include "core/Time.h"

TKeyManager* TKeyManager::GetInstance() {
    static TKeyManager instance;
    return &instance;
}

void TKeyManager::Update() {
    TInputSource* in = TInputSource::Get();
    if (in->AppSuspended()) {
        if (!_suspended) {
            _suspended = 1;
            in->FlushKeys();
        }
    } else {
        _suspended = 0;
    }

    const int64_t now = Time::GetAppTimeGone();
    for (int k = 1; k < KEY_COUNT; ++k) {
        int& s = _keyStatus[k];
        if (_blockKeyTime[k] > now) {
            s |= STATE_BLOCKED;
        } else if (s & STATE_BLOCKED) {
            s &= ~STATE_BLOCKED;
            // A hit frozen by the block is dropped, so a key still held gives a fresh hit in this
            // same update instead of moving on to down.
            if (s == STATE_HIT)
                s = STATE_NORMAL;
        }
        if (s & STATE_BLOCKED)
            continue;
        const int down = in->KeyDown(k);
        switch (s) {
        case STATE_NORMAL:
            if (down)
                s = STATE_HIT;
            break;
        case STATE_HIT:
            s = down ? STATE_DOWN : STATE_UP;
            break;
        case STATE_DOWN:
            if (!down)
                s = STATE_UP;
            break;
        case STATE_UP:
            s = STATE_NORMAL;
            break;
        default:
            s = STATE_NORMAL;
            break;
        }
    }
}

void TKeyManager::blockKey(int k, int ms) {
    if (Valid(k))
        _blockKeyTime[k] = Time::GetAppTimeGone() + ms;
}

void TKeyManager::resetKey(int k) {
    // A key still held is hit again two updates later: up, normal, hit.
    if (Valid(k))
        _keyStatus[k] = STATE_UP;
}

void TKeyManager::ResetAll() {
    _keyStatus.fill(0);
    _blockKeyTime.fill(0);
    _suspended = 0;
}
