#include <memory>

#include "app/ModuleInit.h"
#include "app/TGraphicsManager.h"
#include "audio/AudioModule.h"
#include "audio/TSimpleSoundSource.h"
#include "gui/GuiModule.h"
#include "myapp/TMyApp.h"
#include "platform/os/OsGameFolder.h"
#include "platform/os/OsProcess.h"
#include "platform/os/OsRandom.h"
#include "screens/TFrameScreenService.h"

int main(int argc, char** argv) {
    // Before anything writes a file: the log is created by the module start-up.
    os::EnterGameFolder("brimkettle");
    AddModuleInitStep("frame", TFrameScreenService::InitializeFrameModule);
    AddModuleInitStep("audio", InitializeAudioModule);
    AddModuleInitStep("gui", InitializeGUIModule);
    InitializeModules();
    os::SetArguments(argc, argv);
    // Every run deals other children and other names.
    os::SeedRandomFromClock();
    TSimpleSoundSource::SetScreenSizeProvider([] {
        const TGraphicsManager* gfx = TGraphicsManager::GetInstance();
        return std::make_pair(gfx->GetWidth(), gfx->GetHeight());
    });

    auto app = std::make_shared<TMyApp>();
    app->debugLevel = 1;
    app->SetTitle("Brimkettle");
    app->Run();
    return 0;
}
