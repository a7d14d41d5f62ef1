/*
 * Registers the frame, audio and GUI start-up steps before running them, then stores the command
 * line and installs the source of the screen size.
 */
#include "myapp/GameModules.h"

#include <utility>

#include "app/ModuleInit.h"
#include "app/TGraphicsManager.h"
#include "audio/AudioModule.h"
#include "audio/TSimpleSoundSource.h"
#include "gui/GuiModule.h"
#include "platform/os/OsProcess.h"
#include "screens/TFrameScreenService.h"

void StartGameModules(int argc, const char* const* argv) {
    AddModuleInitStep("frame", TFrameScreenService::InitializeFrameModule);
    AddModuleInitStep("audio", InitializeAudioModule);
    AddModuleInitStep("gui", InitializeGUIModule);
    InitializeModules();
    os::SetArguments(argc, argv);
    // The size is fetched anew at each call, not captured once here.
    TSimpleSoundSource::SetScreenSizeProvider([] {
        const TGraphicsManager* gfx = TGraphicsManager::GetInstance();
        return std::make_pair(gfx->GetWidth(), gfx->GetHeight());
    });
}
