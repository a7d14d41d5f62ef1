#pragma once
// A pausable stop watch on the time-gone clock.
class TStopWatch {
public:
    int startTime = -1; // -1: never started
    int stopTime = -1;  // -1: running
    int pausedTime = 0;

    TStopWatch& Init();
    void Reset();
    void Stop();
    void Start();
    int GetTime() const;
};
