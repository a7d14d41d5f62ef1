#pragma once
// A window-less application: the fixed-step loop, the step hooks and the exit
// flag. The most recently constructed application is the global instance.
#include <string>

#include "base/TObject.h"

class TApp : public TObject {
public:
    int exitApp = 0;
    int debugLevel = 0;

    TApp();
    ~TApp() override;
    TApp(const TApp&) = delete;
    TApp& operator=(const TApp&) = delete;

    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    static TApp* GetInstance();

    // Rates of the delta timer and its three step functions.
    virtual void Init(int updateRate, int renderRate, int systemUpdateRate);
    virtual void SetTitle(const std::string& title);

    static void __SystemUpdate();
    static void __UpdateInput();
    static void __Update();
    static void __Render();

    virtual void SystemUpdate() {}
    virtual void Update();
    virtual void Render() {}
    // Ends the process (status 0) unless overridden.
    virtual void ShutDown();
    virtual void Prepare();
    virtual void Start() {}
    virtual void Run();

protected:
    // Whether the loop should end after the current iteration.
    virtual int LoopShouldEnd();
    static void TriggerSimple(const char* trigger);
};
