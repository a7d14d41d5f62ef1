#include "app/ModuleInit.h"

#include <vector>

#include "base/TEventManager.h"
#include "core/TLogFile.h"
#include "core/TLogger.h"
#include "core/Time.h"

namespace {

struct TNamedStep {
    std::string name;
    ModuleInitStep step;
};

bool g_initialized = false; // start-up has begun
bool g_done = false;        // start-up has finished

std::vector<TNamedStep>& ExtraSteps() {
    static std::vector<TNamedStep> steps;
    return steps;
}

void InitLogging() {
    TLogFile::AllLogFiles().clear();
    TLogFile::AppLogFile() = TLogFile::Create("App Log v1.0", "log.app.txt", 1);
    TLogger::setLogMode(LOG_ALL);
    TLogger::setPrintMode(LOG_ALL);
    TLogger::ResetMemory();
}

void InitTime() {
    Time::InitModule();
}

void InitEvents() {
    TEventManager::GetInstance();
}

// The foundation's own steps, in order. A foundation module that needs
// start-up adds its line here.
const TNamedStep kBaseSteps[] = {
    {"logging", &InitLogging},
    {"time", &InitTime},
    {"event manager", &InitEvents},
};

} // namespace

void AddModuleInitStep(const std::string& name, ModuleInitStep step) {
    if (!step)
        return;
    for (const auto& s : ExtraSteps()) {
        if (s.step == step)
            return;
    }
    ExtraSteps().push_back({name, step});
    if (g_done)
        step();
}

void InitializeModules() {
    if (g_initialized)
        return;
    g_initialized = true;
    for (const auto& s : kBaseSteps)
        s.step();
    // Steps may add further steps; index rather than iterate.
    for (size_t i = 0; i < ExtraSteps().size(); ++i)
        ExtraSteps()[i].step();
    g_done = true;
}

int ModulesInitialized() {
    return g_initialized ? 1 : 0;
}
