#pragma once

#include <array>
#include <memory>

#include "base/TInputSource.h"
#include "core/Time.h"
#include "platform/os/OsClock.h"

// Raw input the tests script by hand, and a clock that only moves when told.
class TScriptedInput : public TInputSource {
public:
    int MouseDown(int b) override { return down[b]; }
    int MouseHit(int b) override {
        const int h = hits[b];
        hits[b] = 0;
        return h;
    }
    float MouseX() override { return x; }
    float MouseY() override { return y; }
    int MouseZ() override { return z; }
    int KeyDown(int k) override { return keys[k]; }
    int AppSuspended() override { return suspended; }
    void FlushKeys() override {
        ++keyFlushes;
        keys.fill(0);
    }
    void FlushMouse() override {
        ++mouseFlushes;
        hits.fill(0);
        down.fill(0);
    }

    void Press(int b) {
        down[b] = 1;
        ++hits[b];
    }
    void Release(int b) { down[b] = 0; }

    std::array<int, 4> down{};
    std::array<int, 4> hits{};
    std::array<int, 256> keys{};
    float x = 0, y = 0;
    int z = 0;
    int suspended = 0;
    int keyFlushes = 0, mouseFlushes = 0;
};

// Installs the scripted input and a manual clock; application time starts at
// 10 s so that no hit ever happens at time 0 (which means "no hit" to the
// managers).
class TInputFixtureBase {
public:
    TInputFixtureBase() : clock(1000) {
        os::SetClock(&clock);
        Time::InitModule();
        clock.Advance(10000);
        input = std::make_shared<TScriptedInput>();
        TInputSource::Set(input);
    }
    ~TInputFixtureBase() {
        TInputSource::Set(nullptr);
        os::SetClock(nullptr);
        Time::InitModule();
    }
    int64_t Now() { return Time::GetAppTimeGone(); }

    os::TManualClock clock;
    std::shared_ptr<TScriptedInput> input;
};
