/*
 * Measures elapsed time minus pauses by reading the clock on demand, so a running watch needs no
 * updates.
 */
#include "core/TStopWatch.h"

#include "core/Time.h"

namespace {
int Now() {
    return static_cast<int>(Time::GetTimeGone());
}
} // namespace

TStopWatch& TStopWatch::Init() {
    Reset();
    return *this;
}

void TStopWatch::Reset() {
    startTime = Now();
    stopTime = -1;
    pausedTime = 0;
}

void TStopWatch::Stop() {
    stopTime = Now();
}

void TStopWatch::Start() {
    if (startTime == -1)
        Reset();
    if (stopTime < 0)
        return;
    // Started at 100, stopped at 400 and resumed at 600, pausedTime becomes 200, so GetTime()
    // gives 400 at 700.
    pausedTime += Now() - stopTime;
    stopTime = -1;
}

int TStopWatch::GetTime() const {
    if (startTime == -1)
        return 0;
    if (stopTime >= 0)
        return stopTime - startTime - pausedTime;
    return Now() - startTime - pausedTime;
}
