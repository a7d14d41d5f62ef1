/*
 * Registers the start-up steps of the frame, audio and GUI modules, runs them, then passes on the
 * command line and tells sound sources how to get the screen size.
 */
#include "myapp/GameModules.h"

#include <utility>

#include "app/ModuleInit.h"
#include "app/TGraphicsManager.h"
#include "audio/AudioModule.h"
#include "audio/TSimpleSoundSource.h"
#include "game/TAssetsPhases.h"
#include "gui/GuiModule.h"
#include "platform/os/OsProcess.h"
#include "screens/TFrameScreenService.h"

void StartGameModules(int argc, const char* const* argv) {
    const double entered = startup_phases::Enabled() ? startup_phases::Now() : 0;
    // Steps are added before InitializeModules, which is to run them.
    AddModuleInitStep("frame", TFrameScreenService::InitializeFrameModule);
    AddModuleInitStep("audio", InitializeAudioModule);
    AddModuleInitStep("gui", InitializeGUIModule);
    InitializeModules();
    startup_phases::Mark("process", entered);
    startup_phases::Mark("modules");
    os::SetArguments(argc, argv);
    // The size is fetched at each call of the provider, not captured here, so it follows later
    // changes.
    TSimpleSoundSource::SetScreenSizeProvider([] {
        const TGraphicsManager* gfx = TGraphicsManager::GetInstance();
        return std::make_pair(gfx->GetWidth(), gfx->GetHeight());
    });
}
