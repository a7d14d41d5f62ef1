#include <memory>

#include "app/ModuleInit.h"
#include "app/TApp.h"
#include "platform/os/OsProcess.h"

int main(int argc, char** argv) {
    InitializeModules();
    os::SetArguments(argc, argv);
    // Window-less until the graphics manager and the game's application exist.
    auto app = std::make_shared<TApp>();
    app->debugLevel = 1;
    app->SetTitle("Brimkettle");
    app->Run();
    return 0;
}
