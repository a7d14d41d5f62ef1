#include <memory>

#include "app/ModuleInit.h"
#include "app/TGraphicalApp.h"
#include "platform/os/OsProcess.h"
#include "screens/TFrameScreenService.h"

int main(int argc, char** argv) {
    AddModuleInitStep("frame", TFrameScreenService::InitializeFrameModule);
    InitializeModules();
    os::SetArguments(argc, argv);
    // The frame on its own: a window with the frame-rate text until the game's
    // application object takes over.
    auto app = std::make_shared<TGraphicalApp>();
    app->debugLevel = 1;
    app->SetTitle("Brimkettle");
    app->Run();
    return 0;
}
