#pragma once

#include <memory>
#include <string>

#include "base/TObject.h"

class TData;

// The resource layer's outlet for log lines and announced events. Log lines
// go to the program's logger, events to the event manager.
namespace ResLog {

constexpr int ERR = 1;
constexpr int WRN = 2;
constexpr int INFO = 4;
constexpr int DBG = 8;
constexpr int LOAD = 64;
constexpr int XML = 512;

void Log(const std::string& source, const std::string& message, int types);

// Announces an event at once through the event manager.
void Emit(const std::string& trigger, const std::shared_ptr<TData>& data, const TObjectPtr& sender = nullptr,
          const TObjectPtr& receiver = nullptr);

// Lines logged since the last call (kept for tests and tools; bounded).
std::string TakeRecentLog();

} // namespace ResLog
