/*
 * Drives an application from start to exit through the shared delta timer. The timer calls the
 * static step functions, and each triggers its event first and then forwards to the current
 * instance's virtual method. Run alternates timer loops with event manager updates until the
 * window, a signal or exitApp asks for the end, then calls ShutDown.
 */
#include "app/TApp.h"

#include <cstdlib>
#include <string>

#include "app/TAppServices.h"
#include "base/TEventManager.h"
#include "base/TEventSimple.h"
#include "core/TDeltaTimer.h"
#include "core/TLogger.h"
#include "platform/os/OsProcess.h"
#include "platform/os/OsSignals.h"

namespace {
// Not owned. The step functions test it for null because the timer keeps their pointers after an
// application is destroyed.
TApp* g_instance = nullptr;
} // namespace

const TTypeInfo& TApp::TypeInfo() {
    static const TTypeInfo info("TApp", &TObject::TypeInfo());
    return info;
}

TApp::TApp() {
    g_instance = this;
    // A virtual call made during construction runs TApp's own Init, so a derived override is not
    // reached from here.
    Init(30, 30, 60);
}

TApp::~TApp() {
    // Destroying an older application must not unregister a newer one that has taken its place.
    if (g_instance == this)
        g_instance = nullptr;
}

TApp* TApp::GetInstance() {
    return g_instance;
}

void TApp::Init(int updateRate, int renderRate, int systemUpdateRate) {
    TDeltaTimer& timer = TDeltaTimer::GetInstance();
    timer.Init(updateRate, renderRate, systemUpdateRate);
    timer.SetUpdateFunc(&TApp::__Update);
    timer.SetSystemUpdateFunc(&TApp::__SystemUpdate);
    timer.SetRenderFunc(&TApp::__Render);
}

void TApp::SetTitle(const std::string& title) {
    os::SetAppTitle(title);
}

void TApp::TriggerSimple(const char* trigger) {
    // The step events fire several times per frame. Each trigger keeps one
    // event object and reuses it when no listener kept a reference, so the
    // loop allocates nothing in steady state.
    struct TCached {
        const char* trigger;
        std::shared_ptr<TEventSimple> event;
    };
    // Slots are matched by address, not by text, and keep the pointer, so a trigger must outlive
    // the cache, as a literal does. A fifth distinct address finds no slot and gets a new event on
    // every call.
    static TCached cache[4] = {};
    TCached* slot = nullptr;
    for (auto& c : cache) {
        if (c.trigger == trigger || !c.trigger) {
            slot = &c;
            break;
        }
    }
    std::shared_ptr<TEventSimple> ev;
    // Reusable when only the cache holds the event and only the event its payload.
    const bool reusable = slot && slot->event && slot->event.use_count() == 1 && slot->event->_data &&
                          slot->event->_data.use_count() == 1;
    if (reusable) {
        // This second reference raises the count to 2 during dispatch, so a nested call with the
        // same trigger creates its own event instead of resetting this one.
        ev = slot->event;
        ev->_status = 0;
        ev->_sender.reset();
        ev->_receiver.reset();
        if (auto data = ev->GetData())
            data->data.clear();
        ev->_startTime = TEventManager::GetInstance().getTicks();
    } else {
        ev = TEventSimple::Create(trigger, nullptr, nullptr, nullptr, 0);
        if (slot) {
            slot->trigger = trigger;
            // Replaces an event that a listener still holds; the listener's copy keeps its
            // contents.
            slot->event = ev;
        }
    }
    TEventManager::GetInstance().triggerEvent(ev);
}

void TApp::__SystemUpdate() {
    TriggerSimple("App.onSystemUpdate");
    if (g_instance)
        g_instance->SystemUpdate();
}

void TApp::__UpdateInput() {
    TAppServices::Input().UpdateMouse();
    TAppServices::Input().UpdateKeyboard();
}

void TApp::__Update() {
    // Input is sampled before the event and Update, so both see the same state.
    __UpdateInput();
    TriggerSimple("App.onUpdate");
    if (g_instance)
        g_instance->Update();
}

void TApp::__Render() {
    TriggerSimple("App.onDraw");
    if (g_instance)
        g_instance->Render();
}

void TApp::Update() {
    os::Print("just exiting the app now");
    // Without an override, the first update step ends the loop.
    exitApp = 1;
}

void TApp::ShutDown() {
    os::Print("App shutdown completed. Bye.");
    std::exit(0);
}

void TApp::Prepare() {
    os::Print("App starting now.");
}

int TApp::LoopShouldEnd() {
    // The window is asked first because the other tests would short-circuit the call, and the
    // frame service pumps events in it.
    return (TAppServices::Graphics().AppTerminate() || os::TerminateSignalled() || exitApp) ? 1 : 0;
}

void TApp::Run() {
    // Ctrl-C and the end of a desktop session quit like the close button, so
    // the shut-down (which stores the settings) still runs.
    os::InstallTerminateSignals();
    Prepare();
    TEventManager::GetInstance().Init();
    Start();
    do {
        TDeltaTimer::GetInstance().Loop();
        TEventManager::GetInstance().update(0);
    } while (!LoopShouldEnd());
    // Reasons are logged before ShutDown, since the default one exits the process and nothing
    // after it runs.
    const std::string lost = TAppServices::Graphics().EndReason();
    if (!lost.empty())
        TLogger::Log("App.Run()", "The game ends: " + lost + ".", LOG_WRN);
    if (os::TerminateSignalled())
        TLogger::Log("App.Run()",
                     "Terminate request by signal " + std::to_string(os::TerminateSignalNumber()) + ".",
                     LOG_INFO);
    ShutDown();
}
