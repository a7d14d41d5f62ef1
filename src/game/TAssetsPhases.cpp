/*
 * Mark ties the three functions together: it asks Enabled first and calls Now only when the caller
 * passed no time.
 */
#include "game/TAssetsPhases.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "core/TLogger.h"

namespace startup_phases {

bool Enabled() {
    // Read once, at the first call. An empty value or one starting with 0 leaves the marks off.
    static const bool enabled = [] {
        const char* value = std::getenv("BK_STARTUP_PHASES");
        return value && value[0] && value[0] != '0';
    }();
    return enabled;
}

double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

void Mark(const char* phase, double at) {
    if (!Enabled())
        return;
    char text[128];
    std::snprintf(text, sizeof(text), "startup phase=%s end_ms=%.3f", phase, at < 0 ? Now() : at);
    TLogger::Log("Startup", text, LOG_DEV);
}

} // namespace startup_phases
