#pragma once

#include <memory>
#include <string>

#include "base/TObject.h"
#include "core/TLogger.h"

class TData;

// The resource layer's outlet for log lines and announced events. Log lines
// go to the program's logger, events to the event manager.
namespace ResLog {

constexpr int ERR = LOG_ERR;
constexpr int WRN = LOG_WRN;
constexpr int INFO = LOG_INFO;
constexpr int DBG = LOG_DBG;
constexpr int LOAD = LOG_LOAD;
constexpr int XML = LOG_XML;

void Log(const std::string& source, const std::string& message, int types);

// Announces an event at once through the event manager.
void Emit(const std::string& trigger, const std::shared_ptr<TData>& data, const TObjectPtr& sender = nullptr,
          const TObjectPtr& receiver = nullptr);

// Lines logged since the last call (kept for tests and tools; bounded).
std::string TakeRecentLog();

} // namespace ResLog
