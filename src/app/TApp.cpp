#include "app/TApp.h"

#include <cstdlib>

#include "app/TAppServices.h"
#include "app/TDeltaTimer.h"
#include "base/TEventManager.h"
#include "base/TEventSimple.h"
#include "platform/os/OsProcess.h"

namespace {
TApp* g_instance = nullptr;
} // namespace

const TTypeInfo& TApp::TypeInfo() {
    static const TTypeInfo info("TApp", &TObject::TypeInfo());
    return info;
}

TApp::TApp() {
    g_instance = this;
    Init(30, 30, 60);
}

TApp::~TApp() {
    if (g_instance == this) g_instance = nullptr;
}

TApp* TApp::GetInstance() { return g_instance; }

void TApp::Init(int updateRate, int renderRate, int systemUpdateRate) {
    TDeltaTimer& timer = TDeltaTimer::GetInstance();
    timer.Init(updateRate, renderRate, systemUpdateRate);
    timer.SetUpdateFunc(&TApp::__Update);
    timer.SetSystemUpdateFunc(&TApp::__SystemUpdate);
    timer.SetRenderFunc(&TApp::__Render);
}

void TApp::SetTitle(const std::string& title) { os::SetAppTitle(title); }

void TApp::TriggerSimple(const char* trigger) {
    TEventManager::GetInstance().triggerEvent(TEventSimple::Create(trigger, nullptr, nullptr, nullptr, 0));
}

void TApp::__SystemUpdate() {
    TriggerSimple("App.onSystemUpdate");
    if (g_instance) g_instance->SystemUpdate();
}

void TApp::__UpdateInput() {
    TAppServices::Input().UpdateMouse();
    TAppServices::Input().UpdateKeyboard();
}

void TApp::__Update() {
    __UpdateInput();
    TriggerSimple("App.onUpdate");
    if (g_instance) g_instance->Update();
}

void TApp::__Render() {
    TriggerSimple("App.onDraw");
    if (g_instance) g_instance->Render();
}

void TApp::Update() {
    os::Print("just exiting the app now");
    exitApp = 1;
}

void TApp::ShutDown() {
    os::Print("App shutdown completed. Bye.");
    std::exit(0);
}

void TApp::Prepare() { os::Print("App starting now."); }

int TApp::LoopShouldEnd() { return (TAppServices::Graphics().AppTerminate() || exitApp) ? 1 : 0; }

void TApp::Run() {
    Prepare();
    TEventManager::GetInstance().Init();
    Start();
    do {
        TDeltaTimer::GetInstance().Loop();
        TEventManager::GetInstance().update(0);
    } while (!LoopShouldEnd());
    ShutDown();
}
