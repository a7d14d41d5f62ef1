/*
 * Extends the platform's 32-bit millisecond counter to 64 bits and derives the time-gone and
 * application clocks by subtracting a stored start from it.
 */
#include "core/Time.h"

#include "platform/os/OsClock.h"
#include "platform/os/OsProcess.h"

int64_t Time::_lastSample = 0;
int64_t Time::_wrapOffset = 0;
int64_t Time::_timeGoneBase = 0;
int64_t Time::_appStartTime = 0;
bool Time::_timeGoneSet = false;

int64_t Time::MilliSecsLong() {
    // Map the signed 32-bit counter onto 0 .. 2^32-1; a smaller sample than
    // the previous one means the counter wrapped.
    const int64_t c = static_cast<int64_t>(os::MilliSecs()) + 2147483648LL;
    // A step from 4294967295 to 0 adds 2^32, so the result goes on at 4294967296. This needs at
    // least one sample per wrap, about 49.7 days.
    if (c < _lastSample)
        _wrapOffset += 4294967296LL;
    _lastSample = c;
    return _wrapOffset + c;
}

void Time::SetTimeGone(int64_t ms) {
    _timeGoneBase = MilliSecsLong() - ms;
    _timeGoneSet = true;
}

int64_t Time::GetTimeGone() {
    if (!_timeGoneSet) {
        _timeGoneBase = MilliSecsLong();
        _timeGoneSet = true;
    }
    return MilliSecsLong() - _timeGoneBase;
}

int64_t Time::GetAppTimeGone() {
    return MilliSecsLong() - _appStartTime;
}

std::string Time::GetSystemTime(const std::string& format) {
    return os::FormatLocalTime(format);
}

void Time::InitModule() {
    // Cleared before the clock is read below, or a swapped clock with a smaller value would count
    // as a wrap.
    _lastSample = 0;
    _wrapOffset = 0;
    _timeGoneBase = 0;
    _timeGoneSet = false;
    _appStartTime = MilliSecsLong();
}
