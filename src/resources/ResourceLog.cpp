#include "resources/ResourceLog.h"

#include <map>

#include "app/TLogger.h"

namespace ResLog {

namespace {

std::map<int, Observer>& Observers() {
    static std::map<int, Observer> observers;
    return observers;
}

std::string& Recent() {
    static std::string recent;
    return recent;
}

} // namespace

void Log(const std::string& source, const std::string& message, int types) {
    std::string& recent = Recent();
    if (recent.size() > 64 * 1024) recent.erase(0, recent.size() / 2);
    recent += source + ": " + message + "\n";
    TLogger::Log(source, message, types);
}

int AddObserver(Observer observer) {
    static int next = 0;
    Observers()[++next] = std::move(observer);
    return next;
}

void RemoveObserver(int handle) { Observers().erase(handle); }

void Emit(const Event& event) {
    // A copy, so an observer may remove itself while being told.
    auto observers = Observers();
    for (auto& [handle, observer] : observers) observer(event);
}

std::string TakeRecentLog() {
    std::string r;
    r.swap(Recent());
    return r;
}

} // namespace ResLog
