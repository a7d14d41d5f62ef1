#pragma once
// Process-wide time sources: a 64-bit millisecond clock that survives the wrap
// of the platform's 32-bit counter, a resettable "time gone" clock shared by
// every timer of the program, the time since start and the local wall-clock time.
#include <cstdint>
#include <string>

class Time {
public:
    static int64_t MilliSecsLong();
    // GetTimeGone() returns `ms` now and counts on from there.
    static void SetTimeGone(int64_t ms);
    // The first call of the process returns 0.
    static int64_t GetTimeGone();
    static int64_t GetAppTimeGone();
    static std::string GetSystemTime(const std::string& format);

    // Takes the first sample and the application start time (module start-up).
    // Calling it again forgets the wrap state and the time-gone base, which
    // tests use after they swap the platform clock.
    static void InitModule();

private:
    static int64_t _lastSample;
    static int64_t _wrapOffset;
    static int64_t _timeGoneBase;
    static int64_t _appStartTime;
    // A flag rather than a base of 0, so a base that happens to be 0 is kept.
    static bool _timeGoneSet;
};
