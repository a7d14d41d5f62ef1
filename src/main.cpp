#include <iostream>
#include <memory>

#include "myapp/GameCommandLine.h"
#include "myapp/GameModules.h"
#include "myapp/TMyApp.h"
#include "platform/os/OsGameFolder.h"
#include "platform/os/OsRandom.h"
#include "platform/os/OsSignals.h"

int main(int argc, char** argv) {
    // Before the sound library starts its threads: a closed standard output or
    // a file-size limit must fail a write, not end the game. A closed terminal
    // or a logout during the start-up stores the settings like any other quit.
    os::IgnoreWriteFailureSignals();
    os::InstallTerminateSignals();
    // --help and --version answer first, without a window, a log or a game folder.
    if (const int status = AnswerCommandLine(argc, argv, std::cout, std::cerr); status >= 0)
        return status;
    // Before anything writes a file: the log is created by the module start-up.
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
