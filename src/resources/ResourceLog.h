#pragma once

#include <functional>
#include <string>

#include "resources/TResourceConfig.h"

// The resource layer's outlet for log lines and announced events. Log lines
// go to the program's logger; events go to the event manager and to any
// observer registered here (tools and tests watch the loader this way).
namespace ResLog {

constexpr int ERR = 1;
constexpr int WRN = 2;
constexpr int INFO = 4;
constexpr int DBG = 8;
constexpr int LOAD = 64;
constexpr int XML = 512;

void Log(const std::string& source, const std::string& message, int types);

struct Event {
    std::string trigger;
    TResourceConfig data;
    const void* sender = nullptr;
    std::string receiver;
};
using Observer = std::function<void(const Event&)>;

// Returns a handle for RemoveObserver.
int AddObserver(Observer observer);
void RemoveObserver(int handle);
void Emit(const Event& event);

// Lines logged since the last call (kept for tests and tools; bounded).
std::string TakeRecentLog();

} // namespace ResLog
