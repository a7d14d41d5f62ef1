#include <iostream>
#include <memory>

#include "myapp/GameCommandLine.h"
#include "myapp/GameModules.h"
#include "myapp/TMyApp.h"
#include "platform/os/OsGameFolder.h"
#include "platform/os/OsRandom.h"

int main(int argc, char** argv) {
    // Before anything writes a file: the log is created by the module start-up.
    // --help and --version answer first, without a window, a log or a game folder.
    if (const int status = AnswerCommandLine(argc, argv, std::cout, std::cerr); status >= 0)
        return status;
    os::EnterGameFolder("brimkettle");
    StartGameModules(argc, argv);
    // Every run deals other children and other names.
    os::SeedRandomFromClock();

    auto app = std::make_shared<TMyApp>();
    app->debugLevel = 1;
    app->SetTitle("Brimkettle");
    app->Run();
    return 0;
}
