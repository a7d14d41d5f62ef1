#pragma once
// Drives the platform clock by hand, so game time only moves when a test says so.
#include <gtest/gtest.h>

#include "app/ModuleInit.h"
#include "core/Time.h"
#include "game/GameTime.h"
#include "platform/os/OsClock.h"

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeModules();
        os::SetClock(&clock);
        Time::InitModule();
        GameTime::Reset();
    }
    void TearDown() override {
        GameTime::Reset();
        os::SetClock(nullptr);
        Time::InitModule();
    }
    void Advance(int64_t ms) { clock.Advance(ms); }

    os::TManualClock clock{100000};
};
