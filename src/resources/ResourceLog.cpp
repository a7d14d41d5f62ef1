/*
 * Copies log lines into a bounded in-memory text on their way to the logger, and hands events to
 * the event manager.
 */
#include "resources/ResourceLog.h"

#include <map>

#include "base/TData.h"
#include "base/TEventManager.h"
#include "base/TEventSimple.h"
#include "core/TLogger.h"

namespace ResLog {

namespace {

std::string& Recent() {
    static std::string recent;
    return recent;
}

} // namespace

void Log(const std::string& source, const std::string& message, int types) {
    std::string& recent = Recent();
    // Once past 65536 bytes the older half is dropped before appending, so the kept text may begin
    // in the middle of a line.
    if (recent.size() > 64 * 1024)
        recent.erase(0, recent.size() / 2);
    recent += source + ": " + message + "\n";
    TLogger::Log(source, message, types);
}

void Emit(const std::string& trigger, const std::shared_ptr<TData>& data, const TObjectPtr& sender,
          const TObjectPtr& receiver) {
    TEventManager::GetInstance().triggerEvent(TEventSimple::Create(trigger, data, sender, receiver));
}

std::string TakeRecentLog() {
    std::string r;
    r.swap(Recent());
    return r;
}

} // namespace ResLog
