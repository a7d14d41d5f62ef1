// Figures for the foundation: cost of one main-loop frame of the spine with
// listeners on the step events, allocations per frame in steady state, event
// delivery, TData lookups and log lines. Prints one figure per line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/ModuleInit.h"
#include "app/TApp.h"
#include "base/TData.h"
#include "base/TEventManager.h"
#include "base/TEventSimple.h"
#include "core/TDeltaTimer.h"
#include "core/TLogger.h"
#include "core/Time.h"
#include "platform/os/OsClock.h"

namespace {
long long g_allocations = 0;
} // namespace

// Counting replacements of the global allocation functions. The compiler
// cannot see that new and delete below pair malloc with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
#pragma GCC diagnostic pop

namespace {

using Clock = std::chrono::steady_clock;

double NsPer(Clock::time_point start, long long n) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(n);
}

class TBenchApp : public TApp {
public:
    void Update() override { ++updates; }
    long long updates = 0;
};

} // namespace

int main() {
    InitializeModules();
    TLogger::setPrintMode(0);

    // The loop on a controlled clock: 16 ms per frame, like a 60 Hz display.
    os::TManualClock clock(1000);
    os::SetClock(&clock);
    Time::InitModule();
    Time::GetTimeGone();
    auto app = std::make_shared<TBenchApp>();
    app->Init(30, -1, 60);
    int sink = 0;
    for (const char* t : {"App.onUpdate", "App.onSystemUpdate", "App.onDraw"}) {
        for (int i = 0; i < 4; ++i) {
            TEventManager::GetInstance().registerListenerFunction(
                t, [&sink](const TEventPtr&) { return ++sink; });
        }
    }
    TEventManager::GetInstance().Init();
    auto frame = [&] {
        clock.Advance(16);
        TDeltaTimer::GetInstance().Loop();
        TEventManager::GetInstance().update(0);
    };
    for (int i = 0; i < 1000; ++i)
        frame(); // warm up
    const long long frames = 200000;
    const long long allocBefore = g_allocations;
    auto start = Clock::now();
    for (long long i = 0; i < frames; ++i)
        frame();
    const double nsPerFrame = NsPer(start, frames);
    std::printf("loop frame (12 listeners, ~2 updates, ~1 system update, 1 render): %.0f ns\n", nsPerFrame);
    std::printf("allocations per frame in steady state: %.4f\n",
                static_cast<double>(g_allocations - allocBefore) / static_cast<double>(frames));
    std::printf("update steps per simulated second: %.2f\n",
                static_cast<double>(app->updates) / ((frames + 1000) * 16 / 1000.0));
    os::SetClock(nullptr);

    // Immediate delivery of a fresh event to 10 listeners.
    for (int i = 0; i < 10; ++i) {
        TEventManager::GetInstance().registerListenerFunction("bench.event",
                                                              [&sink](const TEventPtr&) { return ++sink; });
    }
    const long long events = 200000;
    start = Clock::now();
    for (long long i = 0; i < events; ++i)
        TEventSimple::Create("bench.event")->Trigger();
    std::printf("create + trigger an event to 10 listeners: %.0f ns\n", NsPer(start, events));

    // Lookups in a container of 50 keys, exact and differently cased.
    TData data;
    for (int i = 0; i < 50; ++i)
        data.AddNumber("SomeSettingKey" + std::to_string(i), i);
    const long long lookups = 500000;
    double total = 0;
    const std::string keyA = "somesettingkey25", keyB = "SOMESETTINGKEY7";
    const long long allocLookups = g_allocations;
    start = Clock::now();
    for (long long i = 0; i < lookups; ++i)
        total += data.GetDouble(i % 2 ? keyA : keyB);
    std::printf("TData GetDouble among 50 keys: %.0f ns, %.2f allocations (%g)\n", NsPer(start, lookups),
                static_cast<double>(g_allocations - allocLookups) / static_cast<double>(lookups),
                total > 0 ? 1.0 : 0.0);

    // A log line written to the file (opened and closed per line).
    const long long lines = 5000;
    start = Clock::now();
    for (long long i = 0; i < lines; ++i)
        TLogger::Log("Bench.Log()", "a line of text", LOG_DBG);
    std::printf("log line to file: %.0f ns\n", NsPer(start, lines));
    std::printf("(sink %d)\n", sink > 0 ? 1 : 0);
    return 0;
}
